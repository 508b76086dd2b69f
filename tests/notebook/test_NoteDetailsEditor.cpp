/*
 * Drives NoteDetailsEditor inside a real Notebook window built by NotebookWindowFixture. Each test
 * opens a Note with editNote, works the editor's boxes, actions, ruler and modal windows as a user
 * would, then checks the QTextDocument, the RTF saved in pelmar, and the shared settings in state.
 * Modal windows are answered by scripts queued with ui.answer before the action that opens them;
 * each script is used by the next modal window in turn. Text is located with fragmentOf or moveTo,
 * so every looked-up string must occur in the sample RTF.
 */
#include "NotebookWindowFixture.h"
#include "notebook/NoteDetailsEditor.h"
#include "notebook/NoteFindWindow.h"
#include "notebook/NoteNumbersWindow.h"
#include "notebook/NotePage.h"
#include "notebook/NoteRuler.h"
#include "notebook/NoteSymbolWindow.h"
#include "richtext/RtfReader.h"
#include "support/DocumentDump.h"
#include "widgets/FontNameBox.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>

namespace {

using State = Dataset::State;

// Three runs with distinct formats; RTF \fs counts half-points, so the runs are 10, 16 and 12
// points. The third names a font that is not installed, to show the name is kept as written.
const QString twoFonts = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}{\\f2 No Such Font;}}"
    "\\pard\\f0\\fs20 Plain words \\f1\\fs32 Serif words \\f2\\fs24 Missing\\par}");

// The fragment of the document that holds `text`.
QTextFragment fragmentOf(const QTextDocument& document, const QString& text) {
    // Walks every block and fragment in document order and returns the first fragment containing
    // the text. A string that crosses a format boundary lies in no single fragment and is not
    // found.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment();
        }
    }
    // No match gives a default-constructed, invalid fragment.
    return {};
}

// Selects the first occurrence of `text`, or puts the caret at its start when `select` is
// false.
void moveTo(QTextEdit* editor, const QString& text, bool select = true) {
    // QTextDocument::find searches from the document start, so this is always the first
    // occurrence.
    QTextCursor found = editor->document()->find(text);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    // Collapses the selection to its start so only the caret is placed.
    if (!select)
        found.setPosition(found.selectionStart());
    editor->setTextCursor(found);
}

// Applies a family as the user does, by picking it in the box and then calling the editor's
// handler.
void chooseFont(NoteDetailsEditor& editor, const QString& family) {
    const int index = editor.cmbFont->findText(family);
    // The family must be in the box's list, so these tests need the DejaVu fonts installed.
    ASSERT_GE(index, 0) << family.toStdString();
    editor.cmbFont->setCurrentIndex(index);
    editor.cmbFontClick();
}

// Types a size into the size box and presses Enter, as the user does.
void typeSize(NoteDetailsEditor& editor, const QString& size) {
    // Selecting the shown size first makes the typed text replace it rather than append to it.
    editor.cmbFontSize->lineEdit()->selectAll();
    QTest::keyClicks(editor.cmbFontSize, size);
    QTest::keyClick(editor.cmbFontSize, Qt::Key_Return);
}

// Answers the next modal window that asks for numbers with these values.
ScriptedInteraction::ModalScript numbers(std::vector<int> values) {
    // The values are captured by copy so the script stays valid after the caller's vector is gone;
    // value i goes to editor i of the window.
    return [values](QDialog& window) {
        auto& asked = dynamic_cast<NoteNumbersWindow&>(window);
        for (std::size_t i = 0; i < values.size(); ++i)
            asked.editor(int(i))->setValue(values[i]);
        // The returned code stands in for the dialog's exec() result.
        return int(QDialog::Accepted);
    };
}

// Answers the next colour window with this colour and accepts it.
ScriptedInteraction::ModalScript color(const QColor& chosen) {
    return [chosen](QDialog& window) {
        dynamic_cast<QColorDialog&>(window).setCurrentColor(chosen);
        return int(QDialog::Accepted);
    };
}

// Adds helpers that open a Note for editing and read back what was saved.
class NoteDetailsEditorTest : public NotebookWindowTest {
protected:
    // The window on a Notebook with one Note of these details, shown and being edited.
    NoteDetailsEditor& editNote(const QString& details) {
        // Setting LastNoteItem makes the window open on this Note.
        const qint64 nbid = addNotebook(QStringLiteral("Hale"));
        state.LastNoteItem =
            addNote(nbid, {.subject = QStringLiteral("Parish register"), .details = details});
        TfmNotebook& w = show(nbid);
        w.show();
        w.activateWindow();
        // Keyboard and focus tests need an active window, so this waits for activation before
        // editing starts.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.NoteEditExecute();
        // The reference points into the window the fixture owns and is dangling once window is
        // reset.
        return *w.notePage()->detailsEditor;
    }

    QString savedDetails() {
        // There is no WHERE clause, so this relies on the table holding a single Note.
        return scalar(QStringLiteral("SELECT DETAILS FROM pelmar")).toString();
    }
};

} // namespace

// Fonts ------------------------------------------------------------------------------------------

TEST_F(NoteDetailsEditorTest, ChoosingTheSameFontTwiceReusesTheTextFormat) {
    // "Plain" is selected and set to Serif; the number of formats and the format index it gets are
    // recorded for comparison.
    NoteDetailsEditor& editor = editNote(twoFonts);
    QTextDocument& document = *editor.rve->document();
    moveTo(editor.rve, QStringLiteral("Plain"));
    chooseFont(editor, QStringLiteral("DejaVu Serif"));
    const int formats = int(document.allFormats().size());
    const int chosen = fragmentOf(document, QStringLiteral("Plain")).charFormatIndex();

    // Choosing the same font again must find the existing format, adding none.
    chooseFont(editor, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(document.allFormats().size(), formats);
    EXPECT_EQ(fragmentOf(document, QStringLiteral("Plain")).charFormatIndex(), chosen);
    // Text of the same format before takes the same format after.
    moveTo(editor.rve, QStringLiteral("words"));
    chooseFont(editor, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(document.allFormats().size(), formats);
    EXPECT_EQ(fragmentOf(document, QStringLiteral("words")).charFormatIndex(), chosen);
    // Choosing a font also stores it as the default font in the shared settings.
    EXPECT_EQ(state.SystemSettings.DefaultFont, QStringLiteral("DejaVu Serif"));
    // Only the font changed: the size stays.
    EXPECT_EQ(fragmentOf(document, QStringLiteral("Plain")).charFormat().fontPointSize(), 10);
}

// Cases run in turn on the same first run; "large", "0" and "99999" all fall back to 10.
TEST_F(NoteDetailsEditorTest, ATypedSizeIsAppliedOnEnterOrLeavingAndNonsenseGivesTen) {
    const struct {
        const char* typed;
        int size;
    } cases[] = {{"14", 14}, {"9", 9}, {"large", 10}, {"0", 10}, {"99999", 10}};
    NoteDetailsEditor& editor = editNote(twoFonts);
    for (const auto& c : cases) {
        // The selection is set again on each pass so every case starts the same way.
        moveTo(editor.rve, QStringLiteral("Plain words"));
        typeSize(editor, QString::fromLatin1(c.typed));
        const QTextCharFormat format =
            fragmentOf(*editor.rve->document(), QStringLiteral("Plain")).charFormat();
        EXPECT_EQ(format.fontPointSize(), c.size) << c.typed;
        // The applied size also becomes the default size and is what the box shows afterwards.
        EXPECT_EQ(state.SystemSettings.DefaultFontSize, c.size) << c.typed;
        EXPECT_EQ(editor.cmbFontSize->currentText(), QString::number(c.size)) << c.typed;
    }
    // Enter is taken by the box: the text gains no paragraph.
    EXPECT_EQ(editor.rve->document()->blockCount(), 1);

    // Leaving the box applies a typed size; leaving it untouched leaves mixed sizes alone.
    editor.rve->selectAll();
    editor.cmbFontSize->setFocus();
    editor.rve->setFocus();
    EXPECT_EQ(
        fragmentOf(*editor.rve->document(), QStringLiteral("Serif")).charFormat().fontPointSize(),
        16);
    // This time a size is typed before focus leaves, so it applies to the whole selection, the
    // 16-point run included.
    editor.cmbFontSize->setFocus();
    editor.cmbFontSize->lineEdit()->selectAll();
    QTest::keyClicks(editor.cmbFontSize, QStringLiteral("20"));
    editor.rve->setFocus();
    EXPECT_EQ(
        fragmentOf(*editor.rve->document(), QStringLiteral("Serif")).charFormat().fontPointSize(),
        20);
}

// Each case puts the caret at the start of a run and steps one character in, because a caret
// reports the format of the character before it. "lain words" lands the caret after the "l" of
// "Plain".
TEST_F(NoteDetailsEditorTest, CaretMovesShowTheFontInTheBoxesWithoutChangingTheText) {
    NoteDetailsEditor& editor = editNote(twoFonts);
    const QString before = dumpDocument(*editor.rve->document());
    const struct {
        const char* text;
        const char* family;
        const char* size;
    } cases[] = {{"Serif words", "DejaVu Serif", "16"},
                 {"Missing", "No Such Font", "12"}, // shown as the text names it
                 {"lain words", "DejaVu Sans", "10"}};
    for (const auto& c : cases) {
        moveTo(editor.rve, QString::fromLatin1(c.text), false);
        editor.rve->moveCursor(QTextCursor::NextCharacter);
        EXPECT_EQ(editor.cmbFont->currentText(), QString::fromLatin1(c.family)) << c.text;
        EXPECT_EQ(editor.cmbFontSize->currentText(), QString::fromLatin1(c.size)) << c.text;
    }
    // The flag that marks the boxes being refreshed must be cleared again after every caret move.
    EXPECT_FALSE(editor.UpdatingFontBoxes);
    // Refreshing the boxes must not apply their font: the document, its modified flag and the
    // default font all stay unchanged.
    EXPECT_EQ(dumpDocument(*editor.rve->document()), before);
    EXPECT_FALSE(editor.rve->document()->isModified());
    EXPECT_EQ(state.SystemSettings.DefaultFont, SystemSettingsValues{}.DefaultFont);
}

// A Note written elsewhere names fonts this computer may lack; the boxes show what the text
// names, from the moment it is shown and wherever the reader clicks, also while it is not edited.
TEST_F(NoteDetailsEditorTest, TheBoxesShowTheTextsFontWhileTheNoteIsReadAndWhenItIsNotInstalled) {
    // \fs28 gives 14 points for the heading and \fs20 gives 10 points for the body; Arial may not
    // be installed.
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    state.LastNoteItem = addNote(
        nbid, {.subject = QStringLiteral("Baptism"),
               .details = QStringLiteral(
                   "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\b\\fs28 Baptism, "
                   "1818\\par\\pard\\b0\\fs20 Entry 412 in the printed register\\par}")});
    TfmNotebook& w = show(nbid);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // No NoteEditExecute here, so the editor stays read-only and the boxes must still follow the
    // caret.
    const NoteDetailsEditor& editor = *w.notePage()->detailsEditor;
    EXPECT_TRUE(editor.rve->isReadOnly());
    EXPECT_EQ(editor.cmbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(editor.cmbFontSize->currentText(), QStringLiteral("14"));

    // The first "register" in the details is in the second paragraph, so the click lands in the
    // 10-point text.
    const QTextCursor body = editor.rve->document()->find(QStringLiteral("register"));
    QTest::mouseClick(editor.rve->viewport(), Qt::LeftButton, {},
                      editor.rve->cursorRect(body).center());
    EXPECT_EQ(editor.cmbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(editor.cmbFontSize->currentText(), QStringLiteral("10"));
}

// Font and size chosen in one Notebook become the defaults that the editor of another Notebook
// shows.
TEST_F(NoteDetailsEditorTest, TheChosenFontAndSizeShowInTheNextNotebookOpened) {
    state.SystemSettings.DefaultFont = QStringLiteral("DejaVu Sans");
    state.SystemSettings.DefaultFontSize = 10;
    NoteDetailsEditor& editor = editNote(twoFonts);
    moveTo(editor.rve, QStringLiteral("Plain"));
    chooseFont(editor, QStringLiteral("DejaVu Serif"));
    typeSize(editor, QStringLiteral("18"));
    // Saving before window.reset makes the choices outlast the destroyed window; editor must not
    // be used after the reset.
    window->NoteSaveExecute();
    window.reset();

    const qint64 other = addNotebook(QStringLiteral("Ward"));
    show(other);
    const NoteDetailsEditor& next = *window->notePage()->detailsEditor;
    EXPECT_EQ(next.cmbFont->currentText(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(next.cmbFontSize->currentText(), QStringLiteral("18"));
}

// The whole way round ------------------------------------------------------------------------

// Before any settings are loaded the default font is the settings' own default, which the text
// keeps by name, whatever font the system shows it in.
TEST_F(NoteDetailsEditorTest, TextTypedIntoANewNoteKeepsTheDefaultFontsName) {
    // No font is chosen; the box shows the settings' default, and the saved font table must name
    // it.
    NoteDetailsEditor& editor = editNote(QString());
    QTest::keyClicks(editor.rve, QStringLiteral("Parish register"));
    EXPECT_EQ(editor.cmbFont->currentText(), QStringLiteral("Arial"));
    window->NoteSaveExecute();
    const QString saved = savedDetails();
    EXPECT_TRUE(saved.contains(QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}")))
        << saved.toStdString();
}

// What is typed and formatted in the editor is saved as RTF and shown the same when the Note is
// opened again.
TEST_F(NoteDetailsEditorTest, AnEmptyNoteTakesFormattedTextThatReloadsTheSame) {
    // Builds one Note with many kinds of formatting, saves it, reopens it and compares dumps, so
    // every feature used must survive writing and reading the RTF.
    state.SystemSettings.DefaultFont = QStringLiteral("DejaVu Sans");
    state.SystemSettings.DefaultFontSize = 11;
    NoteDetailsEditor& editor = editNote(QString());
    NoteTextEdit* rve = editor.rve;
    EXPECT_TRUE(rve->document()->isEmpty());

    QTest::keyClicks(rve, QStringLiteral("Parish register of St Mary"));
    moveTo(rve, QStringLiteral("Parish"));
    editor.rvActionBold->trigger();
    moveTo(rve, QStringLiteral("St Mary"));
    typeSize(editor, QStringLiteral("14"));
    chooseFont(editor, QStringLiteral("DejaVu Serif"));
    // The colour answer is queued first because the action opens the colour window modally.
    ui.answer(color(QColor(0xaa, 0, 0)));
    editor.rvActionColor->trigger();
    rve->moveCursor(QTextCursor::End);
    // A new paragraph whose tab character later meets the tab stop the ruler adds.
    QTest::keyClick(rve, Qt::Key_Return);
    QTest::keyClicks(rve, QStringLiteral("Baptisms\tp. 4"));
    editor.rvActionAlignCenter->trigger();
    editor.rvActionBullets->trigger();
    editor.RVRuler->addTab(120);
    ui.answer(color(QColor(0xee, 0xee, 0xcc)));
    editor.rvActionParaColor->trigger();
    // A third paragraph; toggling bullets again takes it out of the list before it is indented.
    rve->moveCursor(QTextCursor::End);
    QTest::keyClick(rve, Qt::Key_Return);
    editor.rvActionBullets->trigger(); // the list ends
    editor.rvActionIndentInc->trigger();
    // A 3 by 2 table; insertion leaves the caret in its first cell, where "Name" is typed.
    ui.answer(numbers({3, 2}));
    editor.rvActionInsertTable->trigger();
    QTest::keyClicks(rve, QStringLiteral("Name"));
    ui.answer([](QDialog& window) {
        dynamic_cast<NoteSymbolWindow&>(window).grid->setCurrentCell(0, 6); // the section sign
        return int(QDialog::Accepted);
    });
    editor.rvActionInsertSymbol->trigger();
    // Zero left means each action queued for opened its window and used its answer.
    EXPECT_EQ(ui.pendingAnswers(), 0u);
    const QString typed = dumpDocument(*rve->document());
    // The symbol is inserted at the caret right after "Name", in the same cell.
    EXPECT_TRUE(typed.contains(QStringLiteral("\"Name\u00A7\"")));

    window->NoteSaveExecute();
    EXPECT_TRUE(savedDetails().startsWith(QStringLiteral("{\\rtf1")));
    window.reset();
    // The Note is reopened in read mode, so the document of the page's own view is compared.
    show(state.ActiveNotebookId);
    EXPECT_EQ(dumpDocument(*window->notePage()->rve->document()), typed);
}

// Links and keys ----------------------------------------------------------------------------

TEST_F(NoteDetailsEditorTest, OnlyCtrlClickFollowsALinkThroughTheProgramAndNothingIsFetched) {
    // A real picture file exists, so a file address could be loaded if the document ever fetched
    // it.
    QFile picture(dir.path() + QStringLiteral("/local.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    QImage(8, 8, QImage::Format_RGB32).save(&picture, "PNG");
    picture.close();
    NoteDetailsEditor& editor = editNote(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 See {\\field{\\*\\fldinst HYPERLINK "
        "\"https://example.org/register\"}{\\fldrslt the register}} online.\\par}"));
    NoteTextEdit* rve = editor.rve;
    // First pass while editing, second after cancelling edit mode, so both modes are checked.
    for (bool editing : {true, false}) {
        if (!editing)
            window->NoteCancelExecute();
        QTextCursor inLink = rve->document()->find(QStringLiteral("register"));
        // Three characters into the link text, so the click falls inside it rather than on its
        // edge.
        inLink.setPosition(inLink.selectionStart() + 3);
        const QPoint at = rve->cursorRect(inLink).center();
        QTest::mouseClick(rve->viewport(), Qt::LeftButton, {}, at);
        // host records each address handed to the program; a plain click records none, a
        // Ctrl-click exactly one.
        EXPECT_TRUE(host.links.isEmpty());
        QTest::mouseClick(rve->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        EXPECT_EQ(host.links, QStringList{QStringLiteral("https://example.org/register")});
        // Cleared so the second pass starts from no links.
        host.links.clear();
    }
    // Pictures named by an address are never read, be it a file or the network.
    for (const QString& address : {QUrl::fromLocalFile(picture.fileName()).toString(),
                                   QStringLiteral("http://example.org/a.png")}) {
        rve->document()->setHtml(QStringLiteral("<img src=\"%1\">").arg(address));
        // Looks the image up in the document's resources; neither the file nor the http address
        // yields any bytes.
        const QVariant loaded =
            rve->document()->resource(QTextDocument::ImageResource, QUrl(address));
        EXPECT_TRUE(loaded.toByteArray().isEmpty()) << address.toStdString();
    }
}

TEST_F(NoteDetailsEditorTest, TabTypesATabOnlyWhileTheNoteIsEdited) {
    // The caret starts at the beginning, so the typed tab comes before "Name".
    NoteDetailsEditor& editor = editNote(QStringLiteral("Name"));
    QTest::keyClick(editor.rve, Qt::Key_Tab);
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("\tName"));
    window->NoteSaveExecute();
    // After saving, the editor is read-only, Tab moves focus again and formatting actions are
    // disabled.
    EXPECT_TRUE(editor.rve->tabChangesFocus());
    EXPECT_TRUE(editor.rve->isReadOnly());
    EXPECT_FALSE(editor.rvActionBold->isEnabled());
}

// Ruler and tables ---------------------------------------------------------------------------

TEST_F(NoteDetailsEditorTest, TheRulerSetsTabsAndIndentsAndHidesAndShows) {
    // Positions of 96 and 48 are one and a half inch, as the comment further down says.
    NoteDetailsEditor& editor = editNote(QStringLiteral("Line one"));
    NoteRuler& ruler = *editor.RVRuler;
    ASSERT_TRUE(ruler.isVisible());
    // A click just above the ruler's bottom edge adds a tab stop; ±1 allows for pixel rounding.
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(ruler.xOf(96), ruler.height() - 3));
    QTextBlockFormat format = editor.rve->textCursor().blockFormat();
    ASSERT_EQ(format.tabPositions().size(), 1);
    EXPECT_NEAR(format.tabPositions().at(0).position, 96, 1);

    // The first-line marker dragged to one inch, the lower marker to half an inch.
    const int top = 3;
    // The lower marker is grabbed just below the ruler's middle and the first-line marker near the
    // top.
    const int bottom = ruler.height() / 2 + 4;
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(ruler.xOf(0), top));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(ruler.xOf(96), top));
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(ruler.xOf(0), bottom));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(ruler.xOf(48), bottom));
    format = editor.rve->textCursor().blockFormat();
    EXPECT_NEAR(format.leftMargin(), 48, 1);
    // First line at 96 with left margin 48 means the text indent becomes 48; moving the lower
    // marker keeps the first line where it was.
    EXPECT_NEAR(format.leftMargin() + format.textIndent(), 96, 1);

    // The command toggles the ruler and keeps the Ruler action's check mark in step.
    editor.RulerExecute();
    EXPECT_FALSE(ruler.isVisible());
    EXPECT_FALSE(editor.Ruler->isChecked());
    editor.RulerExecute();
    EXPECT_TRUE(ruler.isVisible());
}

TEST_F(NoteDetailsEditorTest, TableCommandsChangeTheTableAtTheCaret) {
    NoteDetailsEditor& editor = editNote(QString());
    NoteTextEdit* rve = editor.rve;
    // Table commands are disabled while the caret is not in a table.
    EXPECT_FALSE(editor.rvActionTableDelete->isEnabled());
    ui.answer(numbers({2, 2}));
    editor.rvActionInsertTable->trigger();
    QTextTable* table = rve->textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(editor.rvActionTableDelete->isEnabled());
    const auto size = [&] { return std::pair(table->rows(), table->columns()); };
    EXPECT_EQ(size(), std::pair(2, 2));

    // Each insert adds one column or row next to the caret's cell: 2×2, then 3×3, then 4×4.
    editor.rvActionTableInsertColRight->trigger();
    editor.rvActionTableInsertRowBelow->trigger();
    EXPECT_EQ(size(), std::pair(3, 3));
    editor.rvActionTableInsertColLeft->trigger();
    editor.rvActionTableInsertRowAbove->trigger();
    EXPECT_EQ(size(), std::pair(4, 4));

    // Merge the first row's first two cells, split them again.
    QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
    // The selection runs from cell (0,0) into cell (0,1), which covers two cells to merge.
    cells.setPosition(table->cellAt(0, 1).firstPosition(), QTextCursor::KeepAnchor);
    rve->setTextCursor(cells);
    editor.rvActionTableMergeCells->trigger();
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    rve->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // A merged cell is split back without asking, so no answer is queued.
    editor.rvActionTableSplitCells->trigger();
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
    // A single cell split in two columns: the other rows span both.
    rve->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // Splitting an unmerged cell asks for its parts; one more column gives 4×5, and the cells of
    // the other rows in that column span both.
    ui.answer(numbers({2, 1}));
    editor.rvActionTableSplitCells->trigger();
    EXPECT_EQ(size(), std::pair(4, 5));
    EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 1);

    // The table as the Note's RTF keeps it: borders, padding, and the width of its columns.
    QTextDocument saved;
    // Reads the editor's current RTF back and takes the first child frame as the table; the cast
    // gives null when it is not a table.
    const auto savedTable = [&] {
        RtfReader::read(editor.rtf(), &saved);
        return qobject_cast<QTextTable*>(saved.rootFrame()->childFrames().value(0));
    };
    // Sums the raw values of the column width constraints.
    const auto widthOf = [](const QTextTable* t) {
        double total = 0;
        for (const QTextLength& column : t->format().columnWidthConstraints())
            total += column.rawValue();
        return total;
    };
    const QTextTable* copy = savedTable();
    ASSERT_NE(copy, nullptr);
    // Border 1 and padding 4 are what a new table gets.
    EXPECT_EQ(copy->format().border(), 1);
    EXPECT_EQ(copy->format().cellPadding(), 4);
    // Afterwards the live table's widths sum to 50 while the saved copy's sum to half of 624, so
    // the fourth value is taken as a percentage of the text width.
    ui.answer(numbers({0, 6, 2, 50}));
    editor.rvActionTableProperties->trigger();
    copy = savedTable();
    ASSERT_NE(copy, nullptr);
    for (const QTextTableFormat& format : {table->format(), copy->format()}) {
        EXPECT_EQ(format.border(), 0);
        EXPECT_EQ(format.cellPadding(), 6);
    }
    EXPECT_EQ(widthOf(table), 50);
    EXPECT_NEAR(widthOf(copy), 624 / 2, 1); // half of a letter page's text width

    // Deleting the column at (3,4) and the row at (3,0) takes 4×5 to 3×4.
    rve->setTextCursor(table->cellAt(3, 4).firstCursorPosition());
    editor.rvActionTableDeleteCols->trigger();
    rve->setTextCursor(table->cellAt(3, 0).firstCursorPosition());
    editor.rvActionTableDeleteRows->trigger();
    EXPECT_EQ(size(), std::pair(3, 4));
    rve->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    editor.rvActionTableDelete->trigger();
    EXPECT_EQ(rve->textCursor().currentTable(), nullptr);
    // No child frames are left, so the table frame is gone entirely.
    EXPECT_TRUE(rve->document()->rootFrame()->childFrames().isEmpty());
}

// Windows and files -------------------------------------------------------------------------

TEST_F(NoteDetailsEditorTest, FindSelectsTheNextOccurrenceAndReplaceAllReplacesEvery) {
    // The whole dialog session runs inside the script while the window is modal.
    NoteDetailsEditor& editor = editNote(QStringLiteral("Mill Lane, mill house, Mill Lane"));
    ui.answer([&](QDialog& window) {
        auto& find = dynamic_cast<NoteFindWindow&>(window);
        find.edFindWhat->setText(QStringLiteral("Mill"));
        find.cbMatchCase->setChecked(true);
        find.btnFindNext->click();
        EXPECT_EQ(editor.rve->textCursor().selectionStart(), 0);
        // With case matched the second hit is at 23: "Mill Lane, " is 11 characters and "mill
        // house, " 12.
        find.btnFindNext->click();
        EXPECT_EQ(editor.rve->textCursor().selectionStart(), 23);
        // The third search fails; the one message checked below comes from this.
        EXPECT_FALSE(find.findNext());
        return int(QDialog::Rejected);
    });
    editor.rvActionFind->trigger();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Search string \"Mill\" not found."));

    ui.answer([&](QDialog& window) {
        auto& replace = dynamic_cast<NoteFindWindow&>(window);
        // Case is not matched this time, so whole-word "mill" matches all three words.
        replace.edFindWhat->setText(QStringLiteral("mill"));
        replace.edReplaceWith->setText(QStringLiteral("Mill"));
        replace.cbWholeWord->setChecked(true);
        replace.btnReplaceAll->click();
        return int(QDialog::Rejected);
    });
    editor.rvActionReplace->trigger();
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("Mill Lane, Mill house, Mill Lane"));
    EXPECT_EQ(ui.messages().back().text, QStringLiteral("3 occurrence(s) of \"mill\" replaced."));
    // One step of undo takes the replacements back.
    editor.rvActionUndo->trigger();
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("Mill Lane, mill house, Mill Lane"));
}

TEST_F(NoteDetailsEditorTest, ExportAndImportKeepTheTextAndRefuseWhatCannotBeRead) {
    NoteDetailsEditor& editor = editNote(twoFonts);
    const QString rtfFile = dir.path() + QStringLiteral("/note.rtf");
    const QString textFile = dir.path() + QStringLiteral("/note.txt");
    // Each file dialog gets a path; the output format follows the file's extension, as the text
    // file's contents show.
    ui.answer(rtfFile);
    editor.rvActionExport->trigger();
    ui.answer(textFile);
    editor.rvActionExport->trigger();
    // The first save request offers a name ending "/pelmar.rtf".
    EXPECT_TRUE(ui.requests()[0].directory.endsWith(QStringLiteral("/pelmar.rtf")));
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Plain text export has no trailing newline.
    EXPECT_EQ(text.readAll(), "Plain words Serif words Missing");

    const QString shown = dumpDocument(*editor.rve->document());
    editor.rve->clear();
    ui.answer(rtfFile);
    editor.rvActionImport->trigger();
    // After clearing, importing the RTF gives the same document as before.
    EXPECT_EQ(dumpDocument(*editor.rve->document()), shown);
    editor.rve->moveCursor(QTextCursor::End);
    ui.answer(textFile);
    editor.rvActionImport->trigger();
    // Text is imported at the caret, right after "Missing" with no separator.
    EXPECT_TRUE(editor.rve->toPlainText().endsWith(
        QStringLiteral("MissingPlain words Serif words Missing")));

    const QString before = editor.rve->toPlainText();
    // A file that does not exist and a folder that does not exist each give one message, and the
    // text is left unchanged.
    ui.answer(dir.path() + QStringLiteral("/absent.rtf"));
    editor.rvActionImport->trigger();
    ui.answer(dir.path() + QStringLiteral("/no/such/folder/out.rtf"));
    editor.rvActionExport->trigger();
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("could not be read")));
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("could not be written")));
    EXPECT_EQ(editor.rve->toPlainText(), before);
}

TEST_F(NoteDetailsEditorTest, PrintGoesToThePrinterChosenInThePrintWindow) {
    NoteDetailsEditor& editor = editNote(twoFonts);
    const QString pdf = dir.path() + QStringLiteral("/note.pdf");
    ui.answer([&](QDialog& window) {
        // The script points the chosen printer at a PDF file, so printing can be checked without a
        // real printer.
        QPrinter* printer = dynamic_cast<QPrintDialog&>(window).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    editor.rvActionPrint->trigger();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF"));

    ui.answer([](QDialog&) { return int(QDialog::Rejected); });
    QFile::remove(pdf);
    editor.rvActionPrint->trigger();
    // A cancelled print window prints nothing.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(NoteDetailsEditorTest, TheClipboardCarriesRtfAndPicturesAndAddressesArePastedAsLinks) {
    NoteDetailsEditor& editor = editNote(twoFonts);
    NoteTextEdit* rve = editor.rve;
    QClipboard* clipboard = QGuiApplication::clipboard();
    moveTo(rve, QStringLiteral("Serif words"));
    rve->copy();
    const QString copied =
        QString::fromLatin1(clipboard->mimeData()->data(QStringLiteral("text/rtf")));
    EXPECT_TRUE(copied.contains(QStringLiteral("DejaVu Serif"))) << copied.toStdString();

    // RTF from another program keeps its formatting.
    rve->moveCursor(QTextCursor::End);
    // setMimeData hands ownership to the clipboard, so this data is not deleted here.
    auto* rtf = new QMimeData;
    rtf->setData(QStringLiteral("text/rtf"),
                 "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\f0\\fs36\\i Pasted\\par}");
    clipboard->setMimeData(rtf);
    rve->paste();
    const QTextCharFormat pasted =
        fragmentOf(*rve->document(), QStringLiteral("Pasted")).charFormat();
    // The pasted run keeps its family and italics, \fs36 making it 18 points.
    EXPECT_EQ(pasted.fontFamilies().toStringList(),
              QStringList{QStringLiteral("DejaVu Sans Mono")});
    EXPECT_TRUE(pasted.fontItalic());

    // A picture is kept in the Note; an address becomes a link.
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard->setImage(picture);
    rve->paste();
    auto* address = new QMimeData;
    address->setUrls({QUrl(QStringLiteral("https://example.org/parish"))});
    clipboard->setMimeData(address);
    rve->paste();
    QTextDocument saved;
    // Checks the saved RTF rather than the live document, so the picture and link must survive
    // writing.
    RtfReader::read(editor.rtf(), &saved);
    const QString shown = dumpDocument(saved);
    EXPECT_TRUE(shown.contains(QStringLiteral("image 12.0x8.0"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("link https://example.org/parish")))
        << shown.toStdString();
}

// The clipboard offers the copied text as RTF too, with its pictures, and what is copied from a
// Note and pasted into a Note keeps what the Note keeps: its footnotes and its pictures, byte
// for byte.
TEST_F(NoteDetailsEditorTest, CopyAndPasteBetweenNotesKeepsFootnotesAndPictures) {
    // One footnote after "1850"; a picture is pasted at the end, then everything is copied and
    // pasted at the end once more.
    NoteDetailsEditor& editor = editNote(QStringLiteral(
        "{\\rtf1 Born 1850{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Parish register.}"
        " at home.\\par}"));
    NoteTextEdit* rve = editor.rve;
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    rve->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setImage(picture);
    rve->paste();

    rve->selectAll();
    rve->copy();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    rve->moveCursor(QTextCursor::End);
    rve->paste();
    const QString rtf = editor.rtf();
    // Two footnote groups means the pasted copy kept its own footnote.
    EXPECT_EQ(rtf.count(QStringLiteral("\\chftn}{\\footnote")), 2) << rtf.toStdString();
    QStringList pictures;
    // Each picture's data is taken from after its first line up to the closing brace, with line
    // breaks removed, so the two hex strings can be compared exactly; at + 1 makes each search
    // start after the last match.
    for (qsizetype at = rtf.indexOf(u"\\pngblip"); at >= 0; at = rtf.indexOf(u"\\pngblip", at + 1))
        pictures.append(rtf.mid(at, rtf.indexOf(u'}', at) - at).section(u'\n', 1).remove(u'\n'));
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0], pictures[1]);
}
