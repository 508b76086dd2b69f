#pragma once

#include <QPointF>

class QPainter;
class QTextDocument;

// Page and section breaks take no room in a text that is not laid out in pages: an editor shows
// where they stand as a dashed line across the text with its name, "Page break" above the
// paragraph that starts a page, "Section break" below the one that ends a section. Draws those
// of the paragraphs from the one at document position `firstPosition` down to `bottom`, the
// document moved by `offset` (the editor's scrolling) on the painter.
void drawBreakMarks(QPainter& painter, const QTextDocument& document, int firstPosition,
                    QPointF offset, qreal bottom);
