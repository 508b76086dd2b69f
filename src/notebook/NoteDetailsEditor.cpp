/*
 * Provides the Note text page: a rich-text editor under a ruler and a tool bar whose commands
 * format characters, paragraphs, lists and tables, and open the symbol, find, table, colour,
 * print, import and export windows. Text enters through loadRtf and leaves through rtf, both as
 * RTF. updateCommands keeps the enabled and checked state of the commands in step with the
 * read-only setting, the selection, the caret's format and whether the caret is in a table; it
 * runs after caret moves and after commands. The font boxes show the caret's font, and a name or
 * size chosen in them becomes the default, is announced by a signal and is applied to the
 * selection or to the typing format. UpdatingFontBoxes marks the boxes' own refreshes so they are
 * not taken for choices.
 */
#include "NoteDetailsEditor.h"

#include "NoteFindWindow.h"
#include "NoteNumbersWindow.h"
#include "NoteRuler.h"
#include "NoteSymbolWindow.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TextCommands.h"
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

constexpr int leftMargin = 6;
constexpr int rightMargin = 80; // pixels kept free at the right of the text
// Files larger than 64 MB are refused by importExecute before they are read.
constexpr qint64 maxImportBytes = 64 * 1024 * 1024;
constexpr int maxPointSize = 1638; // as word processors allow
// Used whenever the typed size is not a whole number from 1 to maxPointSize.
constexpr int sizeWhenNotANumber = 10;

QString fontFamilyOf(const QFont& font) {
    // Takes the first entry of families(), falling back to family() when that list is empty.
    return font.families().value(0, font.family());
}

} // namespace

// NoteDetailsEditor --------------------------------------------------------------------------

NoteDetailsEditor::NoteDetailsEditor(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tsNoteDetails"));
    rve = new NoteTextEdit;
    RVRuler = new NoteRuler(rve);
    // The font boxes and actions must exist before buildToolBar places them, and the connections
    // below need the undo, redo and copy actions that buildActions creates.
    buildFontBoxes();
    buildActions();
    buildToolBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbarEdit1);
    layout->addWidget(RVRuler);
    // The stretch factor of 1 gives the editor all of the height the tool bar and ruler leave.
    layout->addWidget(rve, 1);

    // A read-only editor reports the caret's moves but not the format there: the font boxes
    // follow both.
    connect(rve, &QTextEdit::currentCharFormatChanged, this,
            &NoteDetailsEditor::rveCurTextStyleChanged);
    connect(rve, &QTextEdit::cursorPositionChanged, this,
            &NoteDetailsEditor::rveCurTextStyleChanged);
    // Selecting or deselecting text changes whether Cut and Copy are offered.
    connect(rve, &QTextEdit::selectionChanged, this, &NoteDetailsEditor::updateCommands);
    connect(rve, &QTextEdit::undoAvailable, rvActionUndo, &QAction::setEnabled);
    connect(rve, &QTextEdit::redoAvailable, rvActionRedo, &QAction::setEnabled);
    connect(rve, &QTextEdit::copyAvailable, rvActionCopy, &QAction::setEnabled);
    // The margins are set before the first updateCommands, so the page is laid out from the start.
    setDocumentLayout();
    updateCommands();
}

void NoteDetailsEditor::buildFontBoxes() {
    cmbFont = new FontNameBox;
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setMaxVisibleItems(12);
    cmbFont->setMinimumContentsLength(14);
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated is emitted only for a user's choice, not when showFamily changes the box from
    // code.
    connect(cmbFont, &QComboBox::activated, this, &NoteDetailsEditor::cmbFontClick);

    cmbFontSize = new QComboBox;
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    // Typed sizes never become list entries, so the list stays the fixed set below.
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setCompleter(nullptr); // a typed 1 stays 1, not 10
    for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                             "28", "36", "48", "72"})
        cmbFontSize->addItem(QString::fromLatin1(size));
    cmbFontSize->setMinimumContentsLength(3);
    cmbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(cmbFontSize, &QComboBox::activated, this, &NoteDetailsEditor::cmbFontSizeClick);
    // Both the box and its line edit are filtered: Enter arrives at the line edit and focus-out is
    // handled at the box.
    cmbFontSize->installEventFilter(this);
    cmbFontSize->lineEdit()->installEventFilter(this);
}

void NoteDetailsEditor::buildActions() {
    using Key = QKeySequence;
    // The editor's keys work wherever the focus is on this page; without a hint a command's
    // tool tip is Qt's, the caption without "&" and "...".
    const auto page = Qt::WidgetWithChildrenShortcut;
    // The action is taken by reference to its member pointer, because makeActions fills that
    // pointer only after specs is built; the handler reads it when triggered. Only the one
    // property apply sets is merged, so other formatting at the caret stays.
    const auto style = [this](QAction* const& action, void (*apply)(QTextCharFormat&, bool)) {
        return [this, &action, apply] {
            QTextCharFormat format;
            apply(format, action->isChecked());
            mergeCharFormat(format);
        };
    };
    // The change works on a copy of the caret's cursor and runs only when the text may be changed;
    // updateCommands runs either way, so a checkable command clicked on a read-only text gets its
    // checked state reset.
    const auto onText = [this](auto change) {
        return [this, change] {
            if (canChange())
                change(rve->textCursor());
            updateCommands();
        };
    };
    // Table commands additionally need the caret to be inside a table.
    const auto onTable = [this](auto change) {
        return [this, change] {
            if (canChange() && currentTable())
                change(rve->textCursor());
            updateCommands();
        };
    };
    const auto align = [onText](Qt::Alignment alignment) {
        return onText(
            [alignment](QTextCursor cursor) { TextCommands::setAlignment(cursor, alignment); });
    };
    // The ruler is repainted because its markers show the paragraph's indents.
    const auto indent = [this, onText](int steps) {
        return onText([this, steps](QTextCursor cursor) {
            TextCommands::indent(cursor, steps);
            RVRuler->update();
        });
    };
    const auto list = [onText](QTextListFormat::Style kind) {
        return onText([kind](QTextCursor cursor) { TextCommands::toggleList(cursor, kind); });
    };
    // table adapts a one-argument table change; tableSide fixes the side flag, for example
    // insertColumn with true for the right and insertRow with false for above.
    const auto table = [onTable](void (*change)(const QTextCursor&)) { return onTable(change); };
    const auto tableSide = [onTable](void (*change)(const QTextCursor&, bool), bool side) {
        return onTable([change, side](const QTextCursor& cursor) { change(cursor, side); });
    };

    const QKeySequence noKey;
    // The entries marked true are the toggling commands, whose checked state updateCommands or
    // RulerExecute set; the category names group the commands on the tool bar and in the table
    // menu.
    const ActionSpec specs[] = {
        {&rvActionCut, "rvActionCut", "Cut", "Cut the selected text", Key::Cut, "edit-cut",
         [this] { rve->cut(); }, "Clipboard", false, page},
        {&rvActionCopy, "rvActionCopy", "Copy", "Copy the selected text", Key::Copy, "edit-copy",
         [this] { rve->copy(); }, "Clipboard", false, page},
        {&rvActionPaste, "rvActionPaste", "Paste", "Paste from the clipboard", Key::Paste,
         "edit-paste", [this] { rve->paste(); }, "Clipboard", false, page},
        {&rvActionUndo, "rvActionUndo", "&Undo", "Undo the last action", Key(Qt::CTRL | Qt::Key_Z),
         "edit-undo", [this] { rve->undo(); }, "Clipboard", false, page},
        {&rvActionRedo, "rvActionRedo", "&Redo", "Redo the last action", Key(Qt::CTRL | Qt::Key_Y),
         "edit-redo", [this] { rve->redo(); }, "Clipboard", false, page},
        {&rvActionSelectAll, "rvActionSelectAll", "Select &All", "Select all text", Key::SelectAll,
         "edit-select-all", [this] { rve->selectAll(); }, "Select", false, page},

        {&rvActionAlignLeft, "rvActionAlignLeft", "Align &Left", "Left Align", noKey,
         "format-justify-left", align(Qt::AlignLeft), "Paragraph", true},
        {&rvActionAlignCenter, "rvActionAlignCenter", "Align &Center", "Centre Paragraph", noKey,
         "format-justify-center", align(Qt::AlignHCenter), "Paragraph", true},
        {&rvActionAlignRight, "rvActionAlignRight", "Align &Right", "Right Align", noKey,
         "format-justify-right", align(Qt::AlignRight), "Paragraph", true},
        {&rvActionAlignJustify, "rvActionAlignJustify", "&Justify", "Justify Paragraph", noKey,
         "format-justify-fill", align(Qt::AlignJustify), "Paragraph", true},
        {&rvActionIndentInc, "rvActionIndentInc", "&Increase Indent", "", noKey,
         "format-indent-more", indent(1), "Paragraph"},
        {&rvActionIndentDec, "rvActionIndentDec", "&Decrease Indent", "", noKey,
         "format-indent-less", indent(-1), "Paragraph"},

        {&rvActionBold, "rvActionBold", "&Bold", "", Key::Bold, "format-text-bold",
         style(rvActionBold, [](QTextCharFormat& f,
                                bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }),
         "Style", true, page},
        {&rvActionItalic, "rvActionItalic", "&Italic", "", Key::Italic, "format-text-italic",
         style(rvActionItalic, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); }), "Style",
         true, page},
        {&rvActionUnderline, "rvActionUnderline", "&Underline", "", Key::Underline,
         "format-text-underline",
         style(rvActionUnderline, [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); }),
         "Style", true, page},
        {&rvActionStrikeOut, "rvActionStrikeOut", "&Strike out", "Strike Out", noKey,
         "format-text-strikethrough",
         style(rvActionStrikeOut, [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); }),
         "Style", true},

        {&rvActionNumbering, "rvActionNumbering", "&Numbering", "", noKey, "format-list-ordered",
         list(QTextListFormat::ListDecimal), "List", true},
        {&rvActionBullets, "rvActionBullets", "&Bullets", "", noKey, "format-list-unordered",
         list(QTextListFormat::ListDisc), "List", true},

        {&rvActionInsertSymbol, "rvActionInsertSymbol", "&Symbol...",
         "Insert a symbol at the cursor position", noKey, "character-set",
         [this] { symbolExecute(); }, "Insert"},
        {&rvActionInsertTable, "rvActionInsertTable", "&Insert Table...", "Insert Table", noKey,
         "insert-table", [this] { insertTableExecute(); }, "Insert"},
        {&rvActionTableDelete, "rvActionTableDelete", "&Delete Table", "", noKey, "delete_table",
         table(TextCommands::deleteTable), "Insert"},
        {&rvActionTableProperties, "rvActionTableProperties", "Table &Properties...",
         "Table Options", noKey, "document-properties", [this] { tablePropertiesExecute(); },
         "Insert"},

        {&rvActionTableInsertColRight, "rvActionTableInsertColRight", "Insert Column &Right", "",
         noKey, "edit-table-insert-column-right", tableSide(TextCommands::insertColumn, true),
         "Table columns"},
        {&rvActionTableInsertColLeft, "rvActionTableInsertColLeft", "Insert Column &Left", "",
         noKey, "edit-table-insert-column-left", tableSide(TextCommands::insertColumn, false),
         "Table columns"},
        {&rvActionTableDeleteCols, "rvActionTableDeleteCols", "Delete &Columns", "", noKey,
         "edit-table-delete-column", table(TextCommands::deleteColumns), "Table columns"},
        {&rvActionTableInsertRowAbove, "rvActionTableInsertRowAbove", "Insert Row &Above", "",
         noKey, "edit-table-insert-row-above", tableSide(TextCommands::insertRow, false),
         "Table rows"},
        {&rvActionTableInsertRowBelow, "rvActionTableInsertRowBelow", "Insert Row &Below", "",
         noKey, "edit-table-insert-row-below", tableSide(TextCommands::insertRow, true),
         "Table rows"},
        {&rvActionTableDeleteRows, "rvActionTableDeleteRows", "Delete R&ows", "", noKey,
         "edit-table-delete-row", table(TextCommands::deleteRows), "Table rows"},
        {&rvActionTableSplitCells, "rvActionTableSplitCells", "&Split Cells...", "", noKey,
         "edit-table-cell-split", [this] { splitCellsExecute(); }, "Table cells"},
        {&rvActionTableMergeCells, "rvActionTableMergeCells", "&Merge Cells", "", noKey,
         "edit-table-cell-merge", table(TextCommands::mergeCells), "Table cells"},

        {&rvActionPrint, "rvActionPrint", "&Print...", "Quick Print ", Key::Print, "document-print",
         [this] { printExecute(); }, "Print", false, page},
        {&rvActionFind, "rvActionFind", "&Find...", "Find word in the text", Key::Find, "edit-find",
         [this] { findExecute(); }, "Find", false, page},
        {&rvActionReplace, "rvActionReplace", "&Replace...", "Replace word in the text",
         Key(Qt::CTRL | Qt::Key_H), "edit-find-replace", [this] { replaceExecute(); }, "Find",
         false, page},

        {&Ruler, "Ruler", "Ruler", "Hide/Display the ruler", noKey, "measure",
         [this] { RulerExecute(); }, "Document", true},
        {&rvActionImport, "rvActionImport", "Import",
         "Import an external file at the cursor position", noKey, "document-import",
         [this] { importExecute(); }, "Document"},
        {&rvActionExport, "rvActionExport", "&Export...", "Export the text to a file", noKey,
         "document-export", [this] { exportExecute(); }, "Document"},

        {&rvActionColor, "rvActionColor", "Text &Color...", "Text Colour", noKey,
         "format-text-color", [this] { textColorExecute(); }, "Colour"},
        {&rvActionFontBackColor, "rvActionFontBackColor", "Text Bac&kground Color...",
         "Text Background Color", noKey, "format-fill-color", [this] { textBackColorExecute(); },
         "Colour"},
        {&rvActionParaColor, "rvActionParaColor", "Paragraph &Background Color...",
         "Paragraph Background Color", noKey, "paper-color", [this] { paragraphColorExecute(); },
         "Colour"},
    };
    // Only from here on are the rvAction members and Ruler set.
    actions_ = makeActions(this, specs);
    // Ruler starts checked because the ruler is shown when the page is built.
    Ruler->setChecked(true);
}

void NoteDetailsEditor::buildToolBar() {
    tbarEdit1 = new QToolBar;
    tbarEdit1->setObjectName(QStringLiteral("tbarEdit1"));
    tbarEdit1->setIconSize(QSize(16, 16));
    tbarEdit1->setMovable(false);
    // Each category is added as a group and followed by a separator.
    const auto addGroups = [this](std::initializer_list<const char*> categories) {
        for (const char* category : categories) {
            tbarEdit1->addActions(actions_.category(category));
            tbarEdit1->addSeparator();
        }
    };
    addGroups({"Clipboard", "Select"});
    tbarEdit1->addWidget(cmbFont);
    tbarEdit1->addWidget(cmbFontSize);
    tbarEdit1->addSeparator();
    addGroups({"Paragraph", "Style", "List"});
    // No separator follows the Insert group, because the table Edit button belongs with it.
    tbarEdit1->addActions(actions_.category("Insert"));

    tableEditMenu = new QMenu(this);
    tableEditMenu->setObjectName(QStringLiteral("tableEditMenu"));
    for (const char* category : {"Table columns", "Table rows", "Table cells"}) {
        // A separator goes only between groups; the first category finds the menu still empty.
        if (!tableEditMenu->isEmpty())
            tableEditMenu->addSeparator();
        tableEditMenu->addActions(actions_.category(category));
    }
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("tbtnTableEdit"));
    edit->setText(QStringLiteral("Edit"));
    edit->setToolTip(QStringLiteral("Edit Table"));
    edit->setMenu(tableEditMenu);
    edit->setPopupMode(QToolButton::InstantPopup);
    edit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbarEdit1->addWidget(edit);
    tbarEdit1->addSeparator();
    addGroups({"Print", "Find", "Document"});
    tbarEdit1->addActions(actions_.category("Colour"));
    // Every child of the tool bar, the font boxes included, is filtered so that its tool tips
    // follow setHintsShown.
    for (QWidget* entry : tbarEdit1->findChildren<QWidget*>())
        entry->installEventFilter(this);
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
    // The margins are set again after reading, so the page keeps them whatever the read left on
    // the root frame.
    setDocumentLayout();
    rve->moveCursor(QTextCursor::Start);
    // Clearing the undo stack keeps the load itself from being undone, and clearing the modified
    // flag makes a just-loaded Note count as unchanged.
    rve->document()->clearUndoRedoStacks();
    rve->document()->setModified(false);
    RVRuler->update();
    // Brings the font boxes and commands in step with the caret now at the start.
    rveCurTextStyleChanged();
}

QString NoteDetailsEditor::rtf() const {
    return RtfWriter::write(*rve->document());
}

void NoteDetailsEditor::setDefaultFont(const QString& family, int pointSize) {
    defaultFont_ = family;
    defaultFontSize_ = pointSize;
    // An empty family or a size of zero or less leaves that part of the document's current default
    // font as it is.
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
    // Nearly every command depends on whether the text may be changed, so they are all re-checked.
    updateCommands();
}

void NoteDetailsEditor::setHintsShown(bool shown) {
    hintsShown_ = shown;
    rve->setToolTip(shown ? QStringLiteral("Enter the Note detail") : QString());
    RVRuler->setHintsShown(shown);
}

void NoteDetailsEditor::showFontSize(const QString& text) {
    // The shown text is remembered so that leaving the box can tell a typed size from one only
    // looked at.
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
    // Cut needs both a changeable text and a selection; Copy needs only a selection, so it works
    // on read-only text.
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
    // Resolving against the document's default font means that a caret in unformatted text shows
    // the default's bold, italic and other settings.
    const QFont font = format.font().resolve(rve->document()->defaultFont());
    rvActionBold->setChecked(font.bold());
    rvActionItalic->setChecked(font.italic());
    rvActionUnderline->setChecked(font.underline());
    rvActionStrikeOut->setChecked(font.strikeOut());
    const Qt::Alignment alignment = rve->alignment();
    // Align Left is checked whenever no other horizontal alignment is set, which includes text
    // with no explicit alignment.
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
    // A negative index means no font is selected in the box.
    if (UpdatingFontBoxes || cmbFont->currentIndex() < 0)
        return;
    defaultFont_ = cmbFont->currentText();
    // The chosen name becomes the default for later typing, and the signal lets the owner keep it.
    Q_EMIT defaultFontChosen(defaultFont_);
    applyStyleConversion(ConvertFontName);
}

// A size that is not a usable number gives the usual size.
void NoteDetailsEditor::cmbFontSizeClick() {
    const QString text = cmbFontSize->currentText().trimmed();
    // While the box is being left the choice it reports is ignored, because cmbFontSizeExit
    // decides for that case.
    if (text.isEmpty() || UpdatingFontBoxes || leavingFontSizeBox_)
        return;
    bool isNumber = false;
    const int size = text.toInt(&isNumber);
    // For example "12" gives 12, while "abc", "0", "12.5" or "2000" all give 10.
    defaultFontSize_ = isNumber && size >= 1 && size <= maxPointSize ? size : sizeWhenNotANumber;
    // The box shows the size actually used, so "abc" is replaced by "10"; showFontSize also
    // updates shownFontSize_, so leaving the box afterwards changes nothing.
    showFontSize(QString::number(defaultFontSize_));
    Q_EMIT defaultFontSizeChosen(defaultFontSize_);
    applyStyleConversion(ConvertFontSize);
}

// Leaving the box applies a size that was typed into it; one only looked at changes nothing.
void NoteDetailsEditor::cmbFontSizeExit() {
    // Compares against the last text shown, whether that came from the caret or from an earlier
    // choice.
    if (cmbFontSize->currentText() != shownFontSize_)
        cmbFontSizeClick();
}

void NoteDetailsEditor::cmbFontSizeKeyPress() {
    cmbFontSizeClick();
    // After Enter, typing continues in the text.
    rve->setFocus();
}

bool NoteDetailsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return !hintsShown_; // the tool bar's hints follow the window's hint setting
    // Objects other than the size box get only the tool-tip rule above.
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
            // The flag is set only while the box handles its own focus-out, and the rollback
            // clears it again even if that handling returns early.
            const QScopedValueRollback leaving(leavingFontSizeBox_, true);
            // The box handles its focus-out first; the event is then consumed so it is not
            // delivered a second time.
            watched->event(event);
        }
        cmbFontSizeExit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NoteDetailsEditor::rveCurTextStyleChanged() {
    // Keeps the refreshes below from being taken for font or size choices; the flag resets when
    // the method returns.
    const QScopedValueRollback guard(UpdatingFontBoxes, true);
    const QFont font = rve->currentCharFormat().font().resolve(rve->document()->defaultFont());
    cmbFont->showFamily(fontFamilyOf(font));
    // A font given in pixels has no point size, so it is converted at 0.75 points per pixel; 16
    // pixels show as 12.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // Rounds to the nearest half point: 10.3 shows as "10.5", 10.2 as "10".
    showFontSize(QString::number(std::round(points * 2) / 2));
    updateCommands();
}

// Style conversion -------------------------------------------------------------------------

QTextCharFormat NoteDetailsEditor::rveStyleConversion(const QTextCharFormat& style,
                                                      int conversion) const {
    QTextCharFormat converted = style;
    // Only the family or the size is replaced; every other property of the run is kept, and any
    // other conversion value returns the style unchanged.
    if (conversion == ConvertFontName)
        converted.setFontFamilies(QStringList{defaultFont_});
    else if (conversion == ConvertFontSize)
        converted.setFontPointSize(defaultFontSize_);
    return converted;
}

void NoteDetailsEditor::applyStyleConversion(int conversion) {
    if (!canChange())
        return;
    const QTextCursor selection = rve->textCursor();
    // Without a selection only the format for the next typed text changes.
    if (!selection.hasSelection()) {
        rve->setCurrentCharFormat(rveStyleConversion(rve->currentCharFormat(), conversion));
        return;
    }
    // Each formatted run in the selection is converted on its own, so runs keep their bold, colour
    // and other settings.
    TextCommands::convertCharFormats(selection, [this, conversion](const QTextCharFormat& style) {
        return rveStyleConversion(style, conversion);
    });
    // The boxes are refreshed from the text as it now stands.
    rveCurTextStyleChanged();
}

// Paragraphs and characters ----------------------------------------------------------------

void NoteDetailsEditor::mergeCharFormat(const QTextCharFormat& format) {
    if (canChange())
        rve->mergeCurrentCharFormat(format);
}

// Windows ----------------------------------------------------------------------------------

void NoteDetailsEditor::symbolExecute() {
    if (!canChange())
        return;
    NoteSymbolWindow window(rve->currentFont(), this);
    // A cancelled window or an empty symbol inserts nothing.
    if (Interaction::current().runModal(window) != QDialog::Accepted || window.symbol().isEmpty())
        return;
    rve->textCursor().insertText(window.symbol());
}

void NoteDetailsEditor::findExecute() {
    // Finding is allowed in read-only text; replacing only when the text may be changed.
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
    // A colour that is not set, as from unformatted text, starts the dialog at black.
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
    // Starts from the background of the caret's paragraph.
    const QColor color = chooseColor(rve->textCursor().blockFormat().background().color());
    if (color.isValid())
        TextCommands::setParagraphBackground(rve->textCursor(), color);
}

// Tables -----------------------------------------------------------------------------------

QTextTable* NoteDetailsEditor::currentTable() const {
    return rve->textCursor().currentTable();
}

void NoteDetailsEditor::insertTableExecute() {
    if (!canChange())
        return;
    // Columns range from 1 to 63 and rows from 1 to 1000, both starting at 2; value(0) is the
    // columns and value(1) the rows, in the order the fields are listed.
    NoteNumbersWindow window(QStringLiteral("Insert Table"),
                             {{"seColumns", QStringLiteral("Number of &columns:"), 1, 63, 2},
                              {"seRows", QStringLiteral("Number of &rows:"), 1, 1000, 2}},
                             this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return;
    QTextCursor cursor = rve->textCursor();
    TextCommands::insertTable(cursor, window.value(1), window.value(0));
    rve->setTextCursor(cursor); // in the first cell
    updateCommands();
}

void NoteDetailsEditor::tablePropertiesExecute() {
    QTextTable* table = currentTable();
    if (!canChange() || !table)
        return;
    // The table's current layout fills in the window's starting values.
    const TextCommands::TableLayout layout = TextCommands::tableLayout(*table);
    NoteNumbersWindow window(
        QStringLiteral("Table Properties"),
        {{"seBorder", QStringLiteral("&Border width:"), 0, 5, layout.border},
         {"seCellPadding", QStringLiteral("Cell &padding:"), 0, 50, layout.cellPadding},
         {"seCellSpacing", QStringLiteral("Cell &spacing:"), 0, 50, layout.cellSpacing},
         {"seWidth", QStringLiteral("&Width (% of the page):"), 10, 100, layout.widthPercent}},
        this);
    if (Interaction::current().runModal(window) != QDialog::Accepted)
        return;
    // The values go back in field order: border, padding, spacing and width.
    TextCommands::setTableLayout(
        *table, {window.value(0), window.value(1), window.value(2), window.value(3)});
}

// A merged cell is split back at once; a single cell is split into the columns and rows
// asked for.
void NoteDetailsEditor::splitCellsExecute() {
    if (!canChange() || !currentTable() || TextCommands::splitMergedCell(rve->textCursor()))
        return;
    // A single cell is split into 1 to 20 columns and rows, starting at 2 columns and 1 row.
    NoteNumbersWindow window(QStringLiteral("Split Cells"),
                             {{"seColumns", QStringLiteral("Number of &columns:"), 1, 20, 2},
                              {"seRows", QStringLiteral("Number of &rows:"), 1, 20, 1}},
                             this);
    if (Interaction::current().runModal(window) == QDialog::Accepted)
        TextCommands::splitCell(rve->textCursor(), window.value(0), window.value(1));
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
    // isVisibleTo(this) gives the ruler's own setting even while the page itself is hidden, so the
    // toggle still works then.
    RVRuler->setVisible(!RVRuler->isVisibleTo(this));
    // The check mark follows the ruler's actual state rather than the click.
    Ruler->setChecked(RVRuler->isVisibleTo(this));
}

void NoteDetailsEditor::insertDocument(const QTextDocument& document) {
    rve->textCursor().insertFragment(QTextDocumentFragment(&document));
}

// An RTF file is read with its formatting, any other file as text (UTF-8, else Latin-1).
void NoteDetailsEditor::importExecute() {
    if (!canChange())
        return;
    // An empty path means the user cancelled the dialog.
    const QString path = Interaction::current().openFileName(
        {QStringLiteral("Import"),
         {},
         QStringLiteral("RTF Files (*.rtf);;Text Files (*.txt);;All Files (*)"),
         QStringLiteral("rtf")});
    if (path.isEmpty())
        return;
    QFile file(path);
    // The size is checked before the file is opened, so an oversized file is never read.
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
    // The content decides the format, not the extension: a .txt file beginning with "{\rtf" after
    // whitespace is read as RTF.
    if (data.trimmed().startsWith("{\\rtf")) {
        // RTF is handed over one character per byte.
        RtfReader::read(QString::fromLatin1(data), &imported);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(data);
        // If any byte sequence is not valid UTF-8, the whole file is read again as Latin-1, which
        // accepts every byte.
        if (utf8.hasError())
            text = QString::fromLatin1(data);
        QTextCursor(&imported).insertText(text);
    }
    // The imported text goes in at the caret with its formatting.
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
    // The comparison ignores case, so "NOTE.TXT" is also written as plain text.
    const bool plain =
        QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
    // Plain text is written as UTF-8 with footnotes included; RTF is written as Latin-1 bytes.
    const QByteArray data = plain ? rtfToTextWithFootnotes(rtf()).toUtf8() : rtf().toLatin1();
    QSaveFile file(path);
    // A short write or a failed commit counts as a failure, and QSaveFile then leaves any existing
    // file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        ShowNotice(NoticeKind::Error, QStringLiteral("Export"),
                   QStringLiteral("The text could not be written to \"%1\": %2.\r\nChoose a "
                                  "folder where files may be written.")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}
