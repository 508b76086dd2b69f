/*
 * Tests the notebook window, TfmNotebook, through the NotebookWindowTest fixture. show() opens a
 * window on a notebook, and notes() exposes the notes dataset, whose Browse, Edit and Insert
 * states the tests follow. ui records messages and supplies answers. host records calls made to
 * the main window, and state holds the shared settings and note ids. Most tests drive the window's
 * action handlers directly, then read the database with scalar or prepared statements. Tests that
 * loop over cases call window.reset() at the end of each, so the next show() builds a fresh
 * window.
 */
#include "NotebookWindowFixture.h"

#include "notebook/NotePage.h"
#include "store/DatasetModel.h"
#include "widgets/DataGrid.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using State = Dataset::State;

// The exact message shown when Save finds a blank subject.
const QString subjectMissing = QStringLiteral("A Subject has not been assigned to this source");

// New Note, a subject typed, Save.
void saveNewNote(TfmNotebook& w, const QString& subject) {
    // New puts the dataset into Insert, and the subject has to be typed before Save, or the
    // empty-subject check refuses it.
    w.NoteNewExecute();
    type(w.notePage()->dbeSubject, subject);
    w.NoteSaveExecute();
}

// Numbering --------------------------------------------------------------------------------------

TEST_F(NotebookWindowTest, SavingANewNoteIssuesTheNextReferenceAndStoresTheCounter) {
    // Traced from the cases, the fifth value is the stored counter, which Save raises by one. With
    // the last value 1, the reference joins the non-empty parts with the separator: prefix, base
    // plus new counter, suffix. So 1000 plus 6 gives AB-1006-X, and with no prefix, 0 plus 7 gives
    // 7/Z. With the last value 0, the reference is the bare counter, so base 500 is ignored and 9
    // becomes 10.
    const struct {
        NotebookFields numbering;
        const char* reference;
        qint64 counter;
    } cases[] = {
        {{"AB", "-", "X", 1000, 5, 1}, "AB-1006-X", 6},
        {{"AB", "-", "X", 1000, 5, 0}, "6", 6},
        {{"", "", "", 500, 9, 0}, "10", 10},
        {{"", "/", "Z", 0, 6, 1}, "7/Z", 7},
    };
    for (const auto& c : cases) {
        const qint64 nbid = addNotebook(QString::fromLatin1(c.reference), c.numbering);
        TfmNotebook& w = show(nbid);
        saveNewNote(w, QStringLiteral("Baptism of John Hale"));
        // Browse after Save shows the insert was posted, not left pending.
        EXPECT_EQ(notes().state(), State::Browse) << c.reference;
        EXPECT_EQ(notes().text(QStringLiteral("FileNo")), QString::fromLatin1(c.reference));
        EXPECT_EQ(scalar(QStringLiteral("SELECT FILENO FROM pelmar WHERE NBID = ?"), {nbid}),
                  QString::fromLatin1(c.reference));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg WHERE NBID = ?"), {nbid}),
                  c.counter);
        // The shared state's counter moves with pelcfg, so later code reading state sees the
        // number just used.
        EXPECT_EQ(state.FileNoCounter, c.counter);
        window.reset();
    }
    EXPECT_TRUE(ui.requests().empty());
}

TEST_F(NotebookWindowTest, TwoSavesOfANewNoteUseTwoNumbersAndKeepTheFirst) {
    // Counter 0, plain numbering, so the first save takes number 1.
    TfmNotebook& w = show(addNotebook(QStringLiteral("Hale"), {"", "", "", 0, 0, 0}));
    w.NoteNewExecute();
    type(w.notePage()->dbeSubject, QStringLiteral("Will of Thomas Hale"));
    // The exit handler posts the new note and reopens it for Edit. The second Save then updates
    // the same row: one note keeps reference 1, but the counter reaches 2 because each save takes
    // a number.
    w.dbeSubjectExit(); // saves and edits again
    EXPECT_EQ(notes().state(), State::Edit);
    w.NoteSaveExecute();
    EXPECT_EQ(notes().state(), State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FILENO FROM pelmar")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelmar")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")), 2);
}

TEST_F(NotebookWindowTest, ACopyKeepsTheFileReferenceAndBodyAndStillUsesANumber) {
    // Counter 3 with numbering on, so the copy's save takes number 4 even though it keeps the
    // source's reference.
    const qint64 nbid = addNotebook(QStringLiteral("Hale"), {"", "", "", 0, 3, 1});
    const qint64 source = addNote(nbid, {.subject = QStringLiteral("Census 1851"),
                                         .category = QStringLiteral("CENSUS"),
                                         .details = QStringLiteral("Piece 1234"),
                                         .fileNo = QStringLiteral("BOX-7")});
    // The source has a correspondence record, and the copy is later checked to have none, so
    // copying takes only the note's own fields.
    addSubRecord(SubRecord::Correspondence, source, {{"NAME", "Kew"}});
    // LastNoteItem makes the window open on the source note, which Copy then duplicates.
    state.LastNoteItem = source;
    TfmNotebook& w = show(nbid);
    w.NoteCopyExecute();
    EXPECT_EQ(notes().state(), State::Insert);
    EXPECT_EQ(w.notePage()->dbeSubject->text(), QStringLiteral("Insert new subject"));
    // Sub-pages stay locked while the copy has no item number of its own.
    EXPECT_TRUE(w.notePage()->subPagesLocked());
    w.NoteSaveExecute();
    const qint64 copy = notes().integer(QStringLiteral("Item"));
    EXPECT_NE(copy, source);
    EXPECT_EQ(state.CurrentNoteItem, copy);
    Statement row = dm.dBase.prepare(
        QStringLiteral("SELECT FILENO, CATEGORY, DETAILS, SUBJECT FROM pelmar WHERE ITEM = ?"),
        {copy});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("BOX-7"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("CENSUS"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("Piece 1234")); // untouched, so not rewritten
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("Insert new subject"));
    // The copy still uses a number, moving the counter from 3 to 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelcor WHERE ITEM = ?"), {copy}), 0);
    EXPECT_FALSE(w.notePage()->subPagesLocked());
}

TEST_F(NotebookWindowTest, AnEmptySubjectIsRefusedWithoutUsingANumber) {
    TfmNotebook& w = show(addNotebook(QStringLiteral("Hale")));
    // A subject of spaces only counts as empty.
    saveNewNote(w, QStringLiteral("   "));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, subjectMissing);
    EXPECT_EQ(notes().state(), State::Insert);
    // While the refused insert is pending, New stays disabled and Save stays enabled. Cancel
    // returns to Browse and enables New again.
    EXPECT_FALSE(w.NoteNew->isEnabled());
    EXPECT_TRUE(w.NoteSave->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelmar")), 0);
    // The counter is untouched, so the subject check runs before a number is taken.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")), 0);
    w.NoteCancelExecute();
    EXPECT_EQ(notes().state(), State::Browse);
    EXPECT_TRUE(w.NoteNew->isEnabled());
}

// Editing ------------------------------------------------------------------------------------

TEST_F(NotebookWindowTest, ATypedCategoryIsStoredUpperCaseAndEntersTheCategoryList) {
    TfmNotebook& w = show(addNotebook(QStringLiteral("Hale")));
    w.NoteNewExecute();
    QLineEdit* category = w.notePage()->dbeCategory->lineEdit();
    // Typing is converted to upper case as it goes, before the editor is left.
    type(category, QStringLiteral("misc"));
    EXPECT_EQ(category->text(), QStringLiteral("MISC"));
    // Leaving the editor adds an unknown category to pelcgy, with its description equal to the
    // code.
    w.dbeCategoryExit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRIPTION FROM pelcgy WHERE CATEGORY = 'MISC'")),
              QStringLiteral("MISC"));
    w.dbeCategoryExit(); // known now: not added twice
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelcgy WHERE CATEGORY = 'MISC'")), 1);
    type(w.notePage()->dbeSubject, QStringLiteral("Letters"));
    w.NoteSaveExecute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CATEGORY FROM pelmar")), QStringLiteral("MISC"));

    w.NoteEditExecute();
    // A blank category becomes UNASSIGNED when the editor is left, both on screen and in the
    // record.
    type(category, QStringLiteral("  "));
    w.dbeCategoryExit();
    EXPECT_EQ(category->text(), QStringLiteral("UNASSIGNED"));
    EXPECT_EQ(notes().text(QStringLiteral("Category")), QStringLiteral("UNASSIGNED"));
    EXPECT_TRUE(ui.requests().empty());
}

TEST_F(NotebookWindowTest, EditorsChangeTheNoteOnlyWhileItIsEdited) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    state.LastNoteItem = addNote(nbid, {QStringLiteral("Parish register")});
    TfmNotebook& w = show(nbid);
    NotePage& page = *w.notePage();
    // In Browse the editors are read-only. Key clicks do not start an edit, and a click on the tag
    // box does not stick.
    EXPECT_TRUE(page.dbeSubject->isReadOnly());
    QTest::keyClicks(page.dbeSubject, QStringLiteral("x"));
    EXPECT_EQ(notes().state(), State::Browse);
    page.dbeTag->click();
    EXPECT_FALSE(page.dbeTag->isChecked());

    // In Browse the repository button only shows how to start an edit. The message uses \r\n line
    // breaks, which the comparison must match.
    w.dbeRepositoryPropertiesButtonClick();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("This note cannot be edited at present.\r\nSelect \"File > Edit the "
                             "Current Note\" to enable changes to be performed.\r\n\r\nSelect OK "
                             "to continue . . ."));

    w.NoteEditExecute();
    EXPECT_FALSE(page.dbeSubject->isReadOnly());
    page.dbeTag->click();
    type(page.dbeDate, QStringLiteral("1851-03-30"));
    type(page.dbeSource, QStringLiteral("HO107/1234"));
    type(page.dbeRin, QStringLiteral("42"));
    EXPECT_TRUE(page.dbeRinButton->isVisible());
    EXPECT_EQ(notes().integer(QStringLiteral("FID")), 0); // no Family File linked
    // The body is stored as RTF on Save, as the DETAILS checks below show.
    page.rve->insertPlainText(QStringLiteral("Found the family at Mill Lane."));
    w.NoteSaveExecute();
    Statement row =
        dm.dBase.prepare(QStringLiteral("SELECT TAG, DATE, SOURCE, RIN, FID, DETAILS FROM pelmar"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("1851-03-30"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("HO107/1234"));
    EXPECT_EQ(row.value(3).toInt(), 42);
    EXPECT_EQ(row.value(4).toInt(), 0);
    EXPECT_TRUE(row.value(5).toString().startsWith(QStringLiteral("{\\rtf")));
    EXPECT_TRUE(row.value(5).toString().contains(QStringLiteral("Mill Lane")));

    // A date that is not one leaves the field empty.
    w.NoteEditExecute();
    // An impossible date is stored as NULL rather than as the typed text.
    type(page.dbeDate, QStringLiteral("31 Feb"));
    w.NoteSaveExecute();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT DATE FROM pelmar")).isNull());
}

TEST_F(NotebookWindowTest, TheNoteMenuCutsAndPastesInTheEditorRightClicked) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    state.LastNoteItem = addNote(nbid, {QStringLiteral("Parish register")});
    TfmNotebook& w = show(nbid);
    NotePage& page = *w.notePage();
    w.NoteEditExecute();
    // The page takes the editor that asked for a context menu as the target of the Note menu. Cut
    // and Paste then act on that editor.
    Q_EMIT page.dbeSubject->customContextMenuRequested({});
    EXPECT_EQ(page.menuTarget(), page.dbeSubject);
    page.dbeSubject->selectAll();
    w.EditCut->trigger();
    EXPECT_TRUE(page.dbeSubject->text().isEmpty());
    Q_EMIT page.dbeSource->customContextMenuRequested({});
    w.EditPaste->trigger();
    EXPECT_EQ(page.dbeSource->text(), QStringLiteral("Parish register"));
    // Closes the menu so it does not outlive the test.
    w.noteMenu()->close();
}

TEST_F(NotebookWindowTest, ATickInTheListWhileANoteIsEditedEndsTheEdit) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    addNote(nbid, {QStringLiteral("First")});
    state.LastNoteItem = addNote(nbid, {QStringLiteral("Second")});
    TfmNotebook& w = show(nbid);
    w.NoteEditExecute();
    type(w.notePage()->dbeSubject, QStringLiteral("Second, revised"));
    // The edit is still pending when the view changes to the list.
    w.NoteAllNotesListExecute();
    DatasetModel& list = *w.notesGrid()->model();
    // Ticking the Tag2 box posts the pending edit first, then stores the tick, leaving the dataset
    // in Browse.
    ASSERT_TRUE(list.setData(list.index(0, list.columnOf(QStringLiteral("Tag2"))), Qt::Checked,
                             Qt::CheckStateRole));
    EXPECT_EQ(notes().state(), State::Browse);
    EXPECT_TRUE(w.NoteEdit->isEnabled());
    EXPECT_FALSE(w.NoteSave->isEnabled());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SUBJECT FROM pelmar WHERE ITEM = ?"), {state.LastNoteItem}),
        QStringLiteral("Second, revised"));
}

TEST_F(NotebookWindowTest, APlainTextBodyLoadsAsTextAndCancelRestoresTheBody) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    // A body with no RTF header loads as plain text, newline kept.
    state.LastNoteItem = addNote(
        nbid, {.subject = QStringLiteral("Memo"), .details = QStringLiteral("Line one\nLine two")});
    TfmNotebook& w = show(nbid);
    QTextEdit* details = w.notePage()->rve;
    EXPECT_EQ(details->toPlainText(), QStringLiteral("Line one\nLine two"));
    EXPECT_TRUE(details->isReadOnly());
    w.NoteEditExecute();
    details->insertPlainText(QStringLiteral("Changed "));
    // Cancel reloads the body from the record, and the stored DETAILS never changed.
    w.NoteCancelExecute();
    EXPECT_EQ(details->toPlainText(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DETAILS FROM pelmar")),
              QStringLiteral("Line one\nLine two"));
}

// Deleting ---------------------------------------------------------------------------------------

TEST_F(NotebookWindowTest, DeletingNamesTheSubRecordsAndRemovesThemWithTheNote) {
    // Each case lists sub-record kinds and the phrase expected in the confirmation. The phrase
    // always names kinds in one order, whatever order they were added: Documents, Correspondence,
    // Research, Incl. Persons. With none, the phrase is NO associated information.
    const struct {
        std::vector<SubRecord> kinds;
        const char* contents;
    } cases[] = {
        {{}, "NO associated information."},
        {{SubRecord::Correspondence}, " Correspondence."},
        {{SubRecord::Person}, " Incl. Persons."},
        {{SubRecord::Correspondence, SubRecord::Research, SubRecord::Document, SubRecord::Person},
         " Documents, Correspondence, Research, Incl. Persons."},
        {{SubRecord::Document, SubRecord::Research}, " Documents, Research."},
    };
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    // The kept note gives the dataset a row to land on after each deletion.
    const qint64 kept = addNote(nbid, {QStringLiteral("Kept")});
    for (const auto& c : cases) {
        const qint64 item = addNote(nbid, {QStringLiteral("Doomed")});
        for (SubRecord kind : c.kinds)
            addSubRecord(kind, item);
        state.LastNoteItem = item;
        TfmNotebook& w = show(nbid);
        const std::size_t before = ui.messages().size();
        // The first answer, No, leaves the note in place. The second, Yes, deletes it, so each
        // case adds two messages.
        ui.answer(MessageButton::No);
        w.NoteDeleteExecute();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelmar WHERE ITEM = ?"), {item}), 1);
        ui.answer(MessageButton::Yes);
        w.NoteDeleteExecute();
        const auto asked = ui.messages();
        ASSERT_EQ(asked.size(), before + 2);
        EXPECT_EQ(asked.back().caption, QStringLiteral("Confirm Deletion"));
        EXPECT_TRUE(asked.back().text.startsWith(
            QStringLiteral("You are about to delete a Note. \r\nThis note contains ") +
            QString::fromLatin1(c.contents) + QStringLiteral(".\r\n")))
            << asked.back().text.toStdString();
        // Deletion removes the note row and every row with its ITEM in the four sub-record tables.
        for (const char* table : {"pelmar", "pelcor", "pelres", "peldoc", "pelper"}) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ITEM = ?")
                                 .arg(QLatin1String(table)),
                             {item}),
                      0)
                << table;
        }
        EXPECT_TRUE(notes().active());
        EXPECT_EQ(notes().integer(QStringLiteral("Item")), kept);
        // A fresh window per case opens on that case's doomed note.
        window.reset();
    }
}

TEST_F(NotebookWindowTest, DeletingTheLastNoteHidesMaintainAndAnEmptyNotebookHasNothingToDelete) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    state.LastNoteItem = addNote(nbid, {QStringLiteral("Only")});
    TfmNotebook& w = show(nbid);
    EXPECT_TRUE(w.maintainGroup()->isVisible());
    ui.answer(MessageButton::Yes);
    w.NoteDeleteExecute();
    // With no notes left, the maintain group is hidden. Delete then shows a Search Result message
    // instead of a confirmation.
    EXPECT_FALSE(w.maintainGroup()->isVisible());
    EXPECT_TRUE(notes().isEmpty());
    w.NoteDeleteExecute();
    EXPECT_EQ(ui.messages().back().caption, QStringLiteral("Search Result"));
}

// Opening ----------------------------------------------------------------------------------------

TEST_F(NotebookWindowTest, AnEmptyNotebookOpensOnAllNotesWithMaintainHiddenAndPagesLocked) {
    // A note in another notebook, which must not show in this notebook's list.
    const qint64 other = addNotebook(QStringLiteral("Other"));
    addNote(other, {QStringLiteral("Not this one")});
    TfmNotebook& w = show(addNotebook(QStringLiteral("Empty")));
    EXPECT_TRUE(host.notebookCommandEnabled);
    EXPECT_EQ(host.noteActions.size(), 6);
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewAllNotes);
    // The header is three spaces, the notebook name, then " : " and the view name. The
    // current-note view shows the name alone.
    EXPECT_EQ(w.header()->text(), QStringLiteral("   Empty : All Notes"));
    EXPECT_FALSE(w.maintainGroup()->isVisible());
    EXPECT_TRUE(w.notePage()->subPagesLocked());
    EXPECT_FALSE(w.NoteFamilyFile->isVisible());
    EXPECT_EQ(w.notesGrid()->model()->rowCount(), 0);

    // Note Details on an empty Notebook starts its first Note.
    w.NoteViewCurrentExecute();
    EXPECT_EQ(notes().state(), State::Insert);
    // The started note belongs to the active notebook.
    EXPECT_EQ(notes().integer(QStringLiteral("NBID")), state.ActiveNotebookId);
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
    type(w.notePage()->dbeSubject, QStringLiteral("First"));
    w.NoteSaveExecute();
    EXPECT_TRUE(w.maintainGroup()->isVisible());
    EXPECT_FALSE(w.notePage()->subPagesLocked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelmar WHERE NBID = ?"),
                     {state.ActiveNotebookId}),
              1);
}

// The window opens on All Notes without building the pages nobody has looked at yet; a page
// built later gets the Notebook's labels and the grid settings all the same.
TEST_F(NotebookWindowTest, PagesAreBuiltWhenFirstShownWithTheWindowsSettings) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    // SNSUBJECT in pelcfg supplies the label of the subject editor, applied even to a page built
    // late.
    dm.dBase.run(QStringLiteral("UPDATE pelcfg SET SNSUBJECT = 'Topic'"));
    addNote(nbid, {QStringLiteral("First")});
    // With GridLine set, a list built later draws grid lines.
    state.SystemSettings.GridLine = 1;
    TfmNotebook& w = show(nbid);
    ASSERT_EQ(w.currentView(), TfmNotebook::ViewAllNotes);
    // Only All Notes is built on opening. These four pages are built when first shown.
    for (int view : {TfmNotebook::ViewCurrentNote, TfmNotebook::ViewSearchResults,
                     TfmNotebook::ViewDocuments, TfmNotebook::ViewPersons})
        EXPECT_FALSE(w.pageBuilt(view)) << view;

    w.NoteDocumentListExecute();
    EXPECT_TRUE(w.pageBuilt(TfmNotebook::ViewDocuments));
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewDocuments);
    EXPECT_TRUE(w.documentsList()->view()->showGrid());
    EXPECT_EQ(w.header()->text(), QStringLiteral("   Hale : Associated Documents"));

    // Selecting from the list opens the current-note view, built now with the notebook's labels
    // and the current note.
    w.SelectNoteAllExecute();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
    EXPECT_EQ(w.notePage()->lblSubject->text(), QStringLiteral("Topic"));
    EXPECT_EQ(w.notePage()->dbeSubject->text(), QStringLiteral("First"));
}

TEST_F(NotebookWindowTest, EditOnAnEmptyNotebookStartsANoteOfThatNotebook) {
    TfmNotebook& w = show(addNotebook(QStringLiteral("Empty")));
    // With no notes, Edit starts an insert in the active notebook rather than editing nothing.
    w.NoteEditExecute();
    EXPECT_EQ(notes().state(), State::Insert);
    EXPECT_EQ(notes().integer(QStringLiteral("NBID")), state.ActiveNotebookId);
}

TEST_F(NotebookWindowTest, OpensOnTheNoteLastShownAndLabelsTheEditors) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    // SNSUBJECT and SNFILENO relabel two editors. SNSOURCE is unset, so that label stays at
    // Source.
    dm.dBase.run(QStringLiteral("UPDATE pelcfg SET SNSUBJECT = 'Topic', SNFILENO = 'Box'"));
    addNote(nbid, {QStringLiteral("First")});
    state.LastNoteItem = addNote(nbid, {QStringLiteral("Second")});
    TfmNotebook& w = show(nbid);
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
    EXPECT_EQ(w.header()->text(), QStringLiteral("   Hale"));
    EXPECT_EQ(w.notePage()->dbeSubject->text(), QStringLiteral("Second"));
    EXPECT_EQ(w.notePage()->lblItemNo->text(), QString::number(state.LastNoteItem));
    EXPECT_EQ(w.notePage()->lblSubject->text(), QStringLiteral("Topic"));
    EXPECT_EQ(w.notePage()->lblFileRef->text(), QStringLiteral("Box"));
    EXPECT_EQ(w.notePage()->lblSource->text(), QStringLiteral("Source"));
    EXPECT_TRUE(w.NoteEdit->isEnabled());
    EXPECT_FALSE(w.NoteSave->isEnabled());

    // A Note no longer there: the list.
    window.reset();
    // An item id with no note row sends the window to All Notes.
    state.LastNoteItem = 9999;
    EXPECT_EQ(show(nbid).currentView(), TfmNotebook::ViewAllNotes);
}

TEST_F(NotebookWindowTest, HintsFollowTheSystemSetting) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    // With ShowHint on, editors and the grid get hints, but the tag box has no hint text even
    // then.
    state.SystemSettings.ShowHint = 1;
    TfmNotebook& w = show(nbid);
    EXPECT_EQ(w.notePage()->dbeSubject->toolTip(),
              QStringLiteral("The Subject or Title applicable to the Note. This is a manadatory "
                             "field."));
    EXPECT_EQ(w.notesGrid()->view()->toolTip(),
              QStringLiteral("Double click on row to select or press right mouse button for "
                             "options"));
    EXPECT_TRUE(w.notePage()->dbeTag->toolTip().isEmpty());
    window.reset();
    state.SystemSettings.ShowHint = 0;
    EXPECT_TRUE(show(nbid).notePage()->dbeSubject->toolTip().isEmpty());
}

// Lists ------------------------------------------------------------------------------------------

TEST_F(NotebookWindowTest, GroupListsDecidesWhetherBothListsGroupByTheHiddenCategory) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    // Census is added before Baptism, so insertion order and category order differ.
    addNote(nbid, {QStringLiteral("Census"), QStringLiteral("CENSUS")});
    addNote(nbid, {QStringLiteral("Baptism"), QStringLiteral("BMD")});
    const QString category = QStringLiteral("Category");
    const struct {
        int groupLists;
        bool notesGrouped, searchGrouped;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        state.SystemSettings.GroupLists = c.groupLists;
        TfmNotebook& w = show(nbid);
        const auto groupedBy = [&](DataGrid* grid) {
            return grid->groupColumn().compare(category, Qt::CaseInsensitive) == 0;
        };
        EXPECT_EQ(groupedBy(w.notesGrid()), c.notesGrouped) << c.groupLists;
        EXPECT_EQ(w.notesGrid()->isColumnVisible(category), !c.notesGrouped) << c.groupLists;
        EXPECT_EQ(groupedBy(w.searchGrid()), c.searchGrouped) << c.groupLists;
        EXPECT_EQ(w.searchGrid()->isColumnVisible(category), !c.searchGrouped) << c.groupLists;
        const DatasetModel& list = *w.notesGrid()->model();
        const QString first =
            list.index(0, list.columnOf(QStringLiteral("Subject"))).data().toString();
        // Grouping sorts by category, so BMD's Baptism comes before CENSUS's Census. Ungrouped,
        // insertion order puts Census first.
        EXPECT_EQ(first, QLatin1String(c.notesGrouped ? "Baptism" : "Census")) << c.groupLists;
        if (c.notesGrouped) {
            EXPECT_EQ(w.notesGrid()->groupCaption(0), QStringLiteral("Category : BMD"));
        }
        window.reset();
    }
    // Grouping happens in the grid: the notes dataset stays ordered by NBID, then ITEM.
    EXPECT_EQ(notes().order(), (QStringList{QStringLiteral("NBID"), QStringLiteral("ITEM")}));
}

TEST_F(NotebookWindowTest, ANewNoteStaysCurrentInAGroupedList) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    addNote(nbid, {QStringLiteral("Wills"), QStringLiteral("PROBATE")});
    state.SystemSettings.GroupLists = 1;
    TfmNotebook& w = show(nbid);
    saveNewNote(w, QStringLiteral("Banns")); // UNASSIGNED sorts after PROBATE...
    EXPECT_EQ(notes().text(QStringLiteral("Subject")), QStringLiteral("Banns"));
    saveNewNote(w, QStringLiteral("Apprenticeship"));
    // Leaving the category editor after a save can rewrite the category, yet the new note stays
    // current.
    w.dbeCategoryExit();
    EXPECT_EQ(notes().text(QStringLiteral("Subject")), QStringLiteral("Apprenticeship"));
    EXPECT_EQ(state.CurrentNoteItem, notes().integer(QStringLiteral("Item")));
}

TEST_F(NotebookWindowTest, TheListShowsItsColumnsAndATagTickIsStoredAtOnce) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    const qint64 item = addNote(nbid, {QStringLiteral("Census")});
    TfmNotebook& w = show(nbid);
    DatasetModel& model = *w.notesGrid()->model();
    QStringList shown;
    for (int c = 0; c < model.columnCount(); ++c) {
        // Collects the headers of the visible columns only.
        if (w.notesGrid()->isColumnVisible(model.fieldName(c)))
            shown << model.headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList{"Tag", "Category", "Subject", "Active"}));
    // Field Tag2 is headed Tag and can be ticked. Field Tag is headed Active and cannot be ticked,
    // and Subject cannot be edited in the grid.
    const int tag = model.columnOf(QStringLiteral("Tag2"));
    const int active = model.columnOf(QStringLiteral("Tag"));
    EXPECT_FALSE(model.flags(model.index(0, active)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, model.columnOf(QStringLiteral("Subject")))) &
                 Qt::ItemIsEditable);
    // The tick is stored at once, without Edit or Save, and without using a number.
    ASSERT_TRUE(model.setData(model.index(0, tag), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(notes().state(), State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TAG2 FROM pelmar WHERE ITEM = ?"), {item}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")), 0); // no Save
}

TEST_F(NotebookWindowTest, TheActiveListReplacesTheSearchResults) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    const qint64 active = addNote(nbid, {QStringLiteral("Census")});
    addNote(nbid, {QStringLiteral("Will")});
    // A stale search row, which the active-list command must clear.
    dm.dBase.run(QStringLiteral("INSERT INTO pelsnb (NBID, ITEM, SUBJECT) VALUES (?, 77, 'Old')"),
                 {nbid});
    TfmNotebook& w = show(nbid);
    // With no active note, the command shows a message and stays on All Notes, but still clears
    // pelsnb.
    w.NoteActiveListExecute();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("Search Result"));
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewAllNotes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelsnb")), 0);

    // TAG = 1 is what makes a note active.
    dm.dBase.run(QStringLiteral("UPDATE pelmar SET TAG = 1 WHERE ITEM = ?"), {active});
    w.NoteActiveListExecute();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewSearchResults);
    EXPECT_EQ(w.header()->text(), QStringLiteral("   Hale : Search Results"));
    EXPECT_EQ(w.searchGrid()->model()->rowCount(), 1);
    // The results come only from the open notebook, so the Notebook column is hidden.
    EXPECT_FALSE(w.searchGrid()->isColumnVisible(QStringLiteral("Notebook")));
    w.SearchSelectNoteExecute();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
    EXPECT_EQ(notes().integer(QStringLiteral("Item")), active);
}

TEST_F(NotebookWindowTest, SearchesFillTheResultsAndTheSearchBoxList) {
    const qint64 first = addNotebook(QStringLiteral("Hale"));
    addNote(addNotebook(QStringLiteral("Lovell")), {QStringLiteral("Lovell will")});
    addNote(first, {QStringLiteral("Hale census")});
    TfmNotebook& w = show(first);
    // Enter in the box searches the open Notebook.
    QTest::keyClicks(w.searchBox()->lineEdit(), QStringLiteral("lovell"));
    // Return searches the open notebook only. "lovell" appears only in the other notebook, so the
    // search finds nothing.
    QTest::keyClick(w.searchBox()->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("Search Result"));
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewAllNotes);
    // Searching every notebook reuses the box text and finds the other notebook's note.
    w.NoteSearchAllExecute();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewSearchResults);
    const DatasetModel& results = *w.searchGrid()->model();
    EXPECT_EQ(results.rowCount(), 1);
    EXPECT_EQ(w.searchBox()->count(), 2); // each search adds its text
    EXPECT_EQ(w.searchBox()->currentText(), QStringLiteral("lovell"));
    // Results of every Notebook name each Note's Notebook; those of the open one need not.
    const QString notebook = QStringLiteral("Notebook");
    EXPECT_TRUE(w.searchGrid()->isColumnVisible(notebook));
    EXPECT_EQ(results.index(0, results.columnOf(notebook)).data(), QStringLiteral("Lovell"));
    w.searchBox()->setEditText(QStringLiteral("census"));
    // Searching the open notebook refills the same results model and hides the Notebook column
    // again.
    w.NoteSearchCurrentNotebookExecute();
    EXPECT_EQ(results.rowCount(), 1);
    EXPECT_FALSE(w.searchGrid()->isColumnVisible(notebook));
}

TEST_F(NotebookWindowTest, ARelatedCategoryOpensOnItsNotesInEveryNotebook) {
    const qint64 first = addNotebook(QStringLiteral("Hale"));
    addNote(addNotebook(QStringLiteral("Lovell")),
            {QStringLiteral("Lovell will"), QStringLiteral("PROBATE")});
    addNote(first, {QStringLiteral("Hale will"), QStringLiteral("PROBATE")});
    addNote(first, {QStringLiteral("Hale census"), QStringLiteral("CENSUS")});
    // A related category set before opening makes the window open on that category's notes across
    // all notebooks. Here those are the two PROBATE notes. The setting stays after use.
    state.RelatedCategory = QStringLiteral("PROBATE");
    TfmNotebook& w = show(first);
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewSearchResults);
    EXPECT_EQ(w.searchGrid()->model()->rowCount(), 2);
    EXPECT_EQ(state.RelatedCategory, QStringLiteral("PROBATE"));
}

TEST_F(NotebookWindowTest, ChoosingANoteOfAnotherNotebookAsksBeforeOpeningIt) {
    const qint64 first = addNotebook(QStringLiteral("Hale"));
    // Counter 40 on the second notebook, which FileNoCounter must take on when that notebook is
    // opened.
    const qint64 second = addNotebook(QStringLiteral("Lovell"), {"L", "-", "", 0, 40, 1});
    dm.dBase.run(QStringLiteral("UPDATE pelcfg SET SNSOURCE = 'Archive' WHERE NBID = ?"), {second});
    addNote(first, {QStringLiteral("Hale census"), QStringLiteral("CENSUS")});
    const qint64 wanted =
        addNote(second, {QStringLiteral("Lovell census"), QStringLiteral("CENSUS")});
    TfmNotebook& w = show(first);
    w.searchBox()->setEditText(QStringLiteral("census"));
    w.NoteSearchAllExecute();
    ASSERT_EQ(w.currentView(), TfmNotebook::ViewSearchResults);
    EXPECT_EQ(w.searchGrid()->model()->rowCount(), 2);
    // Moves the results cursor to the note held in the other notebook.
    ASSERT_TRUE(dm.tbNBSearch->locate(QStringLiteral("Item"), wanted));

    // No keeps the active notebook, the view, and host.opened as they were.
    ui.answer(MessageButton::No);
    w.SearchSelectNoteExecute();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(
        QStringLiteral("The selected item is held in a different Notebook")));
    EXPECT_EQ(ui.messages()[0].buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_EQ(state.ActiveNotebookId, first);
    EXPECT_TRUE(host.opened.size() == 1);
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewSearchResults);

    ui.answer(MessageButton::Yes);
    // Yes makes the second notebook active, and loads its counter, header and labels. The notes
    // dataset now holds that notebook's single note.
    w.SearchSelectNoteExecute();
    EXPECT_EQ(state.ActiveNotebookId, second);
    EXPECT_EQ(host.opened.back(), second);
    EXPECT_EQ(state.FileNoCounter, 40);
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
    EXPECT_EQ(w.header()->text(), QStringLiteral("   Lovell"));
    EXPECT_EQ(w.notePage()->lblSource->text(), QStringLiteral("Archive"));
    EXPECT_EQ(notes().integer(QStringLiteral("Item")), wanted);
    EXPECT_EQ(notes().recordCount(), 1);
    // The results stay for the next choice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelsnb")), 2);
}

TEST_F(NotebookWindowTest, SwitchingViewsKeepsTheCurrentNoteAndLeavingSavesAnEdit) {
    const qint64 nbid = addNotebook(QStringLiteral("Hale"));
    addNote(nbid, {QStringLiteral("First")});
    const qint64 second = addNote(nbid, {QStringLiteral("Second")});
    TfmNotebook& w = show(nbid);
    // The located note stays current through the change of view.
    ASSERT_TRUE(notes().locate(QStringLiteral("Item"), second));
    w.SelectNoteAllExecute();
    EXPECT_EQ(w.notePage()->dbeSubject->text(), QStringLiteral("Second"));
    w.TakeSelectedNoteItem();
    EXPECT_EQ(state.CurrentNoteItem, second);
    w.NoteEditExecute();
    type(w.notePage()->dbeSubject, QStringLiteral("Second, revised"));
    // Showing a sub-page while editing posts the edit and returns to Browse.
    w.ShowNotePage(NotePage::General);
    EXPECT_EQ(notes().state(), State::Browse);
    EXPECT_EQ(w.notePage()->currentSubPage(), NotePage::General);
    w.NoteEditExecute();
    // This edit is left pending for the window's closing to save.
    type(w.notePage()->dbeSubject, QStringLiteral("Second, final"));
    window.reset(); // leaving the module
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBJECT FROM pelmar WHERE ITEM = ?"), {second}),
              QStringLiteral("Second, final"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")), 0); // no number
    EXPECT_FALSE(notes().active());
}

TEST_F(NotebookWindowTest, ReportsTakesTheNoteShownAndIsOffWhileANoteIsEdited) {
    const qint64 nbid = addNotebook("Parish");
    const qint64 item = addNote(nbid, {"Baptism of John Hale"});
    TfmNotebook& w = show(nbid);
    // Reports is disabled while a note is edited and enabled again after Cancel.
    w.NoteEdit->trigger();
    EXPECT_FALSE(w.NoteReports->isEnabled());
    w.NoteCancel->trigger();
    // With no current note recorded, Reports takes the note shown, and opens the report selector
    // once.
    state.CurrentNoteItem = 0;
    w.NoteReports->trigger();
    EXPECT_EQ(host.reportSelectorsShown, 1);
    EXPECT_EQ(state.CurrentNoteItem, item);
}

} // namespace
