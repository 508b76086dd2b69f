/*
 * Holds the helpers and drawing state that the WMF and EMF players share. Free functions read
 * little-endian numbers and turn GDI style codes into Qt pens, brushes and fonts. MetafileCanvas
 * keeps a QPainter on the target image, the current DrawingState with a bounded stack of saved
 * copies, and a bounded object table that records fill, replace, clear and select. Each drawing
 * record first calls startDrawing, which moves the state's clip, transformation, pen and brush
 * onto the painter; markDrawn and drewAnything record whether anything was drawn.
 */
#include "MetafileCanvas.h"

#include "WmfPicture.h"

#include <QFontMetricsF>

#include <algorithm>

// Bytes are read from the last to the first, each shifting the value up by 8, so bytes 0x34 0x12
// with size 2 give 0x1234.
quint32 littleEndian(QByteArrayView bytes, qsizetype at, int size) {
    quint32 value = 0;
    if (at < 0 || at + size > bytes.size())
        return 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

// The lowest byte is red, the next green, the third blue; the top byte is dropped.
QColor colorRef(quint32 value) {
    return QColor(int(value & 0xff), int(value >> 8 & 0xff), int(value >> 16 & 0xff));
}

// Only the low four bits choose the dash style, and style 5 gives no pen at all; a code past the
// table gives a solid line. The width is clamped to 0..10000, and 0 is Qt's cosmetic one-pixel
// pen.
QPen gdiPen(quint32 style, double width, QColor color) {
    style &= 0x0f;
    if (style == 5)
        return Qt::NoPen;
    QPen pen(color);
    pen.setWidthF(std::clamp(width, 0.0, 10000.0));
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                          Qt::SolidLine};
    pen.setStyle(style < 7 ? styles[style] : Qt::SolidLine);
    return pen;
}

// Style 0 is solid, 1 is no brush, and 2 is hatched, with `hatch` 0..5 choosing the pattern and a
// larger value giving a solid fill. Any other style paints gray.
QBrush gdiBrush(quint32 style, QColor color, quint32 hatch) {
    switch (style) {
    case 0:
        return QBrush(color);
    case 1:
        return Qt::NoBrush;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    default:
        return QBrush(Qt::gray);
    }
}

QFont gdiFont(int height, int weight, bool italic, bool underline, bool strikeOut,
              const QString& face) {
    QFont font;
    font.setFamily(face);
    // INT_MIN has no positive counterpart, so it becomes 0 before std::abs. A negative height is
    // made positive, and 0 falls back to 12 below.
    height = height == INT_MIN ? 0 : std::abs(height);
    font.setPixelSize(std::clamp(height > 0 ? height : 12, 1, 20000));
    // Weight 600 and above is bold; everything lighter is normal.
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

// The painter is active on `image` for the canvas's whole life, so the image must outlive it. The
// table size is clamped to 0..maxObjects, whatever count the metafile's header states.
MetafileCanvas::MetafileCanvas(QImage* image, int objects)
    : painter_(image)
    , size_(image->size()) {
    objects_.resize(std::clamp(objects, 0, maxObjects));
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

void MetafileCanvas::save() {
    // Once maxSavedStates copies are held, further saves are dropped, so a later restore may bring
    // back an older state.
    if (saved_.size() < maxSavedStates)
        saved_.append(state_);
}

void MetafileCanvas::restore(int which) {
    // With 3 saved states, -1 gives index 2, the last one, and 1 gives index 0. The chosen state
    // becomes current and it and every later copy are dropped.
    const qsizetype index = which < 0 ? saved_.size() + which : qsizetype(which) - 1;
    if (which == 0 || index < 0 || index >= saved_.size())
        return;
    state_ = saved_.at(index);
    saved_.resize(index);
}

void MetafileCanvas::addObject(const GdiObject& object) {
    // The first Free slot is taken; a full table drops the object.
    const auto free = std::find_if(objects_.begin(), objects_.end(), [](const GdiObject& o) {
        return o.kind == GdiObject::Kind::Free;
    });
    if (free != objects_.end())
        *free = object;
}

void MetafileCanvas::setObject(quint32 index, const GdiObject& object) {
    if (index < quint32(objects_.size()))
        objects_[index] = object;
}

void MetafileCanvas::deleteObject(quint32 index) {
    // A default GdiObject has kind Free, so addObject can reuse the slot.
    setObject(index, GdiObject());
}

// Free and Other entries, and out-of-range indices, leave the state unchanged.
void MetafileCanvas::selectObject(quint32 index) {
    if (index >= quint32(objects_.size()))
        return;
    const GdiObject& object = objects_.at(index);
    if (object.kind == GdiObject::Kind::Pen)
        state_.pen = object.pen;
    else if (object.kind == GdiObject::Kind::Brush)
        state_.brush = object.brush;
    else if (object.kind == GdiObject::Kind::Font)
        state_.font = object.font;
}

bool MetafileCanvas::startDrawing(const std::optional<QTransform>& transform) {
    if (!transform)
        return false;
    // The clip path is stored in picture pixels, and setClipPath maps through the current
    // transformation, so the clip is set under the identity before the metafile's transformation.
    painter_.resetTransform();
    if (state_.clipped)
        painter_.setClipPath(state_.clip);
    else
        painter_.setClipping(false);
    painter_.setTransform(*transform);
    painter_.setPen(state_.pen);
    painter_.setBrush(state_.brush);
    return true;
}

void MetafileCanvas::intersectClip(const QRectF& rectangle, const QTransform& transform) {
    QPainterPath area;
    area.addRect(rectangle);
    // The rectangle is mapped to pixels now, so the clip keeps its place when the transformation
    // changes later. The first call replaces any clip; later calls intersect with it.
    area = transform.map(area);
    state_.clip = state_.clipped ? state_.clip.intersected(area) : area;
    state_.clipped = true;
}

void MetafileCanvas::drawText(QPointF at, const QString& text) {
    painter_.setFont(state_.font);
    // The pen set here replaces the state's pen on the painter, and the next startDrawing puts it
    // back.
    painter_.setPen(state_.textColor);
    const QFontMetricsF metrics(state_.font);
    // QPainter draws from the left end of the baseline, so the point is moved to match. Text 40
    // pixels wide and centred moves 20 pixels left. With vertical bits 0x18 (baseline) the point
    // is kept.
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

void MetafileCanvas::drawBitmap(const QRectF& to, QByteArrayView dib, const QRectF& from) {
    // The DIB is decoded by imageFromDib; data it turns down draws nothing.
    const QImage image = imageFromDib(dib);
    if (image.isNull())
        return;
    painter_.drawImage(to, image, from.isValid() ? from : QRectF(image.rect()));
}
