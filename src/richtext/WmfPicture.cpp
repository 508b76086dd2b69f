/*
 * Draws a Windows Metafile onto a QImage, and turns a bare device-independent bitmap into an
 * image. renderWmf reads an optional placeable header for the picture's bounds, checks the
 * standard header and takes the object count from it, then makes a white image of at most 2048
 * pixels a side. playRecords walks the records one by one and hands each to WmfPlayer. WmfPlayer
 * tries each record as a state change, then as the creation, selection or deletion of a drawing
 * object, and then as drawing, keeping the window, clip and objects in MetafileCanvas. Drawing
 * maps window coordinates to the image's pixels through toPicture, and the image is returned only
 * when some record drew on it.
 */
#include "WmfPicture.h"

#include "MetafileCanvas.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <optional>

namespace {

// Playing stops after this many records, however long the data is.
constexpr int maxRecords = 20000;    // enough for any drawing a word processor holds
// Each side of the image is clamped to this, and to at least 1, before drawing.
constexpr int maxSide = 2048;        // pixels the picture is drawn at, at most
// In bytes: nine 16-bit words, which the header's own size field must match.
constexpr qsizetype headerSize = 18; // the metafile header
// The optional placeable header that comes before the standard one, in bytes; placeableKey in its
// first four bytes marks it.
constexpr qsizetype placeableSize = 22;
constexpr quint32 placeableKey = 0x9AC6CDD7;

// The parameters of one record, read as 16-bit words; anything past their end reads as 0.
class Params {
public:
    explicit Params(QByteArrayView bytes)
        : bytes_(bytes) {}

    int words() const { return int(std::min<qsizetype>(bytes_.size() / 2, INT_MAX)); }
    quint16 word(int at) const { return quint16(littleEndian(bytes_, qsizetype(at) * 2, 2)); }
    qint16 value(int at) const { return qint16(word(at)); }
    // The three bytes from word `at` on are read as red, green and blue; the fourth byte is not
    // read.
    QColor color(int at) const {
        return QColor(byte(qsizetype(at) * 2), byte(qsizetype(at) * 2 + 1),
                      byte(qsizetype(at) * 2 + 2));
    }
    QPointF point(int at) const { return QPointF(value(at), value(at + 1)); }
    // A point stored y first, as most records store it.
    QPointF pointYX(int at) const { return QPointF(value(at + 1), value(at)); }
    // From the rectangle's words bottom, right, top, left.
    QRectF rectangleBRTL(int at) const {
        // The words are bottom, right, top, left: with bottom 50, right 80, top 10 and left 20,
        // the rectangle runs from (20, 10) to (80, 50). normalized() swaps corners that come the
        // other way round.
        return QRectF(QPointF(value(at + 3), value(at + 2)), QPointF(value(at + 1), value(at)))
            .normalized();
    }
    uchar byte(qsizetype at) const { return uchar(littleEndian(bytes_, at, 1)); }
    QByteArrayView bytes(qsizetype from, qsizetype size) const {
        // Both ends are clamped so a slice never runs past the record: from 8 with size 32 in a
        // 10-byte record gives 2 bytes, and a start past the end gives none.
        from = std::clamp<qsizetype>(from, 0, bytes_.size());
        return bytes_.sliced(from, std::clamp<qsizetype>(size, 0, bytes_.size() - from));
    }
    // All the bytes from word `at` to the record's end; the bitmaps that end a record are read
    // this way.
    QByteArrayView bytesFromWord(int at) const { return bytes(qsizetype(at) * 2, bytes_.size()); }

private:
    QByteArrayView bytes_;
};

QPen penOf(const Params& params) {
    // Word 0 is the style, word 1 the width, and the colour starts at word 3; word 2 is not read.
    return gdiPen(params.word(0), params.value(1), params.color(3));
}

QBrush brushOf(const Params& params) {
    // The style is in word 0, the colour in words 1 and 2, and the hatch in word 3.
    return gdiBrush(params.word(0), params.color(1), params.word(3));
}

QFont fontOf(const Params& params) {
    // The face name is at most 32 bytes from byte 18 and is cut at the first zero byte; when there
    // is none, all 32 bytes are kept.
    const QByteArrayView face = params.bytes(18, 32);
    return gdiFont(
        params.value(0), params.value(4), params.byte(10) != 0, params.byte(11) != 0,
        params.byte(12) != 0,
        QString::fromLatin1(face.data(), std::find(face.begin(), face.end(), '\0') - face.begin()));
}

QPolygonF polygonOf(const Params& params, int at, int count) {
    QPolygonF polygon;
    // The count is clamped to the points the record still holds: with 9 words and at = 1, at most
    // 4 points are read, whatever the record claims.
    count = std::clamp(count, 0, (params.words() - at) / 2);
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon.append(params.point(at + 2 * i));
    return polygon;
}

class WmfPlayer {
public:
    // `objects` sizes the canvas's object table and comes from the metafile header.
    WmfPlayer(QImage* image, int objects)
        : canvas_(image, objects) {}

    void setWindow(QRectF window) {
        // The placeable bounds give the starting window; SetWindowOrg and SetWindowExt records
        // replace it.
        canvas_.state().windowOrigin = window.topLeft();
        canvas_.state().windowExtent = window.size();
    }

    void play(quint16 function, const Params& params) {
        // A record goes to the first handler that knows its function. Functions that none of them
        // knows reach the drawing switch's default and leave nothing marked as drawn.
        if (!handleStateRecord(function, params) && !handleObjectRecord(function, params))
            handleDrawingRecord(function, params);
    }

    bool drewAnything() const { return canvas_.drewAnything(); }

private:
    bool handleStateRecord(quint16 function, const Params& params) {
        DrawingState& state = canvas_.state();
        switch (function) {
        case 0x020B: // SetWindowOrg
            state.windowOrigin = params.pointYX(0);
            break;
        case 0x020C: // SetWindowExt
            // The extent is stored y first, as the origin is.
            state.windowExtent = QSizeF(params.value(1), params.value(0));
            break;
        case 0x0209: // SetTextColor
            state.textColor = params.color(0);
            break;
        case 0x012E: // SetTextAlign
            state.textAlign = params.word(0);
            break;
        case 0x0106: // SetPolyFillMode
            // Mode 2 is winding; any other value gives odd-even filling.
            state.fillRule = params.word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x0214: // MoveTo
            state.position = params.pointYX(0);
            break;
        case 0x001E: // SaveDC
            canvas_.save();
            break;
        case 0x0127: // RestoreDC
            canvas_.restore(params.value(0));
            break;
        case 0x0416: // IntersectClipRect
            // With no window extent there is no transform, and the clip record is ignored.
            if (const std::optional<QTransform> transform = toPicture())
                canvas_.intersectClip(params.rectangleBRTL(0), *transform);
            break;
        default:
            return false;
        }
        return true;
    }

    bool handleObjectRecord(quint16 function, const Params& params) {
        switch (function) {
        case 0x02FA: // CreatePenIndirect
            canvas_.addObject({GdiObject::Kind::Pen, penOf(params), {}, {}});
            break;
        case 0x02FC: // CreateBrushIndirect
            canvas_.addObject({GdiObject::Kind::Brush, {}, brushOf(params), {}});
            break;
        case 0x02FB: // CreateFontIndirect
            canvas_.addObject({GdiObject::Kind::Font, {}, {}, fontOf(params)});
            break;
        case 0x00F7: // CreatePalette
        case 0x01F9: // CreatePatternBrush
        case 0x0142: // DibCreatePatternBrush
        case 0x06FF: // CreateRegion
            // Unsupported kinds still add an entry, so every creation record adds one object to
            // the canvas and the indexes that later records select or delete count them too.
            canvas_.addObject({GdiObject::Kind::Other, {}, {}, {}});
            break;
        case 0x012D: // SelectObject
            canvas_.selectObject(params.word(0));
            break;
        case 0x01F0: // DeleteObject
            canvas_.deleteObject(params.word(0));
            break;
        default:
            return false;
        }
        return true;
    }

    void handleDrawingRecord(quint16 function, const Params& params) {
        // The canvas is given the current window transform, or none while the window has no
        // extent, and decides whether drawing can start; when it cannot, the record is dropped.
        if (!canvas_.startDrawing(toPicture()))
            return;
        DrawingState& state = canvas_.state();
        QPainter& painter = canvas_.painter();
        switch (function) {
        case 0x0213: { // LineTo
            const QPointF to = params.pointYX(0);
            painter.drawLine(state.position, to);
            // LineTo moves the current position, so the next LineTo continues from here.
            state.position = to;
            break;
        }
        case 0x041B: // Rectangle
            painter.drawRect(params.rectangleBRTL(0));
            break;
        case 0x0418: // Ellipse
            painter.drawEllipse(params.rectangleBRTL(0));
            break;
        case 0x061C: // RoundRect: corner height and width, then the rectangle
            // The corner height and width are full sizes; halving them gives the radii that
            // drawRoundedRect takes, x from the width in word 1 and y from the height in word 0.
            painter.drawRoundedRect(params.rectangleBRTL(2), params.value(1) / 2.0,
                                    params.value(0) / 2.0);
            break;
        case 0x0324: // Polygon
            painter.drawPolygon(polygonOf(params, 1, params.word(0)), state.fillRule);
            break;
        case 0x0325: // Polyline
            painter.drawPolyline(polygonOf(params, 1, params.word(0)));
            break;
        case 0x0538: // PolyPolygon
            drawPolyPolygon(params);
            break;
        case 0x0521: { // TextOut: length, text, y, x
            const int length = params.word(0);
            // The text is padded to whole words: a length of 5 takes 3 words after the length
            // word, so y is at word 4 and x at word 5.
            const int after = 1 + (length + 1) / 2;
            drawText(params.pointYX(after), params.bytes(2, length));
            break;
        }
        case 0x0A32: { // ExtTextOut: y, x, length, options, [clipping rectangle], text
            // When option bit 0x0002 or 0x0004 is set, a four-word rectangle comes before the
            // text, which then starts at word 8 rather than 4.
            const int textWord = (params.word(3) & 0x0006) ? 8 : 4;
            drawText(params.pointYX(0), params.bytes(qsizetype(textWord) * 2, params.word(2)));
            break;
        }
        case 0x0F43: // StretchDib: source height, width, y, x; destination height, width, y, x
            // Words 0 to 2 are not read here, so the source rectangle starts at word 3, the
            // destination at 7 and the bitmap at 11.
            drawBitmap(params, 3, 7, 11);
            break;
        case 0x0B41: // DibStretchBlt: as StretchDib without the colour usage
            // Without the colour usage word everything moves up by one: the source is at 2, the
            // destination at 6 and the bitmap at 10.
            drawBitmap(params, 2, 6, 10);
            break;
        case 0x0940: // DibBitBlt: source y, x; destination height, width, y, x
            drawBitBlt(params);
            break;
        default:
            return;
        }
        canvas_.markDrawn();
    }

    // Sets the painter for the current state; false while the window has no extent.
    // The window to the picture's pixels; none while the window has no extent.
    std::optional<QTransform> toPicture() const {
        const DrawingState& state = canvas_.state();
        const QSizeF extent = state.windowExtent;
        if (extent.width() == 0 || extent.height() == 0)
            return std::nullopt;
        // The origin is applied first, then the scale: with origin (100, 50), an extent of 1000 by
        // 500 and a 200 by 100 canvas, the window point (600, 300) lands on pixel (100, 50).
        return QTransform::fromTranslate(-state.windowOrigin.x(), -state.windowOrigin.y()) *
               QTransform::fromScale(canvas_.size().width() / extent.width(),
                                     canvas_.size().height() / extent.height());
    }

    void drawPolyPolygon(const Params& params) {
        // Word 0 counts the polygons and the words after it hold each polygon's point count, so
        // the points start after them. With two polygons of 3 and 4 points, the counts sit at
        // words 1 and 2 and the points at words 3 to 8 and 9 to 16.
        const int polygons = std::min<int>(params.word(0), params.words() - 1);
        QPainterPath path;
        path.setFillRule(canvas_.state().fillRule);
        int at = 1 + polygons;
        for (int i = 0; i < polygons && at < params.words(); ++i) {
            const QPolygonF polygon = polygonOf(params, at, params.word(1 + i));
            path.addPolygon(polygon);
            path.closeSubpath();
            // `at` moves past the points actually read, and the loop stops once it passes the
            // record's end.
            at += 2 * int(polygon.size());
        }
        // All the polygons go into one path, so the fill rule decides their overlaps; under
        // odd-even filling, an inner polygon becomes a hole.
        canvas_.painter().drawPath(path);
    }

    void drawText(QPointF at, QByteArrayView bytes) {
        // Each byte becomes one character, read as Latin-1.
        canvas_.drawText(at, QString::fromLatin1(bytes.constData(), bytes.size()));
    }

    void drawBitmap(const Params& params, int source, int destination, int bitmap) {
        // Each rectangle is read from its first word as height, width, y, x.
        const QRectF from(params.value(source + 3), params.value(source + 2),
                          params.value(source + 1), params.value(source));
        const QRectF to(params.value(destination + 3), params.value(destination + 2),
                        params.value(destination + 1), params.value(destination));
        canvas_.drawBitmap(to, params.bytesFromWord(bitmap), from);
    }

    void drawBitBlt(const Params& params) {
        const QRectF to(params.value(7), params.value(6), params.value(5), params.value(4));
        // The source rectangle starts at x from word 3 and y from word 2, and has the
        // destination's size.
        canvas_.drawBitmap(to, params.bytesFromWord(8),
                           QRectF(params.value(3), params.value(2), to.width(), to.height()));
    }

    MetafileCanvas canvas_;
};

// Plays the records that follow the header onto `image`; false when none drew anything.
bool playRecords(QImage* image, QByteArrayView records, int objects, QRectF window) {
    WmfPlayer player(image, objects);
    if (window.isValid())
        player.setWindow(window);
    qsizetype at = 0;
    // Each record needs at least its six-byte head: a size in 16-bit words that counts the head,
    // then the function.
    for (int played = 0; played < maxRecords && at + 6 <= records.size(); ++played) {
        const quint32 words = littleEndian(records, at, 4);
        const quint16 function = quint16(littleEndian(records, at + 4, 2));
        if (function == 0 || words < 3 || words > quint64(records.size() - at) / 2)
            break; // the end record, or a record that does not fit: nothing more to trust
        // A record of 5 words has 4 parameter bytes after its head, and the next record starts 10
        // bytes on.
        player.play(function, Params(records.sliced(at + 6, qsizetype(words) * 2 - 6)));
        at += qsizetype(words) * 2;
    }
    return player.drewAnything();
}

} // namespace

QImage imageFromDib(QByteArrayView dib) {
    // 40 bytes is the smallest info header read here; the fields below sit at fixed offsets within
    // it.
    if (dib.size() < 40)
        return {};
    const quint32 headerSize = std::min<quint32>(littleEndian(dib, 0, 4), 1024);
    const quint32 bitCount = littleEndian(dib, 14, 2);
    const quint32 compression = littleEndian(dib, 16, 4);
    const quint32 colorsUsed = std::min<quint32>(littleEndian(dib, 32, 4), 256);
    // Without a colours-used count, a palette of 2^bitCount entries is assumed for 8 bits or
    // fewer, and none above that.
    const quint32 colors = colorsUsed > 0 ? colorsUsed : bitCount <= 8 ? 1u << bitCount : 0;
    // BI_BITFIELDS and BI_ALPHABITFIELDS put their masks after the short header.
    const quint32 masks = headerSize == 40 && (compression == 3 || compression == 6) ? 12 : 0;
    // This is the pixel data offset that a BMP file header needs. For an 8-bit bitmap with no
    // colour count it is 14 + 40 + 0 + 256 * 4 = 1078; for 24 bits it is 54.
    const quint32 offset = 14 + headerSize + masks + colors * 4;
    const quint32 fileSize = quint32(std::min<qsizetype>(dib.size() + 14, 0x7fffffff));
    QByteArray file("BM");
    // The 14-byte file header: "BM", the file size, four zero reserved bytes and the pixel offset,
    // each written little-endian.
    for (const quint32 value : {fileSize, 0u, offset}) {
        for (int i = 0; i < 4; ++i)
            file.append(char(value >> (8 * i) & 0xff));
    }
    file.append(dib.data(), dib.size());
    return QImage::fromData(file, "BMP");
}

QImage renderWmf(const QByteArray& data, QSize size) {
    qsizetype at = 0;
    QRectF window;
    // A placeable header's bounds at bytes 6 to 13 become the window, left and top and then right
    // and bottom, and the standard header follows at byte 22.
    if (littleEndian(data, 0, 4) == placeableKey && data.size() >= placeableSize) {
        const Params bounds(QByteArrayView(data).sliced(6, 8));
        window = QRectF(bounds.point(0), bounds.point(2));
        at = placeableSize;
    }
    const quint16 type = quint16(littleEndian(data, at, 2));
    const quint16 headerWords = quint16(littleEndian(data, at + 2, 2));
    // The type must be 1 or 2 and the header must give its own size as 9 words; anything else is
    // not taken as a metafile.
    if ((type != 1 && type != 2) || headerWords != headerSize / 2)
        return {};
    // The object count sits at byte 10 of the standard header.
    const int objects = int(littleEndian(data, at + 10, 2));
    at += headerSize;

    // For example, a size of 3000 by 500 is drawn at 2048 by 500, and an empty size at 1 by 1.
    QImage image(size.boundedTo({maxSide, maxSide}).expandedTo({1, 1}),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // A metafile whose records drew nothing gives a null image rather than a blank white one.
    return playRecords(&image, QByteArrayView(data).sliced(at), objects, window) ? image : QImage();
}
