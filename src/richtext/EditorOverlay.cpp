/*
 * Paints over an editor's document, for the paragraphs in view, what Qt's own drawing leaves out:
 * page and section break marks, and the labels of numbered lists that start at another number than
 * 1. drawEditorOverlay walks the blocks and, for each, draws its marks and then its list label.
 * drawListLabel covers Qt's label, computed by labelRect from list->itemText, with `background`,
 * then draws the label from RtfKept::numberedItemLabel at the place labelRect gives for that text.
 */
#include "EditorOverlay.h"

#include "RtfKeptGroup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace {

void drawBreakMark(QPainter& painter, qreal y, qreal left, qreal right, const QString& name) {
    // Pen and font are set and restored for each mark, so the painter is unchanged for the list
    // labels drawn after it.
    painter.save();
    QPen pen(QColor(128, 128, 128));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal nameWidth = metrics.horizontalAdvance(name) + 8;
    painter.drawLine(QPointF(left, y), QPointF(right - nameWidth, y));
    painter.drawText(
        QRectF(right - nameWidth, y - metrics.height() / 2, nameWidth, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, name);
    painter.restore();
}

// Where Qt draws a list item's label `text`: ending a space before the first line's text (or
// starting a space after it, right to left), on the first line.
QRectF labelRect(const QTextBlock& block, const QPointF& blockTopLeft, const QString& text) {
    const QFontMetricsF metrics(block.charFormat().font());
    const QRectF line = block.layout()->lineAt(0).naturalTextRect();
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal width = metrics.horizontalAdvance(text);
    const QPointF start = blockTopLeft + line.topLeft();
    // Example, left to right: a first line starting at x 40, a space 4 wide and a label "3." 12
    // wide give x = 40 - 4 - 12 = 24.
    const qreal x = block.textDirection() == Qt::RightToLeft ? start.x() + line.width() + space
                                                             : start.x() - space - width;
    return {x, start.y(), width, metrics.height()};
}

// A numbered list (decimal, alphabetic or roman: the styles from ListDecimal down) that starts
// at another number than 1.
bool startsElsewhere(const QTextList* list) {
    // Numbering styles have values at or below ListDecimal, while disc, circle and square lie
    // above it, so bulleted lists are left to Qt.
    return list && RtfKept::listStart(list->format()) != 1 &&
           list->format().style() <= QTextListFormat::ListDecimal;
}

void drawListLabel(QPainter& painter, const QTextBlock& block, const QPointF& blockTopLeft,
                   const QColor& background) {
    const QTextList* list = block.textList();
    // lineAt(0) needs a laid-out line; a block with none has no label position yet.
    if (!startsElsewhere(list) || block.layout()->lineCount() == 0)
        return;
    const QRectF shown = labelRect(block, blockTopLeft, list->itemText(block));
    // Widened by a pixel on each side so the edges of the old label's glyphs are covered too.
    painter.fillRect(shown.adjusted(-1, 0, 1, 0), background);
    const QString label = RtfKept::numberedItemLabel(*list, block);
    const QRectF wanted = labelRect(block, blockTopLeft, label);
    painter.save();
    painter.setFont(block.charFormat().font());
    const QBrush foreground = block.charFormat().foreground();
    // Without a foreground brush in the block's format, the painter's current pen colour is kept.
    if (foreground.style() != Qt::NoBrush)
        painter.setPen(foreground.color());
    painter.drawText(wanted, Qt::AlignLeft | Qt::AlignTop, label);
    painter.restore();
}

} // namespace

void drawEditorOverlay(QPainter& painter, const QTextDocument& document, int firstPosition,
                       QPointF offset, qreal bottom, const QColor& background) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.findBlock(firstPosition); block.isValid();
         block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block).translated(offset);
        // Blocks come in document order, so the first one starting below `bottom` ends the walk.
        if (rect.top() > bottom)
            break;
        const qreal left = rect.left() + document.documentMargin();
        const qreal right = rect.right() - 2;
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            drawBreakMark(painter, rect.top() + 1, left, right, QStringLiteral("Page break"));
        if (RtfKept::endsWithSectionBreak(block))
            drawBreakMark(painter, rect.bottom() - 1, left, right, QStringLiteral("Section break"));
        // Each block's label is drawn after its break marks.
        drawListLabel(painter, block, rect.topLeft(), background);
    }
}
