#include "WmfPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

constexpr int maxRecords = 20000;    // enough for any drawing a word processor holds
constexpr int maxSavedStates = 64;   // SaveDC without RestoreDC
constexpr int maxObjects = 4096;     // pens, brushes and fonts alive at once
constexpr int maxSide = 2048;        // pixels the picture is drawn at, at most
constexpr qsizetype headerSize = 18; // the metafile header
constexpr qsizetype placeableSize = 22;
constexpr quint32 placeableKey = 0x9AC6CDD7;

quint32 littleEndian(QByteArrayView bytes, qsizetype at, int size) {
    quint32 value = 0;
    if (at < 0 || at + size > bytes.size())
        return 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

// The parameters of one record, read as 16-bit words; anything past their end reads as 0.
class Params {
public:
    explicit Params(QByteArrayView bytes)
        : bytes_(bytes) {}

    int words() const { return int(std::min<qsizetype>(bytes_.size() / 2, INT_MAX)); }
    quint16 word(int at) const { return quint16(littleEndian(bytes_, qsizetype(at) * 2, 2)); }
    qint16 value(int at) const { return qint16(word(at)); }
    QColor color(int at) const {
        return QColor(byte(qsizetype(at) * 2), byte(qsizetype(at) * 2 + 1),
                      byte(qsizetype(at) * 2 + 2));
    }
    QPointF point(int at) const { return QPointF(value(at), value(at + 1)); }
    // A point stored y first, as most records store it.
    QPointF pointYX(int at) const { return QPointF(value(at + 1), value(at)); }
    // From the rectangle's words bottom, right, top, left.
    QRectF rectangleBRTL(int at) const {
        return QRectF(QPointF(value(at + 3), value(at + 2)), QPointF(value(at + 1), value(at)))
            .normalized();
    }
    uchar byte(qsizetype at) const { return uchar(littleEndian(bytes_, at, 1)); }
    QByteArrayView bytes(qsizetype from, qsizetype size) const {
        from = std::clamp<qsizetype>(from, 0, bytes_.size());
        return bytes_.sliced(from, std::clamp<qsizetype>(size, 0, bytes_.size() - from));
    }
    QByteArrayView bytesFromWord(int at) const { return bytes(qsizetype(at) * 2, bytes_.size()); }

private:
    QByteArrayView bytes_;
};

struct GdiObject {
    enum class Kind { Free, Pen, Brush, Font, Other };
    Kind kind = Kind::Free;
    QPen pen;
    QBrush brush;
    QFont font;
};

struct DrawingState {
    QPen pen{QBrush(Qt::black), 0};
    QBrush brush{Qt::white};
    QFont font;
    QColor textColor{Qt::black};
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF windowOrigin;
    QSizeF windowExtent{0, 0}; // none yet: nothing can be drawn
    QPointF position;
};

QPen penOf(const Params& params) {
    const int style = params.word(0) & 0x0f;
    if (style == 5)
        return Qt::NoPen;
    QPen pen(params.color(3));
    pen.setWidthF(std::clamp<int>(params.value(1), 0, 10000));
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                          Qt::SolidLine};
    pen.setStyle(style < 7 ? styles[style] : Qt::SolidLine);
    return pen;
}

QBrush brushOf(const Params& params) {
    switch (params.word(0)) {
    case 0:
        return QBrush(params.color(1));
    case 1:
        return Qt::NoBrush;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        const quint16 hatch = params.word(3);
        return QBrush(params.color(1), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    default:
        return QBrush(Qt::gray);
    }
}

// The font's height is in the metafile's units, which the painter's transformation scales.
QFont fontOf(const Params& params) {
    QFont font;
    const QByteArrayView face = params.bytes(18, 32);
    font.setFamily(
        QString::fromLatin1(face.data(), std::find(face.begin(), face.end(), '\0') - face.begin()));
    const int height = std::abs(int(params.value(0)));
    font.setPixelSize(std::clamp(height > 0 ? height : 12, 1, 20000));
    font.setWeight(params.value(4) >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(params.byte(10) != 0);
    font.setUnderline(params.byte(11) != 0);
    font.setStrikeOut(params.byte(12) != 0);
    return font;
}

QPolygonF polygonOf(const Params& params, int at, int count) {
    QPolygonF polygon;
    count = std::clamp(count, 0, (params.words() - at) / 2);
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon.append(params.point(at + 2 * i));
    return polygon;
}

class WmfPlayer {
public:
    WmfPlayer(QImage* image, int objects)
        : painter_(image)
        , size_(image->size()) {
        objects_.resize(std::clamp(objects, 0, maxObjects));
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    }

    void setWindow(QRectF window) {
        state_.windowOrigin = window.topLeft();
        state_.windowExtent = window.size();
    }

    void play(quint16 function, const Params& params) {
        if (!handleStateRecord(function, params) && !handleObjectRecord(function, params))
            handleDrawingRecord(function, params);
    }

    bool drewAnything() const { return drew_; }

private:
    bool handleStateRecord(quint16 function, const Params& params) {
        switch (function) {
        case 0x020B: // SetWindowOrg
            state_.windowOrigin = params.pointYX(0);
            break;
        case 0x020C: // SetWindowExt
            state_.windowExtent = QSizeF(params.value(1), params.value(0));
            break;
        case 0x0209: // SetTextColor
            state_.textColor = params.color(0);
            break;
        case 0x012E: // SetTextAlign
            state_.textAlign = params.word(0);
            break;
        case 0x0106: // SetPolyFillMode
            state_.fillRule = params.word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x0214: // MoveTo
            state_.position = params.pointYX(0);
            break;
        case 0x001E: // SaveDC
            if (saved_.size() < maxSavedStates)
                saved_.append(state_);
            break;
        case 0x0127: // RestoreDC: a negative number counts back, a positive one is absolute
            restoreState(params.value(0));
            break;
        default:
            return false;
        }
        return true;
    }

    void restoreState(int which) {
        const qsizetype index = which < 0 ? saved_.size() + which : qsizetype(which) - 1;
        if (which == 0 || index < 0 || index >= saved_.size())
            return;
        state_ = saved_.at(index);
        saved_.resize(index);
    }

    bool handleObjectRecord(quint16 function, const Params& params) {
        switch (function) {
        case 0x02FA: // CreatePenIndirect
            addObject({GdiObject::Kind::Pen, penOf(params), {}, {}});
            break;
        case 0x02FC: // CreateBrushIndirect
            addObject({GdiObject::Kind::Brush, {}, brushOf(params), {}});
            break;
        case 0x02FB: // CreateFontIndirect
            addObject({GdiObject::Kind::Font, {}, {}, fontOf(params)});
            break;
        case 0x00F7: // CreatePalette
        case 0x01F9: // CreatePatternBrush
        case 0x0142: // DibCreatePatternBrush
        case 0x06FF: // CreateRegion
            addObject({GdiObject::Kind::Other, {}, {}, {}});
            break;
        case 0x012D: // SelectObject
            selectObject(params.word(0));
            break;
        case 0x01F0: // DeleteObject
            if (params.word(0) < objects_.size())
                objects_[params.word(0)] = GdiObject();
            break;
        default:
            return false;
        }
        return true;
    }

    // An object takes the first free place of the table; one for which there is none is lost.
    void addObject(const GdiObject& object) {
        const auto free = std::find_if(objects_.begin(), objects_.end(), [](const GdiObject& o) {
            return o.kind == GdiObject::Kind::Free;
        });
        if (free != objects_.end())
            *free = object;
    }

    void selectObject(quint16 index) {
        if (index >= objects_.size())
            return;
        const GdiObject& object = objects_.at(index);
        if (object.kind == GdiObject::Kind::Pen)
            state_.pen = object.pen;
        else if (object.kind == GdiObject::Kind::Brush)
            state_.brush = object.brush;
        else if (object.kind == GdiObject::Kind::Font)
            state_.font = object.font;
    }

    void handleDrawingRecord(quint16 function, const Params& params) {
        if (!startDrawing())
            return;
        switch (function) {
        case 0x0213: { // LineTo
            const QPointF to = params.pointYX(0);
            painter_.drawLine(state_.position, to);
            state_.position = to;
            break;
        }
        case 0x041B: // Rectangle
            painter_.drawRect(params.rectangleBRTL(0));
            break;
        case 0x0418: // Ellipse
            painter_.drawEllipse(params.rectangleBRTL(0));
            break;
        case 0x061C: // RoundRect: corner height and width, then the rectangle
            painter_.drawRoundedRect(params.rectangleBRTL(2), params.value(1) / 2.0,
                                     params.value(0) / 2.0);
            break;
        case 0x0324: // Polygon
            painter_.drawPolygon(polygonOf(params, 1, params.word(0)), state_.fillRule);
            break;
        case 0x0325: // Polyline
            painter_.drawPolyline(polygonOf(params, 1, params.word(0)));
            break;
        case 0x0538: // PolyPolygon
            drawPolyPolygon(params);
            break;
        case 0x0521: { // TextOut: length, text, y, x
            const int length = params.word(0);
            const int after = 1 + (length + 1) / 2;
            drawText(params.pointYX(after), params.bytes(2, length));
            break;
        }
        case 0x0A32: { // ExtTextOut: y, x, length, options, [clipping rectangle], text
            const int textWord = (params.word(3) & 0x0006) ? 8 : 4;
            drawText(params.pointYX(0), params.bytes(qsizetype(textWord) * 2, params.word(2)));
            break;
        }
        case 0x0F43: // StretchDib: source height, width, y, x; destination height, width, y, x
            drawBitmap(params, 3, 7, 11);
            break;
        case 0x0B41: // DibStretchBlt: as StretchDib without the colour usage
            drawBitmap(params, 2, 6, 10);
            break;
        case 0x0940: // DibBitBlt: source y, x; destination height, width, y, x
            drawBitBlt(params);
            break;
        default:
            return;
        }
        drew_ = true;
    }

    // Sets the painter for the current state; false while the window has no extent.
    bool startDrawing() {
        const QSizeF extent = state_.windowExtent;
        if (extent.width() == 0 || extent.height() == 0)
            return false;
        painter_.setTransform(
            QTransform::fromTranslate(-state_.windowOrigin.x(), -state_.windowOrigin.y()) *
            QTransform::fromScale(size_.width() / extent.width(),
                                  size_.height() / extent.height()));
        painter_.setPen(state_.pen);
        painter_.setBrush(state_.brush);
        return true;
    }

    void drawPolyPolygon(const Params& params) {
        const int polygons = std::min<int>(params.word(0), params.words() - 1);
        QPainterPath path;
        path.setFillRule(state_.fillRule);
        int at = 1 + polygons;
        for (int i = 0; i < polygons && at < params.words(); ++i) {
            const QPolygonF polygon = polygonOf(params, at, params.word(1 + i));
            path.addPolygon(polygon);
            path.closeSubpath();
            at += 2 * int(polygon.size());
        }
        painter_.drawPath(path);
    }

    void drawText(QPointF at, QByteArrayView bytes) {
        const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
        painter_.setFont(state_.font);
        painter_.setPen(state_.textColor);
        const QFontMetricsF metrics(state_.font);
        const int horizontal = state_.textAlign & 0x06;
        if (horizontal == 6) // TA_CENTER
            at.rx() -= metrics.horizontalAdvance(text) / 2;
        else if (horizontal == 2) // TA_RIGHT
            at.rx() -= metrics.horizontalAdvance(text);
        const int vertical = state_.textAlign & 0x18;
        if (vertical == 0) // TA_TOP
            at.ry() += metrics.ascent();
        else if (vertical == 8) // TA_BOTTOM
            at.ry() -= metrics.descent();
        painter_.drawText(at, text);
    }

    void drawBitmap(const Params& params, int source, int destination, int bitmap) {
        const QImage image = imageFromDib(params.bytesFromWord(bitmap));
        if (image.isNull())
            return;
        const QRectF from(params.value(source + 3), params.value(source + 2),
                          params.value(source + 1), params.value(source));
        const QRectF to(params.value(destination + 3), params.value(destination + 2),
                        params.value(destination + 1), params.value(destination));
        painter_.drawImage(to, image, from.isValid() ? from : QRectF(image.rect()));
    }

    void drawBitBlt(const Params& params) {
        const QImage image = imageFromDib(params.bytesFromWord(8));
        if (image.isNull())
            return;
        const QRectF to(params.value(7), params.value(6), params.value(5), params.value(4));
        painter_.drawImage(to, image,
                           QRectF(params.value(3), params.value(2), to.width(), to.height()));
    }

    QPainter painter_;
    QSize size_;
    DrawingState state_;
    QList<DrawingState> saved_;
    QList<GdiObject> objects_;
    bool drew_ = false;
};

// Plays the records that follow the header onto `image`; false when none drew anything.
bool playRecords(QImage* image, QByteArrayView records, int objects, QRectF window) {
    WmfPlayer player(image, objects);
    if (window.isValid())
        player.setWindow(window);
    qsizetype at = 0;
    for (int played = 0; played < maxRecords && at + 6 <= records.size(); ++played) {
        const quint32 words = littleEndian(records, at, 4);
        const quint16 function = quint16(littleEndian(records, at + 4, 2));
        if (function == 0 || words < 3 || words > quint64(records.size() - at) / 2)
            break; // the end record, or a record that does not fit: nothing more to trust
        player.play(function, Params(records.sliced(at + 6, qsizetype(words) * 2 - 6)));
        at += qsizetype(words) * 2;
    }
    return player.drewAnything();
}

} // namespace

QImage imageFromDib(QByteArrayView dib) {
    if (dib.size() < 40)
        return {};
    const quint32 headerSize = std::min<quint32>(littleEndian(dib, 0, 4), 1024);
    const quint32 bitCount = littleEndian(dib, 14, 2);
    const quint32 compression = littleEndian(dib, 16, 4);
    const quint32 colorsUsed = std::min<quint32>(littleEndian(dib, 32, 4), 256);
    const quint32 colors = colorsUsed > 0 ? colorsUsed : bitCount <= 8 ? 1u << bitCount : 0;
    // BI_BITFIELDS and BI_ALPHABITFIELDS put their masks after the short header.
    const quint32 masks = headerSize == 40 && (compression == 3 || compression == 6) ? 12 : 0;
    const quint32 offset = 14 + headerSize + masks + colors * 4;
    const quint32 fileSize = quint32(std::min<qsizetype>(dib.size() + 14, 0x7fffffff));
    QByteArray file("BM");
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
    if (littleEndian(data, 0, 4) == placeableKey && data.size() >= placeableSize) {
        const Params bounds(QByteArrayView(data).sliced(6, 8));
        window = QRectF(bounds.point(0), bounds.point(2));
        at = placeableSize;
    }
    const quint16 type = quint16(littleEndian(data, at, 2));
    const quint16 headerWords = quint16(littleEndian(data, at + 2, 2));
    if ((type != 1 && type != 2) || headerWords != headerSize / 2)
        return {};
    const int objects = int(littleEndian(data, at + 10, 2));
    at += headerSize;

    QImage image(size.boundedTo({maxSide, maxSide}).expandedTo({1, 1}),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return playRecords(&image, QByteArrayView(data).sliced(at), objects, window) ? image : QImage();
}
