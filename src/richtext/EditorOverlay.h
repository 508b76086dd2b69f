#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QTextDocument;

// What an editor draws over Qt's own drawing of a document, for what Qt cannot show:
// - page and section breaks, which take no room in a text not laid out in pages, as a dashed
//   line across the text with its name: "Page break" above the paragraph that starts a page,
//   "Section break" below the one that ends a section;
// - the numbers of a list that starts at another number than 1, which Qt 6.4 always counts
//   from 1: its labels are painted over in `background` and drawn counted from the start.
// Draws for the paragraphs from the one at document position `firstPosition` down to `bottom`,
// the document moved by `offset` (the editor's scrolling) on the painter.
void drawEditorOverlay(QPainter& painter, const QTextDocument& document, int firstPosition,
                       QPointF offset, qreal bottom, const QColor& background);
