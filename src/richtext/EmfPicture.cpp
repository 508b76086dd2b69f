#include "EmfPicture.h"

#include "MetafileCanvas.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr int maxRecords = 50000; // enough for any drawing a word processor holds
constexpr int maxSide = 2048;     // pixels the picture is drawn at, at most
constexpr quint32 headerType = 1;
constexpr quint32 endType = 14;
constexpr quint32 signature = 0x464D4520; // " EMF"
constexpr qsizetype minHeaderSize = 88;

// One record, from its type and size on; offsets count from its start, as the format's do.
// Anything past its end reads as 0.
class Record {
public:
    explicit Record(QByteArrayView bytes)
        : bytes_(bytes) {}

    quint32 type() const { return u32(0); }
    qsizetype size() const { return bytes_.size(); }
    quint32 u32(qsizetype at) const { return littleEndian(bytes_, at, 4); }
    qint32 i32(qsizetype at) const { return qint32(u32(at)); }
    qint16 i16(qsizetype at) const { return qint16(littleEndian(bytes_, at, 2)); }
    double real(qsizetype at) const {
        const quint32 bits = u32(at);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? std::clamp<double>(value, -1e9, 1e9) : 0;
    }
    QPointF point(qsizetype at) const { return QPointF(i32(at), i32(at + 4)); }
    QSizeF extent(qsizetype at) const { return QSizeF(i32(at), i32(at + 4)); }
    QRectF rectangle(qsizetype at) const { return QRectF(point(at), point(at + 8)).normalized(); }
    QColor color(qsizetype at) const { return colorRef(u32(at)); }
    QByteArrayView bytes(qsizetype from, qsizetype size) const {
        from = std::clamp<qsizetype>(from, 0, bytes_.size());
        return bytes_.sliced(from, std::clamp<qsizetype>(size, 0, bytes_.size() - from));
    }
    // `count` points from `at`, of 32-bit or 16-bit coordinates; no more than the record holds.
    QPolygonF points(qsizetype at, quint32 count, bool small) const {
        const int side = small ? 2 : 4;
        const qsizetype fits = std::max<qsizetype>(0, (bytes_.size() - at) / (2 * side));
        const qsizetype n = std::min<qsizetype>(count, fits);
        QPolygonF polygon;
        polygon.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype p = at + i * 2 * side;
            polygon.append(small ? QPointF(i16(p), i16(p + 2)) : point(p));
        }
        return polygon;
    }

private:
    QByteArrayView bytes_;
};

// How a series of points is drawn.
enum class Shape { Polygon, Polyline, PolylineTo, Bezier, BezierTo };

class EmfPlayer {
public:
    EmfPlayer(QImage* image, int objects, QRectF bounds)
        : canvas_(image, objects)
        , bounds_(bounds) {}

    void play(const Record& record) {
        if (!handleStateRecord(record) && !handleObjectRecord(record))
            handleDrawingRecord(record);
    }

    bool drewAnything() const { return canvas_.drewAnything(); }

private:
    bool handleStateRecord(const Record& r) {
        DrawingState& state = canvas_.state();
        switch (r.type()) {
        case 9: // SetWindowExtEx
            state.windowExtent = r.extent(8);
            break;
        case 10: // SetWindowOrgEx
            state.windowOrigin = r.point(8);
            break;
        case 11: // SetViewportExtEx
            state.viewportExtent = r.extent(8);
            break;
        case 12: // SetViewportOrgEx
            state.viewportOrigin = r.point(8);
            break;
        case 17: // SetMapMode: only the two that scale the window to the viewport do here
            mapsWindow_ = r.u32(8) == 7 || r.u32(8) == 8;
            break;
        case 19: // SetPolyFillMode
            state.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 22: // SetTextAlign
            state.textAlign = int(r.u32(8));
            break;
        case 24: // SetTextColor
            state.textColor = r.color(8);
            break;
        case 27: // MoveToEx
            state.position = r.point(8);
            if (inPath_)
                path_.moveTo(state.position);
            break;
        case 33: // SaveDC
            canvas_.save();
            break;
        case 34: // RestoreDC
            canvas_.restore(r.i32(8));
            break;
        case 35: // SetWorldTransform
            state.world = transformOf(r, 8);
            break;
        case 36: // ModifyWorldTransform
            modifyWorld(transformOf(r, 8), r.u32(32));
            break;
        case 59: // BeginPath
            inPath_ = true;
            path_.clear();
            break;
        case 60: // EndPath
            inPath_ = false;
            break;
        case 61: // CloseFigure
            path_.closeSubpath();
            break;
        case 68: // AbortPath
            inPath_ = false;
            path_.clear();
            break;
        case 30: // IntersectClipRect
            if (const std::optional<QTransform> transform = toPicture())
                canvas_.intersectClip(r.rectangle(8), *transform);
            break;
        case 75: // ExtSelectClipRgn: only its reset (no region, to be copied) is understood
            if (r.u32(8) == 0 && r.u32(12) == 5)
                canvas_.removeClip();
            break;
        default:
            return false;
        }
        return true;
    }

    static QTransform transformOf(const Record& r, qsizetype at) {
        return QTransform(r.real(at), r.real(at + 4), r.real(at + 8), r.real(at + 12),
                          r.real(at + 16), r.real(at + 20));
    }

    void modifyWorld(const QTransform& transform, quint32 mode) {
        QTransform& world = canvas_.state().world;
        if (mode == 1)
            world.reset();
        else if (mode == 2) // the new transformation applies first
            world = transform * world;
        else if (mode == 3)
            world = world * transform;
        else if (mode == 4)
            world = transform;
    }

    bool handleObjectRecord(const Record& r) {
        switch (r.type()) {
        case 37: // SelectObject
            selectObject(r.u32(8));
            break;
        case 38: // CreatePen: style, width (a point whose x counts), colour
            canvas_.setObject(
                r.u32(8),
                {GdiObject::Kind::Pen, gdiPen(r.u32(12), r.i32(16), r.color(24)), {}, {}});
            break;
        case 95: // ExtCreatePen: its bitmap, then style, width, brush style, colour
            canvas_.setObject(
                r.u32(8),
                {GdiObject::Kind::Pen, gdiPen(r.u32(28), r.u32(32), r.color(40)), {}, {}});
            break;
        case 39: // CreateBrushIndirect
            canvas_.setObject(
                r.u32(8),
                {GdiObject::Kind::Brush, {}, gdiBrush(r.u32(12), r.color(16), r.u32(20)), {}});
            break;
        case 82: // ExtCreateFontIndirectW
            canvas_.setObject(r.u32(8), {GdiObject::Kind::Font, {}, {}, fontOf(r)});
            break;
        case 40: // DeleteObject
            canvas_.deleteObject(r.u32(8));
            break;
        case 93: // CreateMonoBrush
        case 94: // CreateDibPatternBrushPt
        case 49: // CreatePalette
            canvas_.setObject(r.u32(8), {GdiObject::Kind::Other, {}, {}, {}});
            break;
        default:
            return false;
        }
        return true;
    }

    static QFont fontOf(const Record& r) {
        const QByteArrayView face = r.bytes(40, 64);
        QString name =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(face.data()), face.size() / 2);
        name.truncate(name.indexOf(QChar(0)) < 0 ? name.size() : name.indexOf(QChar(0)));
        return gdiFont(r.i32(12), r.i32(28), r.bytes(32, 1).startsWith('\x01'),
                       r.bytes(33, 1).startsWith('\x01'), r.bytes(34, 1).startsWith('\x01'), name);
    }

    // The stock objects: white, grey and black brushes, the empty brush, white and black pens
    // and the empty pen.
    void selectObject(quint32 index) {
        if (!(index & 0x80000000)) {
            canvas_.selectObject(index);
            return;
        }
        DrawingState& state = canvas_.state();
        static const int greys[] = {0xff, 0xc0, 0x80, 0x40, 0};
        const quint32 stock = index & 0x7fffffff;
        if (stock < 5)
            state.brush = QBrush(QColor(greys[stock], greys[stock], greys[stock]));
        else if (stock == 5)
            state.brush = Qt::NoBrush;
        else if (stock == 6 || stock == 7)
            state.pen = QPen(QBrush(stock == 6 ? Qt::white : Qt::black), 0);
        else if (stock == 8)
            state.pen = Qt::NoPen;
    }

    void handleDrawingRecord(const Record& r) {
        const quint32 type = r.type();
        switch (type) {
        case 54: // LineTo
            drawShape(Shape::PolylineTo, QPolygonF{r.point(8)});
            break;
        case 2: // PolyBezier, Polygon, Polyline, PolyBezierTo, PolylineTo: bounds, count, points
        case 3:
        case 4:
        case 5:
        case 6:
            drawShape(shapeOf(type - 2), r.points(28, r.u32(24), false));
            break;
        case 85: // the same with 16-bit points
        case 86:
        case 87:
        case 88:
        case 89:
            drawShape(shapeOf(type - 85), r.points(28, r.u32(24), true));
            break;
        case 7: // PolyPolyline, PolyPolygon
        case 8:
        case 90:
        case 91:
            drawPolyPolygon(r, type == 8 || type == 91, type >= 90);
            break;
        case 42:   // Ellipse
        case 43:   // Rectangle
        case 44: { // RoundRect: the rectangle, then the corner's width and height
            QPainterPath shape;
            const QRectF rectangle = r.rectangle(8);
            if (type == 42)
                shape.addEllipse(rectangle);
            else if (type == 43)
                shape.addRect(rectangle);
            else
                shape.addRoundedRect(rectangle, r.i32(24) / 2.0, r.i32(28) / 2.0);
            drawPath(shape, true);
            break;
        }
        case 62: // FillPath, StrokeAndFillPath, StrokePath
        case 63:
        case 64:
            drawRecordedPath(type != 64, type != 62);
            break;
        case 83: // ExtTextOutA, ExtTextOutW: bounds, mode, scales, then the text's record
        case 84:
            drawText(r, type == 84);
            break;
        case 81: // StretchDIBits
            drawBitmap(r, QRectF(r.point(24), r.extent(72)), QRectF(r.point(32), r.extent(40)), 48);
            break;
        case 76: // BitBlt, StretchBlt
        case 77:
            drawBlt(r, type == 77);
            break;
        default:
            break;
        }
    }

    static Shape shapeOf(quint32 index) {
        static const Shape shapes[] = {Shape::Bezier, Shape::Polygon, Shape::Polyline,
                                       Shape::BezierTo, Shape::PolylineTo};
        return shapes[index];
    }

    // Adds the points to `path` as the shape; the "To" shapes go on from the current position,
    // and move it.
    void trace(QPainterPath& path, const QPolygonF& points, Shape shape) {
        if (points.isEmpty())
            return;
        QPointF& position = canvas_.state().position;
        const bool goesOn = shape == Shape::PolylineTo || shape == Shape::BezierTo;
        qsizetype i = 0;
        if (!goesOn)
            path.moveTo(points.at(i++));
        else if (path.elementCount() == 0 || path.currentPosition() != position)
            path.moveTo(position);
        if (shape == Shape::Bezier || shape == Shape::BezierTo) {
            for (; i + 2 < points.size(); i += 3)
                path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
        } else {
            for (; i < points.size(); ++i)
                path.lineTo(points.at(i));
        }
        if (shape == Shape::Polygon)
            path.closeSubpath();
        if (goesOn)
            position = path.currentPosition();
    }

    void drawShape(Shape shape, const QPolygonF& points) {
        if (inPath_) {
            trace(path_, points, shape);
            return;
        }
        QPainterPath path;
        trace(path, points, shape);
        drawPath(path, shape == Shape::Polygon);
    }

    void drawPolyPolygon(const Record& r, bool closed, bool small) {
        const quint32 polygons = std::min<quint32>(r.u32(24), 100'000);
        qsizetype at = 32 + qsizetype(polygons) * 4;
        QPainterPath path;
        QPainterPath& target = inPath_ ? path_ : path;
        for (quint32 i = 0; i < polygons && at < r.size(); ++i) {
            const QPolygonF points = r.points(at, r.u32(32 + qsizetype(i) * 4), small);
            trace(target, points, closed ? Shape::Polygon : Shape::Polyline);
            at += points.size() * (small ? 4 : 8);
            if (points.isEmpty())
                break;
        }
        if (!inPath_)
            drawPath(path, closed);
    }

    // A shape outside a path is drawn at once; inside one, it becomes part of the path.
    void drawPath(const QPainterPath& shape, bool filled) {
        if (inPath_) {
            path_.addPath(shape);
            return;
        }
        if (!canvas_.startDrawing(toPicture()))
            return;
        QPainterPath path = shape;
        path.setFillRule(canvas_.state().fillRule);
        if (!filled)
            canvas_.painter().setBrush(Qt::NoBrush);
        canvas_.painter().drawPath(path);
        canvas_.markDrawn();
    }

    void drawRecordedPath(bool fill, bool stroke) {
        if (!canvas_.startDrawing(toPicture()))
            return;
        QPainter& painter = canvas_.painter();
        path_.setFillRule(canvas_.state().fillRule);
        if (!fill)
            painter.setBrush(Qt::NoBrush);
        if (!stroke)
            painter.setPen(Qt::NoPen);
        painter.drawPath(path_);
        path_.clear();
        canvas_.markDrawn();
    }

    void drawText(const Record& r, bool wide) {
        const qsizetype characters = std::min<quint32>(r.u32(44), 100'000);
        const QByteArrayView bytes = r.bytes(r.u32(48), characters * (wide ? 2 : 1));
        const QString text =
            wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                      bytes.size() / 2)
                 : QString::fromLatin1(bytes.data(), bytes.size());
        if (text.isEmpty() || !canvas_.startDrawing(toPicture()))
            return;
        canvas_.drawText(r.point(36), text);
        canvas_.markDrawn();
    }

    // A bitmap as its record holds it: its header and colours at the offset read at `at`,
    // then its size, then the offset and size of its pixels.
    void drawBitmap(const Record& r, const QRectF& to, const QRectF& from, qsizetype at) {
        const QByteArray dib = r.bytes(r.u32(at), r.u32(at + 4)).toByteArray() +
                               r.bytes(r.u32(at + 8), r.u32(at + 12)).toByteArray();
        if (!canvas_.startDrawing(toPicture()))
            return;
        canvas_.drawBitmap(to, dib, from);
        canvas_.markDrawn();
    }

    // BitBlt and StretchBlt copy a bitmap, or without one fill with the brush.
    void drawBlt(const Record& r, bool stretched) {
        const QRectF to(r.point(24), r.extent(32));
        if (r.u32(88) == 0) {
            QPainterPath shape;
            shape.addRect(to);
            QPen& pen = canvas_.state().pen;
            const QPen kept = std::exchange(pen, QPen(Qt::NoPen));
            drawPath(shape, true);
            pen = kept;
            return;
        }
        const QSizeF source = stretched ? r.extent(100) : to.size();
        drawBitmap(r, to, QRectF(r.point(44), source), 84);
    }

    // The transformation from logical units to the picture's pixels: the world transformation,
    // the window to the viewport, and the bounds (device units) to the picture. None while
    // the bounds are empty.
    std::optional<QTransform> toPicture() const {
        const DrawingState& state = canvas_.state();
        if (bounds_.width() <= 0 || bounds_.height() <= 0)
            return std::nullopt;
        QTransform page =
            QTransform::fromTranslate(-state.windowOrigin.x(), -state.windowOrigin.y());
        if (mapsWindow_ && !state.windowExtent.isEmpty() && !state.viewportExtent.isEmpty()) {
            page *=
                QTransform::fromScale(state.viewportExtent.width() / state.windowExtent.width(),
                                      state.viewportExtent.height() / state.windowExtent.height());
        }
        page *= QTransform::fromTranslate(state.viewportOrigin.x(), state.viewportOrigin.y());
        const QTransform picture =
            QTransform::fromTranslate(-bounds_.left(), -bounds_.top()) *
            QTransform::fromScale(canvas_.size().width() / bounds_.width(),
                                  canvas_.size().height() / bounds_.height());
        return state.world * page * picture;
    }

    MetafileCanvas canvas_;
    QRectF bounds_;
    bool mapsWindow_ = false;
    bool inPath_ = false;
    QPainterPath path_;
};

// Where the drawing lies, in device units: the header's bounds (inclusive: the last pixel is
// inside), or where a program wrote none, its frame (0.01 mm) in the reference device's units.
QRectF drawingBounds(const Record& header) {
    const QRectF bounds(header.point(8), header.point(16) + QPointF(1, 1));
    if (bounds.width() > 1 && bounds.height() > 1)
        return bounds;
    const QSizeF device = header.extent(72);
    const QSizeF millimetres = header.extent(80);
    if (device.isEmpty() || millimetres.isEmpty())
        return bounds;
    const QTransform toDevice = QTransform::fromScale(device.width() / millimetres.width() / 100,
                                                      device.height() / millimetres.height() / 100);
    return toDevice.mapRect(QRectF(header.point(24), header.point(32)));
}

} // namespace

QImage renderEmf(const QByteArray& data, QSize size) {
    const Record header(data);
    const qsizetype headerSize = header.u32(4);
    if (header.type() != headerType || header.u32(40) != signature || headerSize < minHeaderSize ||
        headerSize > data.size())
        return {};
    const QRectF bounds = drawingBounds(header);
    QImage image(size.boundedTo({maxSide, maxSide}).expandedTo({1, 1}),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    EmfPlayer player(&image, int(header.u32(56) & 0xffff), bounds);
    qsizetype at = headerSize;
    for (int played = 0; played < maxRecords && at + 8 <= data.size(); ++played) {
        const Record record(QByteArrayView(data).sliced(at));
        const quint32 recordSize = record.u32(4);
        if (record.type() == endType || recordSize < 8 || recordSize > quint64(data.size() - at))
            break; // the end, or a record that does not fit: nothing more to trust
        player.play(Record(QByteArrayView(data).sliced(at, recordSize)));
        at += recordSize;
    }
    return player.drewAnything() ? image : QImage();
}
