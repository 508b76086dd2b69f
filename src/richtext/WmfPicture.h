#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// A packed device-independent bitmap (its header, colour table and pixels, as \dibitmap and
// metafiles hold it) as an image; null when it is no bitmap Qt reads.
QImage imageFromDib(QByteArrayView dib);

// Draws a Windows metafile at `size` pixels, its window filling the picture: lines, rectangles,
// ellipses, polygons, text and bitmaps, with their pens, brushes and fonts. Records it does not
// know (clipping, regions, raster operations ...) are passed over. Any input is safe: a record
// is read only within its stated length and the data, and at most a bounded number of records
// is played. Null when the data is no metafile or draws nothing.
QImage renderWmf(const QByteArray& data, QSize size);
