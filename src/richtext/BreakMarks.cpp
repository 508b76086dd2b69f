/*
 * Draws the dashed page and section break marks of the paragraphs in view. The grey dashed pen and
 * a font at 0.8 of the painter's size are set once for the whole walk and restored at the end.
 * drawMark draws one mark: a line from the left edge to just short of the name, and the name
 * right-aligned at the right edge.
 */
#include "BreakMarks.h"

#include "RtfKeptGroup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

void drawMark(QPainter& painter, qreal y, qreal left, qreal right, const QString& name) {
    const QFontMetricsF metrics(painter.font());
    // The 8 leaves a gap between the line and the name: a name 60 wide with right at 500 ends the
    // line at 432.
    const qreal nameWidth = metrics.horizontalAdvance(name) + 8;
    painter.drawLine(QPointF(left, y), QPointF(right - nameWidth, y));
    painter.drawText(
        QRectF(right - nameWidth, y - metrics.height() / 2, nameWidth, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, name);
}

} // namespace

void drawBreakMarks(QPainter& painter, const QTextDocument& document, int firstPosition,
                    QPointF offset, qreal bottom) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    painter.save();
    QPen pen(QColor(128, 128, 128));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    painter.setFont(font);
    for (QTextBlock block = document.findBlock(firstPosition); block.isValid();
         block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block).translated(offset);
        // Blocks come in document order, so the first one starting below `bottom` ends the walk.
        if (rect.top() > bottom)
            break;
        const qreal left = rect.left() + document.documentMargin();
        const qreal right = rect.right() - 2;
        // A paragraph can carry both marks, one at its top and one at its bottom.
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            drawMark(painter, rect.top() + 1, left, right, QStringLiteral("Page break"));
        if (RtfKept::endsWithSectionBreak(block))
            drawMark(painter, rect.bottom() - 1, left, right, QStringLiteral("Section break"));
    }
    painter.restore();
}
