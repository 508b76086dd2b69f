/*
 * Tests the TextCommands helpers that edit tables, paragraphs, lists and character formats of a
 * QTextDocument through a QTextCursor. TableDocument builds its table with
 * TextCommands::insertTable and labels each cell with its starting row and column, so after a
 * command the labels show where each old cell went. Each command acts on the cell, paragraphs or
 * fragments under the cursor or its selection. A cursor outside any table must leave the document
 * unchanged, with no undo step recorded.
 */
#include "richtext/TextCommands.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// A document holding one table of `rows` by `columns` whose cells read "r0c0", "r0c1", ...
struct TableDocument {
    // Owns the document; table points into it and is usable only while the document lives.
    QTextDocument document;
    QTextTable* table = nullptr;

    // Inserts the table with the command under test, then types the labels cell by cell.
    TableDocument(int rows, int columns) {
        QTextCursor cursor(&document);
        table = TextCommands::insertTable(cursor, rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                table->cellAt(row, column)
                    .firstCursorPosition()
                    .insertText(QStringLiteral("r%1c%2").arg(row).arg(column));
        }
    }
    // A cursor at the start of a cell, the position the commands read to find the cell they act
    // on.
    QTextCursor at(int row, int column) const {
        return table->cellAt(row, column).firstCursorPosition();
    }
    // The cells from (row, column) to (lastRow, lastColumn) selected.
    QTextCursor selecting(int row, int column, int lastRow, int lastColumn) const {
        QTextCursor cursor = at(row, column);
        // The anchor stays in the first cell and the position moves to the last, which makes a
        // cell selection over that rectangle.
        cursor.setPosition(at(lastRow, lastColumn).position(), QTextCursor::KeepAnchor);
        return cursor;
    }
    QString text(int row, int column) const {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        // Selecting from the cell's first to its last position reads all its text; an empty new
        // cell gives an empty string.
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    }
};

} // namespace

TEST(TextCommandsTest, ANewTableHasThinBordersAcrossThePageAndTheCursorInItsFirstCell) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable* table = TextCommands::insertTable(cursor, 2, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    const TextCommands::TableLayout layout = TextCommands::tableLayout(*table);
    EXPECT_EQ(layout.border, 1);
    EXPECT_EQ(layout.cellPadding, 4);
    EXPECT_EQ(layout.cellSpacing, 0);
    EXPECT_EQ(layout.widthPercent, 100);
    // The cursor passed in is left in the first cell, so typing goes straight into the table.
    EXPECT_EQ(table->cellAt(cursor).row(), 0);
    EXPECT_EQ(table->cellAt(cursor).column(), 0);

    // Fields in order border, cell padding, cell spacing and width percent, as the checks below
    // read them back.
    TextCommands::setTableLayout(*table, {2, 6, 1, 60});
    const TextCommands::TableLayout changed = TextCommands::tableLayout(*table);
    EXPECT_EQ(changed.border, 2);
    EXPECT_EQ(changed.cellPadding, 6);
    EXPECT_EQ(changed.cellSpacing, 1);
    EXPECT_EQ(changed.widthPercent, 60);
    // The 60 percent width is shared evenly by 3 columns, so each column's constraint is 20.
    for (const QTextLength& column : table->format().columnWidthConstraints())
        EXPECT_DOUBLE_EQ(column.rawValue(), 20.0);
}

// Each command on a 2 by 3 table with the cursor in the middle cell of the first row, or on the
// cells it selects.
TEST(TextCommandsTest, ColumnsAndRowsAreAddedAndRemovedWhereTheCursorIs) {
    {
        TableDocument doc(2, 3);
        // true adds the column after the cursor's column: r0c1 stays at 1, the new empty column is
        // 2 and r0c2 moves to 3.
        TextCommands::insertColumn(doc.at(0, 1), true);
        EXPECT_EQ(doc.table->columns(), 4);
        EXPECT_EQ(doc.text(0, 1), QStringLiteral("r0c1"));
        EXPECT_EQ(doc.text(0, 2), QString());
        EXPECT_EQ(doc.text(0, 3), QStringLiteral("r0c2"));
    }
    {
        TableDocument doc(2, 3);
        // false adds it before, so the empty column takes index 1 and r0c1 moves to 2.
        TextCommands::insertColumn(doc.at(0, 1), false);
        EXPECT_EQ(doc.text(0, 1), QString());
        EXPECT_EQ(doc.text(0, 2), QStringLiteral("r0c1"));
    }
    {
        TableDocument doc(2, 3);
        // A row after row 0 pushes r1c0 down to row 2.
        TextCommands::insertRow(doc.at(0, 1), true);
        EXPECT_EQ(doc.table->rows(), 3);
        EXPECT_EQ(doc.text(1, 0), QString());
        EXPECT_EQ(doc.text(2, 0), QStringLiteral("r1c0"));
    }
    {
        TableDocument doc(2, 3);
        // A row before row 1 leaves row 0 alone and puts the empty row at index 1.
        TextCommands::insertRow(doc.at(1, 1), false);
        EXPECT_EQ(doc.text(0, 0), QStringLiteral("r0c0"));
        EXPECT_EQ(doc.text(1, 0), QString());
    }
    {
        TableDocument doc(2, 3);
        // The selection covers columns 0 and 1, and both go, leaving only the old third column.
        TextCommands::deleteColumns(doc.selecting(0, 0, 0, 1));
        EXPECT_EQ(doc.table->columns(), 1);
        EXPECT_EQ(doc.text(0, 0), QStringLiteral("r0c2"));
    }
    {
        TableDocument doc(2, 3);
        // With no selection only the cursor's row goes, and the second row moves up.
        TextCommands::deleteRows(doc.at(0, 1));
        EXPECT_EQ(doc.table->rows(), 1);
        EXPECT_EQ(doc.text(0, 1), QStringLiteral("r1c1"));
    }
    {
        TableDocument doc(2, 3);
        // A cursor anywhere in the table is enough; afterwards the root frame has no child frames,
        // so the table frame is gone.
        TextCommands::deleteTable(doc.at(1, 2));
        EXPECT_EQ(doc.document.rootFrame()->childFrames().size(), 0);
    }
}

TEST(TextCommandsTest, MergedCellsSplitBackAndASingleCellSplitsKeepingTheOthersInPlace) {
    TableDocument doc(2, 3);
    TextCommands::mergeCells(doc.selecting(0, 0, 0, 1));
    EXPECT_EQ(doc.table->cellAt(0, 0).columnSpan(), 2);
    // Returns true because the cell spanned two columns and is split back into single cells.
    EXPECT_TRUE(TextCommands::splitMergedCell(doc.at(0, 0)));
    EXPECT_EQ(doc.table->cellAt(0, 0).columnSpan(), 1);
    // A cell spanning one row and one column has nothing to split, so the call reports false.
    EXPECT_FALSE(TextCommands::splitMergedCell(doc.at(0, 0)));

    // The middle cell of the first row becomes 2 by 2 cells.
    TextCommands::splitCell(doc.at(0, 1), 2, 2);
    // Splitting one cell 2 by 2 adds one row and one column: 2 rows become 3 and 3 columns become
    // 4.
    EXPECT_EQ(doc.table->rows(), 3);
    EXPECT_EQ(doc.table->columns(), 4);
    EXPECT_EQ(doc.table->cellAt(0, 1).columnSpan(), 1);
    EXPECT_EQ(doc.table->cellAt(0, 1).rowSpan(), 1);
    // The cell below spans the new columns; the cells beside span the new row.
    EXPECT_EQ(doc.table->cellAt(2, 1).columnSpan(), 2);
    // The old r1c1 is now in row 2 and covers both halves of the split column.
    EXPECT_EQ(doc.text(2, 1), QStringLiteral("r1c1"));
    EXPECT_EQ(doc.table->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(doc.table->cellAt(0, 3).rowSpan(), 2);
    // r0c2 moved right by the new column and covers both rows of the split.
    EXPECT_EQ(doc.text(0, 3), QStringLiteral("r0c2"));
}

TEST(TextCommandsTest, TableCommandsOutsideATableChangeNothing) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("Baptism of John Pearce"));
    // The cursor sits in a plain paragraph, so no command finds a table.
    const QTextCursor cursor(&document);
    TextCommands::insertColumn(cursor, true);
    TextCommands::insertRow(cursor, true);
    TextCommands::deleteColumns(cursor);
    TextCommands::deleteRows(cursor);
    TextCommands::mergeCells(cursor);
    TextCommands::splitCell(cursor, 2, 2);
    TextCommands::deleteTable(cursor);
    EXPECT_FALSE(TextCommands::splitMergedCell(cursor));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Baptism of John Pearce"));
    // No undo step is available afterwards, so none of the commands edited the document.
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(TextCommandsTest, IndentingMovesEverySelectedParagraphButNeverPastTheMargin) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor firstTwo(&document);
    // Anchor at the start, position one character into the second paragraph: the selection touches
    // the first two paragraphs, the third lies outside it.
    firstTwo.setPosition(document.findBlockByNumber(1).position() + 1, QTextCursor::KeepAnchor);
    const auto margin = [&](int block) {
        return document.findBlockByNumber(block).blockFormat().leftMargin();
    };
    // The step count is multiplied by indentStep, giving each touched paragraph a left margin of
    // two steps.
    TextCommands::indent(firstTwo, 2);
    EXPECT_EQ(margin(0), 2 * TextCommands::indentStep);
    EXPECT_EQ(margin(1), 2 * TextCommands::indentStep);
    EXPECT_EQ(margin(2), 0);
    // Three steps back from two would give minus one step; the margin stops at 0 instead.
    TextCommands::indent(firstTwo, -3);
    EXPECT_EQ(margin(0), 0);
    EXPECT_EQ(margin(1), 0);
}

TEST(TextCommandsTest, AListCommandMakesAListAndTheSameCommandUndoesIt) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo"));
    QTextCursor both(&document);
    // Both paragraphs are selected, so the list gets two items.
    both.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    TextCommands::toggleList(both, QTextListFormat::ListDecimal);
    const QTextList* list = document.firstBlock().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);

    // Another kind turns the list into that kind; the same kind takes the paragraphs out.
    TextCommands::toggleList(both, QTextListFormat::ListDisc);
    ASSERT_NE(document.firstBlock().textList(), nullptr);
    EXPECT_EQ(document.firstBlock().textList()->format().style(), QTextListFormat::ListDisc);
    TextCommands::toggleList(both, QTextListFormat::ListDisc);
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.textList(), nullptr);
        // Leaving the list also leaves no indent behind on the paragraphs.
        EXPECT_EQ(block.blockFormat().indent(), 0);
    }
}

TEST(TextCommandsTest, ConvertingFormatsKeepsWhatEachPieceHadOfItsOwn) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("Bold "), bold);
    cursor.insertText(QStringLiteral("italic"), italic);
    cursor.select(QTextCursor::Document);
    // The function gets each fragment's own format and returns it changed, so the size is added
    // without spreading bold or italic to the other fragment.
    TextCommands::convertCharFormats(cursor, [](QTextCharFormat format) {
        format.setFontPointSize(14);
        return format;
    });
    const QTextBlock block = document.firstBlock();
    int pieces = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it, ++pieces) {
        const QTextCharFormat format = it.fragment().charFormat();
        EXPECT_EQ(format.fontPointSize(), 14);
        EXPECT_EQ(format.fontWeight() == QFont::Bold,
                  it.fragment().text() == QStringLiteral("Bold "));
        EXPECT_EQ(format.fontItalic(), it.fragment().text() == QStringLiteral("italic"));
    }
    // The two runs still differ after the change, so they stay two fragments.
    EXPECT_EQ(pieces, 2);
}

TEST(TextCommandsTest, AlignmentAndParagraphColourGoToTheParagraph) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo"));
    // A cursor with no selection in the second paragraph; both commands act on that paragraph
    // only.
    const QTextCursor second(document.findBlockByNumber(1));
    TextCommands::setAlignment(second, Qt::AlignHCenter);
    TextCommands::setParagraphBackground(second, QColor(Qt::yellow));
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().background().color(), QColor(Qt::yellow));
    // The first paragraph has no background property at all, not merely a different colour.
    EXPECT_FALSE(document.firstBlock().blockFormat().hasProperty(QTextFormat::BackgroundBrush));
}
