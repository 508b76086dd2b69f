/*
 * Carries out the editor's paragraph, list and table commands through Qt's cursor, block and table
 * calls. Paragraph commands either merge a block format into the cursor or walk the blocks a
 * selection touches with forEachSelectedBlock. Character conversion splits the selection at
 * fragment boundaries so that each run is converted on its own. Table commands find the table and
 * the cell at the cursor, then change rows, columns or spans; selectedCells falls back to the cell
 * at the cursor when no cells are selected. Commands that make several changes wrap them in
 * beginEditBlock and endEditBlock so they undo as one step.
 */
#include "TextCommands.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace TextCommands {

namespace {

// A rectangle of table cells: its first row and column, and how many of each it covers.
struct CellSpan {
    int firstRow, rows, firstColumn, columns;
};

// The selected cells, or the cell at the cursor.
CellSpan selectedCells(const QTextCursor& cursor, QTextTable* table) {
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    // selectedTableCells gives a negative first row when the selection holds no whole cells. The
    // cell at the cursor, with its spans, stands in, so a merged cell two rows tall yields rows =
    // 2.
    if (firstRow < 0 || rows == 0) {
        const QTextTableCell cell = table->cellAt(cursor);
        return {cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
    }
    return {firstRow, rows, firstColumn, columns};
}

// Runs `change` on each paragraph the selection touches.
template <typename Change>
void forEachSelectedBlock(const QTextCursor& cursor, Change change) {
    const QTextDocument* document = cursor.document();
    // The block holding the selection's end is the last one visited, even when the selection ends
    // at that block's very start.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        change(block);
        if (block == last)
            break;
    }
}

} // namespace

void setAlignment(QTextCursor cursor, Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

void indent(QTextCursor cursor, int steps) {
    // Each block is reformatted through a cursor of its own; the edit block around the loop makes
    // all of them one undo step.
    cursor.beginEditBlock();
    forEachSelectedBlock(cursor, [steps](const QTextBlock& block) {
        QTextBlockFormat format = block.blockFormat();
        // Margins clamp at zero: a 24-pixel margin moved by steps = -2 would reach -24, so it
        // becomes 0.
        format.setLeftMargin(std::max(0.0, format.leftMargin() + steps * indentStep));
        QTextCursor(block).setBlockFormat(format);
    });
    cursor.endEditBlock();
}

void toggleList(QTextCursor cursor, QTextListFormat::Style style) {
    const QTextList* list = cursor.currentList();
    cursor.beginEditBlock();
    // Only the list at the cursor decides the branch. When its style matches, every selected
    // paragraph leaves whatever list it is in, even a list of another style, and its indent goes
    // back to 0.
    if (list && list->format().style() == style) {
        forEachSelectedBlock(cursor, [](const QTextBlock& block) {
            if (QTextList* own = block.textList())
                own->remove(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            QTextCursor(block).setBlockFormat(format);
        });
    } else {
        QTextListFormat format;
        format.setStyle(style);
        // createList makes the cursor's paragraphs the items of a new list, one indent level in.
        format.setIndent(1);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

void setParagraphBackground(QTextCursor cursor, const QColor& color) {
    QTextBlockFormat format;
    format.setBackground(color);
    cursor.mergeBlockFormat(format);
}

// The document keeps one copy of equal formats, so converting to a format that some text
// already has reuses it.
void convertCharFormats(QTextCursor selection,
                        const std::function<QTextCharFormat(const QTextCharFormat&)>& convert) {
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QTextDocument* document = selection.document();
    selection.beginEditBlock();
    // Blocks are visited from the one holding the start until one begins at or after the end.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the selection: with a selection from 5 to 12 and a
            // fragment from 0 to 8, only 5 to 8 is converted. Fragments outside the selection give
            // from >= to and are skipped.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            QTextCursor piece(document);
            piece.setPosition(from);
            piece.setPosition(to, QTextCursor::KeepAnchor);
            // setCharFormat replaces the piece's format with the converted one rather than merging
            // into it.
            piece.setCharFormat(convert(fragment.charFormat()));
        }
    }
    selection.endEditBlock();
}

QTextTable* insertTable(QTextCursor& cursor, int rows, int columns) {
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return cursor.insertTable(rows, columns, format);
}

TableLayout tableLayout(const QTextTable& table) {
    const QTextTableFormat format = table.format();
    const bool shareOfPage = format.width().type() == QTextLength::PercentageLength;
    // Border, padding and spacing are truncated to whole pixels. A width given as a fixed or
    // variable length is reported as 100 percent.
    return {int(format.border()), int(format.cellPadding()), int(format.cellSpacing()),
            shareOfPage ? int(format.width().rawValue()) : 100};
}

void setTableLayout(QTextTable& table, const TableLayout& layout) {
    QTextTableFormat format = table.format();
    format.setBorder(layout.border);
    format.setCellPadding(layout.cellPadding);
    format.setCellSpacing(layout.cellSpacing);
    format.setWidth(QTextLength(QTextLength::PercentageLength, layout.widthPercent));
    // Each column gets an equal percentage, replacing any earlier constraints: 90 percent over 4
    // columns gives 22.5 each.
    const double columnShare = double(layout.widthPercent) / table.columns();
    format.setColumnWidthConstraints(QList<QTextLength>(
        table.columns(), QTextLength(QTextLength::PercentageLength, columnShare)));
    table.setFormat(format);
}

void deleteTable(const QTextCursor& cursor) {
    if (QTextTable* table = cursor.currentTable())
        table->removeRows(0, table->rows());
}

void insertColumn(const QTextCursor& cursor, bool right) {
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(cursor);
    // To the right means after the last column the cell spans: for a cell at column 2 spanning 2
    // columns, the new column goes in at 4.
    table->insertColumns(right ? cell.column() + cell.columnSpan() : cell.column(), 1);
}

void insertRow(const QTextCursor& cursor, bool below) {
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(cursor);
    // Below likewise goes past every row the cell spans.
    table->insertRows(below ? cell.row() + cell.rowSpan() : cell.row(), 1);
}

void deleteColumns(const QTextCursor& cursor) {
    if (QTextTable* table = cursor.currentTable()) {
        const CellSpan cells = selectedCells(cursor, table);
        table->removeColumns(cells.firstColumn, cells.columns);
    }
}

void deleteRows(const QTextCursor& cursor) {
    if (QTextTable* table = cursor.currentTable()) {
        const CellSpan cells = selectedCells(cursor, table);
        table->removeRows(cells.firstRow, cells.rows);
    }
}

void mergeCells(const QTextCursor& cursor) {
    QTextTable* table = cursor.currentTable();
    // A complex selection covers more than one cell; with any other selection the table is left
    // unchanged.
    if (table && cursor.hasComplexSelection())
        table->mergeCells(cursor);
}

bool splitMergedCell(const QTextCursor& cursor) {
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    if (cell.rowSpan() == 1 && cell.columnSpan() == 1)
        return false;
    // Splitting to 1 by 1 turns each cell the merged one covered back into a cell of its own.
    table->splitCell(cell.row(), cell.column(), 1, 1);
    return true;
}

void splitCell(const QTextCursor& cursor, int columns, int rows) {
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(cursor);
    const int row = cell.row();
    const int column = cell.column();
    QTextCursor edit = cursor;
    edit.beginEditBlock();
    if (columns > 1) {
        // The new columns go to the right of the cell, and every other row then merges its cell at
        // `column` across them, so that only the cell at the cursor is split. The check that the
        // cell at (other, column) starts in row `other` stops a cell spanning several rows from
        // being merged once per row.
        table->insertColumns(column + 1, columns - 1);
        for (int other = 0; other < table->rows(); ++other) {
            if (other != row && table->cellAt(other, column).row() == other)
                table->mergeCells(other, column, 1, columns);
        }
    }
    if (rows > 1) {
        // Example: a 3 by 3 table, the cell at (1, 1) and columns = rows = 2. A column goes in at
        // 2 and rows 0 and 2 merge columns 1 and 2. A row then goes in at 2 and columns 0 and 3
        // merge rows 1 and 2, which leaves the cell as four cells.
        table->insertRows(row + 1, rows - 1);
        for (int other = 0; other < table->columns(); ++other) {
            if ((other < column || other >= column + columns) &&
                table->cellAt(row, other).column() == other)
                table->mergeCells(row, other, rows, 1);
        }
    }
    edit.endEditBlock();
}

} // namespace TextCommands
