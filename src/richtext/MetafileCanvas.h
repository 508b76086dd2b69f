#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <optional>

// What the players of Windows metafiles (WMF and EMF) share: reading little-endian numbers,
// the graphics objects and their table, the drawing state with its saved copies, and the
// drawing of text and bitmaps on the picture.

// The unsigned number of `size` bytes at `at`; 0 where the bytes do not reach.
quint32 littleEndian(QByteArrayView bytes, qsizetype at, int size);

// A COLORREF: red, green and blue bytes.
QColor colorRef(quint32 value);
QPen gdiPen(quint32 style, double width, QColor color);
QBrush gdiBrush(quint32 style, QColor color, quint32 hatch);
// The height is in the metafile's units, which the painter's transformation scales.
QFont gdiFont(int height, int weight, bool italic, bool underline, bool strikeOut,
              const QString& face);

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
    QSizeF windowExtent{0, 0}; // none yet
    QPointF viewportOrigin;
    QSizeF viewportExtent{0, 0}; // none yet
    QTransform world;            // EMF's world transformation
    QPointF position;
    bool clipped = false;
    QPainterPath clip; // in the picture's pixels
};

class MetafileCanvas {
public:
    static constexpr int maxObjects = 4096;   // pens, brushes and fonts alive at once
    static constexpr int maxSavedStates = 64; // SaveDC without RestoreDC

    MetafileCanvas(QImage* image, int objects);

    DrawingState& state() { return state_; }
    const DrawingState& state() const { return state_; }
    QPainter& painter() { return painter_; }
    QSize size() const { return size_; }

    void save();
    // A negative number counts back from the last saved state, a positive one is absolute.
    void restore(int which);

    // WMF puts a new object in the first free place, EMF at the index it names; an object
    // for which there is no place is lost.
    void addObject(const GdiObject& object);
    void setObject(quint32 index, const GdiObject& object);
    void deleteObject(quint32 index);
    void selectObject(quint32 index);

    // Sets the painter's clipping, transformation (from the metafile's units to the picture's
    // pixels), pen and brush for a drawing record; false without a transformation, while the
    // metafile has not said where to draw.
    bool startDrawing(const std::optional<QTransform>& transform);
    // Narrows the clipping to the rectangle, given in the units `transform` maps to pixels.
    void intersectClip(const QRectF& rectangle, const QTransform& transform);
    void removeClip() { state_.clipped = false; }
    void drawText(QPointF at, const QString& text);
    // A packed device-independent bitmap, `from` a part of it (invalid: all of it).
    void drawBitmap(const QRectF& to, QByteArrayView dib, const QRectF& from);
    void markDrawn() { drew_ = true; }
    bool drewAnything() const { return drew_; }

private:
    QPainter painter_;
    QSize size_;
    DrawingState state_;
    QList<DrawingState> saved_;
    QList<GdiObject> objects_;
    bool drew_ = false;
};
