#pragma once

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

#include <functional>

class QColor;
class QTextTable;

// The commands of the Note editor that change a document, as functions on a text cursor: the
// paragraphs, the lists and the tables at the cursor or in its selection. Each is one step of
// the document's undo. Table commands do nothing outside a table.
namespace TextCommands {

// One step of indentation, in pixels: a quarter of an inch.
constexpr double indentStep = 24.0;

void setAlignment(QTextCursor cursor, Qt::Alignment alignment);
// Moves the selected paragraphs `steps` steps to the right (left when negative), never further
// left than the margin.
void indent(QTextCursor cursor, int steps);
// The paragraphs leave a list of the kind `style` when they are in one; otherwise they become
// one.
void toggleList(QTextCursor cursor, QTextListFormat::Style style);
void setParagraphBackground(QTextCursor cursor, const QColor& color);
// Every piece of the selection gets convert(its own format), so each keeps what `convert`
// leaves alone.
void convertCharFormats(QTextCursor selection,
                        const std::function<QTextCharFormat(const QTextCharFormat&)>& convert);

// A table of `rows` by `columns` with thin single borders across the page; the cursor ends in
// its first cell.
QTextTable* insertTable(QTextCursor& cursor, int rows, int columns);

// A table's layout as the table properties show it: pixels, and the width as a share of the
// page.
struct TableLayout {
    int border = 1;
    int cellPadding = 4;
    int cellSpacing = 0;
    int widthPercent = 100;
};
TableLayout tableLayout(const QTextTable& table);
// Sets the layout; the columns share the width equally.
void setTableLayout(QTextTable& table, const TableLayout& layout);

void deleteTable(const QTextCursor& cursor);
void insertColumn(const QTextCursor& cursor, bool right);
void insertRow(const QTextCursor& cursor, bool below);
// The selected columns or rows, or the one of the cell at the cursor.
void deleteColumns(const QTextCursor& cursor);
void deleteRows(const QTextCursor& cursor);
void mergeCells(const QTextCursor& cursor);
// A merged cell at the cursor is split back into its cells; false for a single cell.
bool splitMergedCell(const QTextCursor& cursor);
// The single cell at the cursor becomes `columns` by `rows` cells: the table gains them, and
// the other cells span them so that they keep their place.
void splitCell(const QTextCursor& cursor, int columns, int rows);

} // namespace TextCommands
