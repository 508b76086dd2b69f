/*
 * Shows a picker of characters. A combo box lists the blocks in the ranges table, and choosing one
 * refills a 16-column grid with every character of that block, drawn in the caller's font at 14
 * points. Selecting a cell enables Insert, and Insert or a double-click accepts the dialog; the
 * caller then reads the chosen character from symbol().
 */
#include "NoteSymbolWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int columns = 16;

struct CharacterRange {
    const char* name;
    char16_t first;
    char16_t last;
};

// Combo box items are added in this order, so a combo index is also an index into this table.
// Every code point here lies in the Basic Multilingual Plane, so each fits in one QChar.
const CharacterRange ranges[] = {
    {"Latin-1 Supplement", 0x00A1, 0x00FF},
    {"Latin Extended-A", 0x0100, 0x017F},
    {"Greek", 0x0391, 0x03C9},
    {"General Punctuation", 0x2010, 0x205E},
    {"Currency Symbols", 0x20A0, 0x20BF},
    {"Letterlike Symbols", 0x2100, 0x214F},
    {"Arrows", 0x2190, 0x21FF},
    {"Mathematical Operators", 0x2200, 0x22FF},
    {"Geometric Shapes", 0x25A0, 0x25FF},
    {"Miscellaneous Symbols", 0x2600, 0x26FF},
};

} // namespace

NoteSymbolWindow::NoteSymbolWindow(const QFont& font, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmSymbol"));
    setWindowTitle(QStringLiteral("Symbol"));
    cmbRange = new QComboBox;
    cmbRange->setObjectName(QStringLiteral("cmbRange"));
    for (const CharacterRange& range : ranges)
        cmbRange->addItem(QString::fromLatin1(range.name));
    grid = new QTableWidget(0, columns);
    grid->setObjectName(QStringLiteral("grid"));
    QFont shown = font;
    shown.setPointSize(14);
    grid->setFont(shown);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are square, sized from the enlarged font's line height plus padding, and the minimum
    // size fits all 16 columns and eight rows.
    const int side = QFontMetrics(shown).height() + 10;
    grid->horizontalHeader()->setDefaultSectionSize(side);
    grid->verticalHeader()->setDefaultSectionSize(side);
    grid->setMinimumSize(columns * side + 24, 8 * side);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* insert =
        buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::AcceptRole);
    insert->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grid, &QTableWidget::itemSelectionChanged, this,
            [this, insert] { insert->setEnabled(!symbol().isEmpty()); });
    connect(grid, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(cmbRange, &QComboBox::currentIndexChanged, this, &NoteSymbolWindow::showRange);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbRange);
    layout->addWidget(grid, 1);
    layout->addWidget(buttons);
    // Adding the first combo item already made index 0 current before the connection existed, so
    // the first range must be shown explicitly.
    showRange(0);
}

void NoteSymbolWindow::showRange(int range) {
    const CharacterRange& shown = ranges[range];
    const int count = shown.last - shown.first + 1;
    grid->clearContents();
    // Rows round up. Latin-1 Supplement has 0xFF - 0xA1 + 1 = 95 characters, giving (95 + 15) / 16
    // = 6 rows, with 15 characters in the last row.
    grid->setRowCount((count + columns - 1) / columns);
    for (int i = 0; i < count; ++i) {
        auto* item = new QTableWidgetItem(QString(QChar(char16_t(shown.first + i))));
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(i / columns, i % columns, item);
    }
}

QString NoteSymbolWindow::symbol() const {
    const QTableWidgetItem* item = grid->currentItem();
    // The current item can outlive its selection, so it counts only while it is still selected.
    return item && item->isSelected() ? item->text() : QString();
}
