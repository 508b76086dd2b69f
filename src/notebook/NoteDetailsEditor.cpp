#include "NoteDetailsEditor.h"

#include "NoteFindWindow.h"
#include "NoteNumbersWindow.h"
#include "NoteRuler.h"
#include "NoteSymbolWindow.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/FontNameBox.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double indentStep = 24.0; // pixels, a quarter of an inch
constexpr int leftMargin = 6;
constexpr int rightMargin = 80; // pixels kept free at the right of the text
constexpr qint64 maxImportBytes = 64 * 1024 * 1024;
constexpr int maxPointSize = 1638; // as word processors allow
constexpr int sizeWhenNotANumber = 10;

// A tool button's picture: the desktop's icon when it has one, else a few drawn letters.
QIcon editorIcon(const char* themeName, const QString& glyph, const QFont& glyphFont = {}) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = glyphFont;
    font.setPixelSize(glyph.size() > 1 ? 9 : 13);
    painter.setFont(font);
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    painter.end();
    return QIcon::fromTheme(QString::fromLatin1(themeName), QIcon(picture));
}

QFont styled(bool bold, bool italic = false, bool underline = false, bool strikeOut = false) {
    QFont font;
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

QString fontFamilyOf(const QFont& font) {
    return font.families().value(0, font.family());
}

struct CellSpan {
    int firstRow, rows, firstColumn, columns;
};

// The selected cells, or the cell at the caret.
CellSpan selectedCells(const QTextCursor& cursor, QTextTable* table) {
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    if (firstRow < 0 || rows == 0) {
        const QTextTableCell cell = table->cellAt(cursor);
        return {cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
    }
    return {firstRow, rows, firstColumn, columns};
}

} // namespace

// NoteDetailsEditor --------------------------------------------------------------------------

NoteDetailsEditor::NoteDetailsEditor(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tsNoteDetails"));
    rve = new NoteTextEdit;
    RVRuler = new NoteRuler(rve);
    buildFontBoxes();
    buildActions();
    buildToolBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbarEdit1);
    layout->addWidget(RVRuler);
    layout->addWidget(rve, 1);

    // A read-only editor reports the caret's moves but not the format there: the font boxes
    // follow both.
    connect(rve, &QTextEdit::currentCharFormatChanged, this,
            &NoteDetailsEditor::rveCurTextStyleChanged);
    connect(rve, &QTextEdit::cursorPositionChanged, this,
            &NoteDetailsEditor::rveCurTextStyleChanged);
    connect(rve, &QTextEdit::selectionChanged, this, &NoteDetailsEditor::updateCommands);
    connect(rve, &QTextEdit::undoAvailable, rvActionUndo, &QAction::setEnabled);
    connect(rve, &QTextEdit::redoAvailable, rvActionRedo, &QAction::setEnabled);
    connect(rve, &QTextEdit::copyAvailable, rvActionCopy, &QAction::setEnabled);
    setDocumentLayout();
    updateCommands();
}

void NoteDetailsEditor::buildFontBoxes() {
    cmbFont = new FontNameBox;
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setMaxVisibleItems(12);
    cmbFont->setMinimumContentsLength(14);
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(cmbFont, &QComboBox::activated, this, &NoteDetailsEditor::cmbFontClick);

    cmbFontSize = new QComboBox;
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setCompleter(nullptr); // a typed 1 stays 1, not 10
    for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                             "28", "36", "48", "72"})
        cmbFontSize->addItem(QString::fromLatin1(size));
    cmbFontSize->setMinimumContentsLength(3);
    cmbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(cmbFontSize, &QComboBox::activated, this, &NoteDetailsEditor::cmbFontSizeClick);
    cmbFontSize->installEventFilter(this);
    cmbFontSize->lineEdit()->installEventFilter(this);
}

QAction* NoteDetailsEditor::makeAction(const char* name, const QString& caption,
                                       const QString& hint, const QKeySequence& shortcut) {
    // Without a hint the tool tip is Qt's: the caption without "&" and "...".
    QAction* action = ::makeAction(this, name, caption, hint);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action); // the keys work wherever the focus is on this page
    }
    return action;
}

void NoteDetailsEditor::buildActions() {
    using Key = QKeySequence;
    rvActionCut = makeAction("rvActionCut", QStringLiteral("Cut"),
                             QStringLiteral("Cut the selected text"), Key::Cut);
    rvActionCopy = makeAction("rvActionCopy", QStringLiteral("Copy"),
                              QStringLiteral("Copy the selected text"), Key::Copy);
    rvActionPaste = makeAction("rvActionPaste", QStringLiteral("Paste"),
                               QStringLiteral("Paste from the clipboard"), Key::Paste);
    rvActionUndo = makeAction("rvActionUndo", QStringLiteral("&Undo"),
                              QStringLiteral("Undo the last action"), Key(Qt::CTRL | Qt::Key_Z));
    rvActionRedo = makeAction("rvActionRedo", QStringLiteral("&Redo"),
                              QStringLiteral("Redo the last action"), Key(Qt::CTRL | Qt::Key_Y));
    rvActionSelectAll = makeAction("rvActionSelectAll", QStringLiteral("Select &All"),
                                   QStringLiteral("Select all text"), Key::SelectAll);
    connect(rvActionCut, &QAction::triggered, rve, &QTextEdit::cut);
    connect(rvActionCopy, &QAction::triggered, rve, &QTextEdit::copy);
    connect(rvActionPaste, &QAction::triggered, rve, &QTextEdit::paste);
    connect(rvActionUndo, &QAction::triggered, rve, &QTextEdit::undo);
    connect(rvActionRedo, &QAction::triggered, rve, &QTextEdit::redo);
    connect(rvActionSelectAll, &QAction::triggered, rve, &QTextEdit::selectAll);

    rvActionAlignLeft = makeAction("rvActionAlignLeft", QStringLiteral("Align &Left"),
                                   QStringLiteral("Left Align"));
    rvActionAlignCenter = makeAction("rvActionAlignCenter", QStringLiteral("Align &Center"),
                                     QStringLiteral("Centre Paragraph"));
    rvActionAlignRight = makeAction("rvActionAlignRight", QStringLiteral("Align &Right"),
                                    QStringLiteral("Right Align"));
    rvActionAlignJustify = makeAction("rvActionAlignJustify", QStringLiteral("&Justify"),
                                      QStringLiteral("Justify Paragraph"));
    const std::pair<QAction*, Qt::Alignment> alignments[] = {
        {rvActionAlignLeft, Qt::AlignLeft},
        {rvActionAlignCenter, Qt::AlignHCenter},
        {rvActionAlignRight, Qt::AlignRight},
        {rvActionAlignJustify, Qt::AlignJustify}};
    for (const auto& [action, alignment] : alignments) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, alignment = alignment] { alignExecute(alignment); });
    }
    rvActionIndentInc = makeAction("rvActionIndentInc", QStringLiteral("&Increase Indent"));
    rvActionIndentDec = makeAction("rvActionIndentDec", QStringLiteral("&Decrease Indent"));
    connect(rvActionIndentInc, &QAction::triggered, this, [this] { indentExecute(1); });
    connect(rvActionIndentDec, &QAction::triggered, this, [this] { indentExecute(-1); });

    rvActionBold = makeAction("rvActionBold", QStringLiteral("&Bold"), {}, Key::Bold);
    rvActionItalic = makeAction("rvActionItalic", QStringLiteral("&Italic"), {}, Key::Italic);
    rvActionUnderline =
        makeAction("rvActionUnderline", QStringLiteral("&Underline"), {}, Key::Underline);
    rvActionStrikeOut = makeAction("rvActionStrikeOut", QStringLiteral("&Strike out"),
                                   QStringLiteral("Strike Out"));
    for (QAction* action : {rvActionBold, rvActionItalic, rvActionUnderline, rvActionStrikeOut})
        action->setCheckable(true);
    connect(rvActionBold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeCharFormat(format);
    });
    connect(rvActionItalic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeCharFormat(format);
    });
    connect(rvActionUnderline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeCharFormat(format);
    });
    connect(rvActionStrikeOut, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontStrikeOut(on);
        mergeCharFormat(format);
    });

    rvActionNumbering = makeAction("rvActionNumbering", QStringLiteral("&Numbering"));
    rvActionBullets = makeAction("rvActionBullets", QStringLiteral("&Bullets"));
    rvActionNumbering->setCheckable(true);
    rvActionBullets->setCheckable(true);
    connect(rvActionNumbering, &QAction::triggered, this,
            [this] { listExecute(QTextListFormat::ListDecimal); });
    connect(rvActionBullets, &QAction::triggered, this,
            [this] { listExecute(QTextListFormat::ListDisc); });

    rvActionInsertSymbol = makeAction("rvActionInsertSymbol", QStringLiteral("&Symbol..."),
                                      QStringLiteral("Insert a symbol at the cursor position"));
    rvActionInsertTable = makeAction("rvActionInsertTable", QStringLiteral("&Insert Table..."),
                                     QStringLiteral("Insert Table"));
    rvActionTableDelete = makeAction("rvActionTableDelete", QStringLiteral("&Delete Table"));
    rvActionTableProperties =
        makeAction("rvActionTableProperties", QStringLiteral("Table &Properties..."),
                   QStringLiteral("Table Options"));
    connect(rvActionInsertSymbol, &QAction::triggered, this, &NoteDetailsEditor::symbolExecute);
    connect(rvActionInsertTable, &QAction::triggered, this, &NoteDetailsEditor::insertTableExecute);
    connect(rvActionTableDelete, &QAction::triggered, this, &NoteDetailsEditor::deleteTableExecute);
    connect(rvActionTableProperties, &QAction::triggered, this,
            &NoteDetailsEditor::tablePropertiesExecute);

    rvActionTableInsertColRight =
        makeAction("rvActionTableInsertColRight", QStringLiteral("Insert Column &Right"));
    rvActionTableInsertColLeft =
        makeAction("rvActionTableInsertColLeft", QStringLiteral("Insert Column &Left"));
    rvActionTableDeleteCols =
        makeAction("rvActionTableDeleteCols", QStringLiteral("Delete &Columns"));
    rvActionTableInsertRowAbove =
        makeAction("rvActionTableInsertRowAbove", QStringLiteral("Insert Row &Above"));
    rvActionTableInsertRowBelow =
        makeAction("rvActionTableInsertRowBelow", QStringLiteral("Insert Row &Below"));
    rvActionTableDeleteRows = makeAction("rvActionTableDeleteRows", QStringLiteral("Delete R&ows"));
    rvActionTableSplitCells =
        makeAction("rvActionTableSplitCells", QStringLiteral("&Split Cells..."));
    rvActionTableMergeCells = makeAction("rvActionTableMergeCells", QStringLiteral("&Merge Cells"));
    connect(rvActionTableInsertColRight, &QAction::triggered, this,
            [this] { insertColumnExecute(true); });
    connect(rvActionTableInsertColLeft, &QAction::triggered, this,
            [this] { insertColumnExecute(false); });
    connect(rvActionTableDeleteCols, &QAction::triggered, this,
            &NoteDetailsEditor::deleteColumnsExecute);
    connect(rvActionTableInsertRowAbove, &QAction::triggered, this,
            [this] { insertRowExecute(false); });
    connect(rvActionTableInsertRowBelow, &QAction::triggered, this,
            [this] { insertRowExecute(true); });
    connect(rvActionTableDeleteRows, &QAction::triggered, this,
            &NoteDetailsEditor::deleteRowsExecute);
    connect(rvActionTableSplitCells, &QAction::triggered, this,
            &NoteDetailsEditor::splitCellsExecute);
    connect(rvActionTableMergeCells, &QAction::triggered, this,
            &NoteDetailsEditor::mergeCellsExecute);

    rvActionPrint = makeAction("rvActionPrint", QStringLiteral("&Print..."),
                               QStringLiteral("Quick Print "), Key::Print);
    connect(rvActionPrint, &QAction::triggered, this, &NoteDetailsEditor::printExecute);
    rvActionFind = makeAction("rvActionFind", QStringLiteral("&Find..."),
                              QStringLiteral("Find word in the text"), Key::Find);
    rvActionReplace =
        makeAction("rvActionReplace", QStringLiteral("&Replace..."),
                   QStringLiteral("Replace word in the text"), Key(Qt::CTRL | Qt::Key_H));
    connect(rvActionFind, &QAction::triggered, this, &NoteDetailsEditor::findExecute);
    connect(rvActionReplace, &QAction::triggered, this, &NoteDetailsEditor::replaceExecute);

    Ruler = makeAction("Ruler", QStringLiteral("Ruler"), QStringLiteral("Hide/Display the ruler"));
    Ruler->setCheckable(true);
    Ruler->setChecked(true);
    connect(Ruler, &QAction::triggered, this, &NoteDetailsEditor::RulerExecute);
    rvActionImport = makeAction("rvActionImport", QStringLiteral("Import"),
                                QStringLiteral("Import an external file at the cursor position"));
    rvActionExport = makeAction("rvActionExport", QStringLiteral("&Export..."),
                                QStringLiteral("Export the text to a file"));
    connect(rvActionImport, &QAction::triggered, this, &NoteDetailsEditor::importExecute);
    connect(rvActionExport, &QAction::triggered, this, &NoteDetailsEditor::exportExecute);

    rvActionColor = makeAction("rvActionColor", QStringLiteral("Text &Color..."),
                               QStringLiteral("Text Colour"));
    rvActionFontBackColor =
        makeAction("rvActionFontBackColor", QStringLiteral("Text Bac&kground Color..."),
                   QStringLiteral("Text Background Color"));
    rvActionParaColor =
        makeAction("rvActionParaColor", QStringLiteral("Paragraph &Background Color..."),
                   QStringLiteral("Paragraph Background Color"));
    connect(rvActionColor, &QAction::triggered, this, &NoteDetailsEditor::textColorExecute);
    connect(rvActionFontBackColor, &QAction::triggered, this,
            &NoteDetailsEditor::textBackColorExecute);
    connect(rvActionParaColor, &QAction::triggered, this,
            &NoteDetailsEditor::paragraphColorExecute);

    const struct {
        QAction* action;
        const char* theme;
        QString glyph;
        QFont font;
    } icons[] = {
        {rvActionCut, "edit-cut", QStringLiteral("\u2702"), {}},
        {rvActionCopy, "edit-copy", QStringLiteral("\u2750"), {}},
        {rvActionPaste, "edit-paste", QStringLiteral("\u21A7"), {}},
        {rvActionUndo, "edit-undo", QStringLiteral("\u21B6"), {}},
        {rvActionRedo, "edit-redo", QStringLiteral("\u21B7"), {}},
        {rvActionSelectAll, "edit-select-all", QStringLiteral("\u25A3"), {}},
        {rvActionAlignLeft, "format-justify-left", QStringLiteral("\u2261L"), {}},
        {rvActionAlignCenter, "format-justify-center", QStringLiteral("\u2261C"), {}},
        {rvActionAlignRight, "format-justify-right", QStringLiteral("\u2261R"), {}},
        {rvActionAlignJustify, "format-justify-fill", QStringLiteral("\u2261J"), {}},
        {rvActionIndentInc, "format-indent-more", QStringLiteral("\u21E5"), {}},
        {rvActionIndentDec, "format-indent-less", QStringLiteral("\u21E4"), {}},
        {rvActionBold, "format-text-bold", QStringLiteral("B"), styled(true)},
        {rvActionItalic, "format-text-italic", QStringLiteral("I"), styled(false, true)},
        {rvActionUnderline, "format-text-underline", QStringLiteral("U"),
         styled(false, false, true)},
        {rvActionStrikeOut, "format-text-strikethrough", QStringLiteral("S"),
         styled(false, false, false, true)},
        {rvActionNumbering, "format-list-ordered", QStringLiteral("1."), {}},
        {rvActionBullets, "format-list-unordered", QStringLiteral("\u2022"), {}},
        {rvActionInsertSymbol, "insert-text", QStringLiteral("\u03A9"), {}},
        {rvActionInsertTable, "insert-table", QStringLiteral("\u25A6"), {}},
        {rvActionTableDelete, "edit-table-delete", QStringLiteral("\u25A6\u00D7"), {}},
        {rvActionTableProperties, "document-properties", QStringLiteral("\u25A4"), {}},
        {rvActionPrint, "document-print", QStringLiteral("Pr"), {}},
        {rvActionFind, "edit-find", QStringLiteral("\u2315"), {}},
        {rvActionReplace, "edit-find-replace", QStringLiteral("a\u2192b"), {}},
        {rvActionImport, "document-import", QStringLiteral("\u21E9"), {}},
        {rvActionExport, "document-export", QStringLiteral("\u21E7"), {}},
        {rvActionColor, "format-text-color", QStringLiteral("A"), styled(true, false, true)},
        {rvActionFontBackColor, "format-fill-color", QStringLiteral("ab"), {}},
        {rvActionParaColor, "format-fill-color", QStringLiteral("\u00B6"), {}},
    };
    for (const auto& icon : icons)
        icon.action->setIcon(editorIcon(icon.theme, icon.glyph, icon.font));
}

void NoteDetailsEditor::buildToolBar() {
    tbarEdit1 = new QToolBar;
    tbarEdit1->setObjectName(QStringLiteral("tbarEdit1"));
    tbarEdit1->setIconSize(QSize(16, 16));
    tbarEdit1->setMovable(false);
    tbarEdit1->addActions({rvActionCut, rvActionCopy, rvActionPaste, rvActionUndo, rvActionRedo});
    tbarEdit1->addSeparator();
    tbarEdit1->addAction(rvActionSelectAll);
    tbarEdit1->addSeparator();
    tbarEdit1->addWidget(cmbFont);
    tbarEdit1->addWidget(cmbFontSize);
    tbarEdit1->addSeparator();
    tbarEdit1->addActions({rvActionAlignLeft, rvActionAlignCenter, rvActionAlignRight,
                           rvActionAlignJustify, rvActionIndentInc, rvActionIndentDec});
    tbarEdit1->addSeparator();
    tbarEdit1->addActions({rvActionBold, rvActionItalic, rvActionUnderline, rvActionStrikeOut});
    tbarEdit1->addSeparator();
    tbarEdit1->addActions({rvActionNumbering, rvActionBullets});
    tbarEdit1->addSeparator();
    tbarEdit1->addActions(
        {rvActionInsertSymbol, rvActionInsertTable, rvActionTableDelete, rvActionTableProperties});
    tableEditMenu = new QMenu(this);
    tableEditMenu->setObjectName(QStringLiteral("tableEditMenu"));
    tableEditMenu->addActions(
        {rvActionTableInsertColRight, rvActionTableInsertColLeft, rvActionTableDeleteCols});
    tableEditMenu->addSeparator();
    tableEditMenu->addActions(
        {rvActionTableInsertRowAbove, rvActionTableInsertRowBelow, rvActionTableDeleteRows});
    tableEditMenu->addSeparator();
    tableEditMenu->addActions({rvActionTableSplitCells, rvActionTableMergeCells});
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("tbtnTableEdit"));
    edit->setText(QStringLiteral("Edit"));
    edit->setToolTip(QStringLiteral("Edit Table"));
    edit->setMenu(tableEditMenu);
    edit->setPopupMode(QToolButton::InstantPopup);
    edit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbarEdit1->addWidget(edit);
    tbarEdit1->addSeparator();
    tbarEdit1->addAction(rvActionPrint);
    tbarEdit1->addSeparator();
    tbarEdit1->addActions({rvActionFind, rvActionReplace});
    tbarEdit1->addSeparator();
    tbarEdit1->addActions({Ruler, rvActionImport, rvActionExport});
    tbarEdit1->addSeparator();
    tbarEdit1->addActions({rvActionColor, rvActionFontBackColor, rvActionParaColor});
    for (QWidget* entry : tbarEdit1->findChildren<QWidget*>())
        entry->installEventFilter(this);
    // The ruler's button shows its caption: it has no picture of its own.
    if (auto* rulerButton = qobject_cast<QToolButton*>(tbarEdit1->widgetForAction(Ruler)))
        rulerButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// Set-up -----------------------------------------------------------------------------------

// The page: 80 pixels free at the right, text wrapped to the editor's width, and at the left
// just room for the ruler's indent markers.
void NoteDetailsEditor::setDocumentLayout() {
    QTextFrame* page = rve->document()->rootFrame();
    QTextFrameFormat format = page->frameFormat();
    format.setLeftMargin(leftMargin);
    format.setRightMargin(rightMargin);
    page->setFrameFormat(format);
}

void NoteDetailsEditor::loadRtf(const QString& rtf) {
    RtfReader::read(rtf, rve->document());
    setDocumentLayout();
    rve->moveCursor(QTextCursor::Start);
    rve->document()->clearUndoRedoStacks();
    rve->document()->setModified(false);
    RVRuler->update();
    rveCurTextStyleChanged();
}

QString NoteDetailsEditor::rtf() const {
    return RtfWriter::write(*rve->document());
}

void NoteDetailsEditor::setDefaultFont(const QString& family, int pointSize) {
    defaultFont_ = family;
    defaultFontSize_ = pointSize;
    QFont font = rve->document()->defaultFont();
    if (!family.isEmpty())
        font.setFamilies({family});
    if (pointSize > 0)
        font.setPointSize(pointSize);
    rve->document()->setDefaultFont(font);
    rveCurTextStyleChanged(); // an empty Note shows this font, one with text its own
}

void NoteDetailsEditor::setReadOnly(bool readOnly) {
    rve->setReadOnly(readOnly);
    updateCommands();
}

void NoteDetailsEditor::setHintsShown(bool shown) {
    hintsShown_ = shown;
    rve->setToolTip(shown ? QStringLiteral("Enter the Note detail") : QString());
    RVRuler->setHintsShown(shown);
}

void NoteDetailsEditor::showFontSize(const QString& text) {
    shownFontSize_ = text;
    cmbFontSize->setEditText(text);
}

bool NoteDetailsEditor::canChange() const {
    return !rve->isReadOnly();
}

// The commands that change the text are offered while the text may be changed; the table
// commands while the caret is in a table.
void NoteDetailsEditor::updateCommands() {
    const bool changeable = canChange();
    const QTextCursor cursor = rve->textCursor();
    const bool inTable = currentTable() != nullptr;
    for (QAction* action :
         {rvActionPaste,        rvActionAlignLeft,    rvActionAlignCenter,   rvActionAlignRight,
          rvActionAlignJustify, rvActionIndentInc,    rvActionIndentDec,     rvActionBold,
          rvActionItalic,       rvActionUnderline,    rvActionStrikeOut,     rvActionNumbering,
          rvActionBullets,      rvActionInsertSymbol, rvActionInsertTable,   rvActionReplace,
          rvActionImport,       rvActionColor,        rvActionFontBackColor, rvActionParaColor})
        action->setEnabled(changeable);
    rvActionCut->setEnabled(changeable && cursor.hasSelection());
    rvActionCopy->setEnabled(cursor.hasSelection());
    rvActionUndo->setEnabled(changeable && rve->document()->isUndoAvailable());
    rvActionRedo->setEnabled(changeable && rve->document()->isRedoAvailable());
    for (QAction* action :
         {rvActionTableDelete, rvActionTableProperties, rvActionTableInsertColRight,
          rvActionTableInsertColLeft, rvActionTableDeleteCols, rvActionTableInsertRowAbove,
          rvActionTableInsertRowBelow, rvActionTableDeleteRows, rvActionTableSplitCells,
          rvActionTableMergeCells})
        action->setEnabled(changeable && inTable);

    const QTextCharFormat format = rve->currentCharFormat();
    const QFont font = format.font().resolve(rve->document()->defaultFont());
    rvActionBold->setChecked(font.bold());
    rvActionItalic->setChecked(font.italic());
    rvActionUnderline->setChecked(font.underline());
    rvActionStrikeOut->setChecked(font.strikeOut());
    const Qt::Alignment alignment = rve->alignment();
    rvActionAlignLeft->setChecked(
        !(alignment & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    rvActionAlignCenter->setChecked(alignment & Qt::AlignHCenter);
    rvActionAlignRight->setChecked(alignment & Qt::AlignRight);
    rvActionAlignJustify->setChecked(alignment & Qt::AlignJustify);
    const QTextList* list = cursor.currentList();
    // Numbering styles are decimal and below; bullets above.
    const bool numbered = list && list->format().style() <= QTextListFormat::ListDecimal;
    rvActionNumbering->setChecked(numbered);
    rvActionBullets->setChecked(list && !numbered);
}

// Font boxes -------------------------------------------------------------------------------

void NoteDetailsEditor::cmbFontClick() {
    if (UpdatingFontBoxes || cmbFont->currentIndex() < 0)
        return;
    defaultFont_ = cmbFont->currentText();
    Q_EMIT defaultFontChosen(defaultFont_);
    applyStyleConversion(ConvertFontName);
}

// A size that is not a usable number gives the usual size.
void NoteDetailsEditor::cmbFontSizeClick() {
    const QString text = cmbFontSize->currentText().trimmed();
    if (text.isEmpty() || UpdatingFontBoxes || leavingFontSizeBox_)
        return;
    bool isNumber = false;
    const int size = text.toInt(&isNumber);
    defaultFontSize_ = isNumber && size >= 1 && size <= maxPointSize ? size : sizeWhenNotANumber;
    showFontSize(QString::number(defaultFontSize_));
    Q_EMIT defaultFontSizeChosen(defaultFontSize_);
    applyStyleConversion(ConvertFontSize);
}

// Leaving the box applies a size that was typed into it; one only looked at changes nothing.
void NoteDetailsEditor::cmbFontSizeExit() {
    if (cmbFontSize->currentText() != shownFontSize_)
        cmbFontSizeClick();
}

void NoteDetailsEditor::cmbFontSizeKeyPress() {
    cmbFontSizeClick();
    rve->setFocus();
}

bool NoteDetailsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return !hintsShown_; // the tool bar's hints follow the window's hint setting
    if (watched != cmbFontSize && watched != cmbFontSize->lineEdit())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmbFontSizeKeyPress();
            return true; // Enter is consumed
        }
    } else if (event->type() == QEvent::FocusOut && watched == cmbFontSize) {
        // The box reports a list entry matching the text as chosen when it is left; leaving
        // has a rule of its own.
        {
            const QScopedValueRollback leaving(leavingFontSizeBox_, true);
            watched->event(event);
        }
        cmbFontSizeExit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NoteDetailsEditor::rveCurTextStyleChanged() {
    const QScopedValueRollback guard(UpdatingFontBoxes, true);
    const QFont font = rve->currentCharFormat().font().resolve(rve->document()->defaultFont());
    cmbFont->showFamily(fontFamilyOf(font));
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    showFontSize(QString::number(std::round(points * 2) / 2));
    updateCommands();
}

// Style conversion -------------------------------------------------------------------------

QTextCharFormat NoteDetailsEditor::rveStyleConversion(const QTextCharFormat& style,
                                                      int conversion) const {
    QTextCharFormat converted = style;
    if (conversion == ConvertFontName)
        converted.setFontFamilies(QStringList{defaultFont_});
    else if (conversion == ConvertFontSize)
        converted.setFontPointSize(defaultFontSize_);
    return converted;
}

// Every piece of the selection keeps its own format but for the converted property. The
// document keeps one copy of equal formats, so converting to a format that some text already
// has reuses it.
void NoteDetailsEditor::applyStyleConversion(int conversion) {
    if (!canChange())
        return;
    QTextCursor selection = rve->textCursor();
    if (!selection.hasSelection()) {
        rve->setCurrentCharFormat(rveStyleConversion(rve->currentCharFormat(), conversion));
        return;
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QTextDocument* document = rve->document();
    selection.beginEditBlock();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            QTextCursor piece(document);
            piece.setPosition(from);
            piece.setPosition(to, QTextCursor::KeepAnchor);
            piece.setCharFormat(rveStyleConversion(fragment.charFormat(), conversion));
        }
    }
    selection.endEditBlock();
    rveCurTextStyleChanged();
}

// Paragraphs and characters ----------------------------------------------------------------

void NoteDetailsEditor::mergeCharFormat(const QTextCharFormat& format) {
    if (canChange())
        rve->mergeCurrentCharFormat(format);
}

void NoteDetailsEditor::mergeBlockFormat(const QTextBlockFormat& format) {
    if (canChange())
        rve->textCursor().mergeBlockFormat(format);
    updateCommands();
}

void NoteDetailsEditor::alignExecute(Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    mergeBlockFormat(format);
}

void NoteDetailsEditor::indentExecute(int steps) {
    if (!canChange())
        return;
    QTextCursor cursor = rve->textCursor();
    QTextDocument* document = rve->document();
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(std::max(0.0, format.leftMargin() + steps * indentStep));
        QTextCursor(block).setBlockFormat(format);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    RVRuler->update();
}

// The list command of the kind the paragraphs are in takes them out of it; otherwise they
// become a list of that kind.
void NoteDetailsEditor::listExecute(int style) {
    if (!canChange())
        return;
    QTextCursor cursor = rve->textCursor();
    const QTextList* list = cursor.currentList();
    const auto kind = QTextListFormat::Style(style);
    cursor.beginEditBlock();
    if (list && list->format().style() == kind) {
        for (QTextBlock block = rve->document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next()) {
            if (QTextList* own = block.textList())
                own->remove(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            QTextCursor(block).setBlockFormat(format);
        }
    } else {
        QTextListFormat format;
        format.setStyle(kind);
        format.setIndent(1);
        cursor.createList(format);
    }
    cursor.endEditBlock();
    updateCommands();
}

// Windows ----------------------------------------------------------------------------------

void NoteDetailsEditor::symbolExecute() {
    if (!canChange())
        return;
    NoteSymbolWindow window(rve->currentFont(), this);
    if (Interaction::current().runModal(window) != QDialog::Accepted || window.symbol().isEmpty())
        return;
    rve->textCursor().insertText(window.symbol());
}

void NoteDetailsEditor::findExecute() {
    NoteFindWindow window(rve, false, this);
    Interaction::current().runModal(window);
}

void NoteDetailsEditor::replaceExecute() {
    if (!canChange())
        return;
    NoteFindWindow window(rve, true, this);
    Interaction::current().runModal(window);
}

QColor NoteDetailsEditor::chooseColor(const QColor& initial) {
    QColorDialog window(initial.isValid() ? initial : QColor(Qt::black), this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return {};
    return window.currentColor();
}

void NoteDetailsEditor::textColorExecute() {
    if (!canChange())
        return;
    const QColor color = chooseColor(rve->textColor());
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    mergeCharFormat(format);
}

void NoteDetailsEditor::textBackColorExecute() {
    if (!canChange())
        return;
    const QColor color = chooseColor(rve->textBackgroundColor());
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setBackground(color);
    mergeCharFormat(format);
}

void NoteDetailsEditor::paragraphColorExecute() {
    if (!canChange())
        return;
    const QColor color = chooseColor(rve->textCursor().blockFormat().background().color());
    if (!color.isValid())
        return;
    QTextBlockFormat format;
    format.setBackground(color);
    mergeBlockFormat(format);
}

// Tables -----------------------------------------------------------------------------------

QTextTable* NoteDetailsEditor::currentTable() const {
    return rve->textCursor().currentTable();
}

void NoteDetailsEditor::insertTableExecute() {
    if (!canChange())
        return;
    NoteNumbersWindow window(QStringLiteral("Insert Table"),
                             {{"seColumns", QStringLiteral("Number of &columns:"), 1, 63, 2},
                              {"seRows", QStringLiteral("Number of &rows:"), 1, 1000, 2}},
                             this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return;
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor cursor = rve->textCursor();
    cursor.insertTable(window.value(1), window.value(0), format);
    rve->setTextCursor(cursor); // in the first cell
    updateCommands();
}

void NoteDetailsEditor::deleteTableExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    table->removeRows(0, table->rows());
    updateCommands();
}

// Border, padding and spacing in pixels; the width as a share of the page, in equal columns.
void NoteDetailsEditor::tablePropertiesExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    QTextTableFormat format = table->format();
    const int width = format.width().type() == QTextLength::PercentageLength
                          ? int(format.width().rawValue())
                          : 100;
    NoteNumbersWindow window(
        QStringLiteral("Table Properties"),
        {{"seBorder", QStringLiteral("&Border width:"), 0, 5, int(format.border())},
         {"seCellPadding", QStringLiteral("Cell &padding:"), 0, 50, int(format.cellPadding())},
         {"seCellSpacing", QStringLiteral("Cell &spacing:"), 0, 50, int(format.cellSpacing())},
         {"seWidth", QStringLiteral("&Width (% of the page):"), 10, 100, width}},
        this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return;
    format.setBorder(window.value(0));
    format.setCellPadding(window.value(1));
    format.setCellSpacing(window.value(2));
    format.setWidth(QTextLength(QTextLength::PercentageLength, window.value(3)));
    const double columnShare = double(window.value(3)) / table->columns();
    format.setColumnWidthConstraints(QList<QTextLength>(
        table->columns(), QTextLength(QTextLength::PercentageLength, columnShare)));
    table->setFormat(format);
}

void NoteDetailsEditor::insertColumnExecute(bool right) {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    const QTextTableCell cell = table->cellAt(rve->textCursor());
    table->insertColumns(right ? cell.column() + cell.columnSpan() : cell.column(), 1);
}

void NoteDetailsEditor::insertRowExecute(bool below) {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    const QTextTableCell cell = table->cellAt(rve->textCursor());
    table->insertRows(below ? cell.row() + cell.rowSpan() : cell.row(), 1);
}

void NoteDetailsEditor::deleteColumnsExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    const CellSpan cells = selectedCells(rve->textCursor(), table);
    table->removeColumns(cells.firstColumn, cells.columns);
    updateCommands();
}

void NoteDetailsEditor::deleteRowsExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    const CellSpan cells = selectedCells(rve->textCursor(), table);
    table->removeRows(cells.firstRow, cells.rows);
    updateCommands();
}

void NoteDetailsEditor::mergeCellsExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table || !rve->textCursor().hasComplexSelection())
        return;
    table->mergeCells(rve->textCursor());
}

// A merged cell is split back into its cells. A single cell is split into the columns and
// rows asked for: the table gains them, and the other cells of the table span them so that
// they keep their place.
void NoteDetailsEditor::splitCellsExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    const QTextTableCell cell = table->cellAt(rve->textCursor());
    if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
        table->splitCell(cell.row(), cell.column(), 1, 1);
        return;
    }
    NoteNumbersWindow window(QStringLiteral("Split Cells"),
                             {{"seColumns", QStringLiteral("Number of &columns:"), 1, 20, 2},
                              {"seRows", QStringLiteral("Number of &rows:"), 1, 20, 1}},
                             this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return;
    const int columns = window.value(0);
    const int rows = window.value(1);
    const int row = cell.row();
    const int column = cell.column();
    QTextCursor edit = rve->textCursor();
    edit.beginEditBlock();
    if (columns > 1) {
        table->insertColumns(column + 1, columns - 1);
        for (int other = 0; other < table->rows(); ++other) {
            if (other != row && table->cellAt(other, column).row() == other)
                table->mergeCells(other, column, 1, columns);
        }
    }
    if (rows > 1) {
        table->insertRows(row + 1, rows - 1);
        for (int other = 0; other < table->columns(); ++other) {
            if ((other < column || other >= column + columns) &&
                table->cellAt(row, other).column() == other)
                table->mergeCells(row, other, rows, 1);
        }
    }
    edit.endEditBlock();
}

// Printing, import and export ----------------------------------------------------------------

void NoteDetailsEditor::printExecute() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog window(&printer, this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return;
    rve->print(&printer);
}

void NoteDetailsEditor::RulerExecute() {
    RVRuler->setVisible(!RVRuler->isVisibleTo(this));
    Ruler->setChecked(RVRuler->isVisibleTo(this));
}

void NoteDetailsEditor::insertDocument(const QTextDocument& document) {
    rve->textCursor().insertFragment(QTextDocumentFragment(&document));
}

// An RTF file is read with its formatting, any other file as text (UTF-8, else Latin-1).
void NoteDetailsEditor::importExecute() {
    if (!canChange())
        return;
    const QString path = Interaction::current().openFileName(
        {QStringLiteral("Import"),
         {},
         QStringLiteral("RTF Files (*.rtf);;Text Files (*.txt);;All Files (*)"),
         QStringLiteral("rtf")});
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.size() > maxImportBytes) {
        ShowNotice(NoticeKind::Error, QStringLiteral("Import"),
                   QStringLiteral("The file \"%1\" is too large to import (more than %2 MB).")
                       .arg(QDir::toNativeSeparators(path),
                            QString::number(maxImportBytes / (1024 * 1024))));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ShowNotice(NoticeKind::Error, QStringLiteral("Import"),
                   QStringLiteral("The file \"%1\" could not be read: %2.\r\nCheck the name and "
                                  "that the file may be read.")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    const QByteArray data = file.readAll();
    QTextDocument imported;
    if (data.trimmed().startsWith("{\\rtf")) {
        RtfReader::read(QString::fromLatin1(data), &imported);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(data);
        if (utf8.hasError())
            text = QString::fromLatin1(data);
        QTextCursor(&imported).insertText(text);
    }
    insertDocument(imported);
}

// A name ending in .txt is written as plain text, any other as RTF. The file is replaced
// only once it is written whole.
void NoteDetailsEditor::exportExecute() {
    const QString path = Interaction::current().saveFileName(
        {QStringLiteral("Export"), QDir::home().filePath(QStringLiteral("pelmar.rtf")),
         QStringLiteral("RTF Files (*.rtf);;Text Files (*.txt)"), QStringLiteral("rtf")});
    if (path.isEmpty())
        return;
    const bool plain =
        QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
    const QByteArray data = plain ? rve->toPlainText().toUtf8() : rtf().toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        ShowNotice(NoticeKind::Error, QStringLiteral("Export"),
                   QStringLiteral("The text could not be written to \"%1\": %2.\r\nChoose a "
                                  "folder where files may be written.")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}
