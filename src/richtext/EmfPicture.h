#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Draws an enhanced metafile (EMF) at `size` pixels, its bounds filling the picture: lines,
// rectangles, ellipses, polygons and Bézier curves (also as filled or stroked paths), text and
// bitmaps, with their pens, brushes and fonts, through the window, viewport and world
// transformations. Records it does not know (clipping, regions, EMF+ comments ...) are passed
// over. Any input is safe: a record is read only within its stated size and the data, and at
// most a bounded number of records is played. Null when the data is no EMF or draws nothing.
QImage renderEmf(const QByteArray& data, QSize size);
