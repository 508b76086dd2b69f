/*
 * Tests the Notebook window's sub-record pages and lists for correspondence, included persons,
 * research and associated documents. These are stored in pelcor, pelper, pelres and peldoc and
 * tied to their Note by ITEM. The fixture builds two Notebooks with Notes and makes the second
 * Note of the first Notebook the one the window opens on. Each test then drives the window's
 * actions and checks the tables with SQL. Dialogs that commands open are answered by scripts
 * queued on ui; a script can type, click Save, press Escape, or return a result without showing
 * anything.
 */
#include "NotebookWindowFixture.h"

#include "notebook/NotePage.h"
#include "notebook/fNotebookCorrespondence.h"
#include "notebook/fNotebookDocuments.h"
#include "notebook/fNotebookPersons.h"
#include "notebook/fNotebookResearch.h"
#include "notebook/fRepositoryAvailable.h"
#include "store/DatasetModel.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordNavigator.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <typeinfo>

namespace {

using State = Dataset::State;

// A Notebook whose current Note has sub-records of every kind, and a second Notebook with a
// correspondence entry of its own.
class SubRecordsTest : public NotebookWindowTest {
protected:
    // state.LastNoteItem picks the Note the window opens on. Rows added to note are expected in
    // the pages, while rows added to firstNote must stay out of them and be reached through the
    // lists instead.
    void SetUp() override {
        NotebookWindowTest::SetUp();
        notebookId = addNotebook(QStringLiteral("Hale"));
        otherNotebookId = addNotebook(QStringLiteral("Lovell"));
        firstNote = addNote(notebookId, {QStringLiteral("Baptisms")});
        note = addNote(notebookId, {QStringLiteral("Burials")});
        otherNote = addNote(otherNotebookId, {QStringLiteral("Lovell letters")});
        state.LastNoteItem = note;
    }

    // The grid's texts of one column, top to bottom.
    static QStringList columnTexts(const DataGrid& grid, const QString& field) {
        // Reads through the model's display data, so the texts come in the grid's own sort order
        // and formatting.
        QStringList texts;
        const DatasetModel& model = *grid.model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.data(model.index(row, model.columnOf(field))).toString();
        return texts;
    }

    // A modal-window script that records which window was opened in which mode.
    ScriptedInteraction::ModalScript recordWindow(QString& opened) {
        // Records the dialog's dynamic type name and its "tag" property, which carries the mode,
        // then returns 0 as the result without showing the window.
        return [&opened](QDialog& window) {
            opened = QString::fromLatin1(typeid(window).name()) + QLatin1Char('/') +
                     window.property("tag").toString();
            return 0;
        };
    }

    template <typename Window>
    static QString windowName(int mode) {
        // Builds the same "type/mode" string from a class, so it compares equal to what
        // recordWindow records on any compiler's type names.
        return QString::fromLatin1(typeid(Window).name()) + QLatin1Char('/') +
               QString::number(mode);
    }

    qint64 notebookId = 0;
    qint64 otherNotebookId = 0;
    qint64 firstNote = 0;
    qint64 note = 0;
    qint64 otherNote = 0;
};

// Sub-pages ------------------------------------------------------------------------------------

TEST_F(SubRecordsTest, EachSubPageListsTheNotesRowsInItsSortOrder) {
    // The table columns are upper case, while the grid fields below are lower case.
    const std::pair<SubRecord, const char*> listed[] = {{SubRecord::Correspondence, "NAME"},
                                                        {SubRecord::Person, "GNAME"},
                                                        {SubRecord::Research, "DOCUMENT"},
                                                        {SubRecord::Document, "PATHNAME"}};
    for (const auto& [kind, column] : listed) {
        // The three values go in out of order, so a sorted result shows the page sorts. The row on
        // firstNote must not be listed.
        for (const char* value : {"Smith", "Adams", "Jones"})
            addSubRecord(kind, note, {{column, value}});
        addSubRecord(kind, firstNote, {{column, "Other Note"}});
    }
    TfmNotebook& w = show(notebookId);
    const std::pair<SubRecordPage*, const char*> pages[] = {{w.correspondencePage(), "name"},
                                                            {w.personsPage(), "gname"},
                                                            {w.researchPage(), "document"},
                                                            {w.documentsPage(), "pathname"}};
    for (const auto& [page, field] : pages) {
        // Paths are kept in capitals.
        EXPECT_EQ(
            columnTexts(*page->grid(), QString::fromLatin1(field)).join(QLatin1Char(',')).toUpper(),
            QStringLiteral("ADAMS,JONES,SMITH"))
            << field;
    }
    const DataGrid& correspondence = *w.correspondencePage()->grid();
    // The correspondence name column is headed "Contact", and its item column is hidden.
    EXPECT_EQ(correspondence.model()->headerData(
                  correspondence.model()->columnOf(QStringLiteral("name")), Qt::Horizontal),
              QStringLiteral("Contact"));
    EXPECT_FALSE(correspondence.isColumnVisible(QStringLiteral("item")));
}

// The sub-pages' grids wait until the Current Note page shows them; their commands act before
// that on the row the grid will show as current, and a grid built later shows the window's
// settings and the order it lists by.
TEST_F(SubRecordsTest, SubPageGridsAreBuiltWhenFirstShownAndTheirCommandsWorkBefore) {
    for (const char* name : {"Smith", "Adams"})
        addSubRecord(SubRecord::Correspondence, note, {{"NAME", name}});
    // GridLine is set before the window exists. The research grid built later must show grid lines
    // from it.
    state.SystemSettings.GridLine = 1;
    TfmNotebook& w = show(notebookId);
    // The window is shown so a grid built later can report itself visible.
    w.show();
    ASSERT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
    for (SubRecordPage* page :
         {w.personsPage(), w.correspondencePage(), w.researchPage(), w.documentsPage()})
        EXPECT_FALSE(page->gridBuilt()) << page->objectName().toStdString();

    SubRecordPage& correspondence = *w.correspondencePage();
    ui.answer(MessageButton::Yes);
    // The list sorts by name, so Adams would be the grid's current row. Deleting it with Yes
    // leaves Smith, even though no grid has been built yet.
    correspondence.deleteAction()->trigger();
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM pelcor")), QStringList({"Smith"}));
    // The preview is switched on before the grid exists; the action's caption and the grid's
    // preview must both follow.
    correspondence.previewAction()->trigger();
    EXPECT_EQ(correspondence.previewAction()->text(), QStringLiteral("Hide Details"));
    EXPECT_TRUE(correspondence.grid()->previewVisible());

    w.ShowNotePage(NotePage::Research);
    ASSERT_TRUE(w.researchPage()->gridBuilt());
    const DataGrid& research = *w.researchPage()->grid();
    EXPECT_TRUE(research.isVisible());
    EXPECT_TRUE(research.view()->showGrid());
    // The sort indicator rests on document, the research page's order column.
    EXPECT_EQ(research.view()->horizontalHeader()->sortIndicatorSection(),
              research.model()->columnOf(QStringLiteral("document")));
    // Showing the research page builds only that grid; the persons page is still waiting.
    EXPECT_FALSE(w.personsPage()->gridBuilt());
}

TEST_F(SubRecordsTest, DeletingAsksWithThePagesOwnPhraseAndReportsAnEmptyList) {
    TfmNotebook& w = show(notebookId);
    const struct {
        SubRecordPage* page;
        SubRecord kind;
        const char* firstLine;
    } cases[] = {
        {w.correspondencePage(), SubRecord::Correspondence,
         "You are about to delete a Correspondence Item."},
        {w.researchPage(), SubRecord::Research, "You are about to delete a Research item.."},
        {w.personsPage(), SubRecord::Person, "You are about to delete an Included Person.."},
        {w.documentsPage(), SubRecord::Document, "You are about to delete an Associated Document."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        Dataset& records = c.page->records();
        const std::size_t before = ui.messages().size();
        c.page->deleteAction()->trigger();
        // With no rows, deleting asks nothing and shows one Search Result notice instead.
        ASSERT_EQ(ui.messages().size(), before + 1);
        EXPECT_EQ(ui.messages().back().caption, QStringLiteral("Search Result"));

        addSubRecord(c.kind, note);
        // addSubRecord writes the table directly, so the page's dataset is refreshed to see the
        // new row.
        records.refresh();
        ui.answer(MessageButton::No);
        c.page->deleteAction()->trigger();
        // The confirmation's first line, cut at CR LF, is the page's own phrase; No keeps the row.
        EXPECT_EQ(ui.messages().back().text.section(QStringLiteral("\r\n"), 0, 0),
                  QString::fromLatin1(c.firstLine));
        EXPECT_EQ(records.recordCount(), 1);
        ui.answer(MessageButton::Yes);
        c.page->deleteAction()->trigger();
        EXPECT_EQ(records.recordCount(), 0);
    }
    // Each Yes removed the only row of its table, so all four tables end empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM pelcor) + (SELECT COUNT(*) "
                                    "FROM pelres) + (SELECT COUNT(*) FROM pelper) + (SELECT "
                                    "COUNT(*) FROM peldoc)")),
              0);
}

TEST_F(SubRecordsTest, NewEditMaintainAndAdditionalOpenTheWindowsInTheirModes) {
    addSubRecord(SubRecord::Correspondence, note, {{"NAME", "Kew"}});
    TfmNotebook& w = show(notebookId);
    // Finds a Maintain group link by caption. A missing caption gives nullptr, which the ASSERT_NE
    // in the loop catches.
    const auto link = [&w](const QString& caption) -> QAction* {
        for (QAction* action : w.maintainGroup()->links()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    };
    const struct {
        QAction* command;
        QString window;
    } cases[] = {
        {w.NoteAddPerson, windowName<TfmNotebookPersons>(0)},
        {w.NoteAddCorrespondence, windowName<TfmNotebookCorrespondence>(0)},
        {w.NoteAddResearch, windowName<TfmNotebookResearch>(0)},
        {w.NoteAddDocument, windowName<TfmNotebookDocuments>(0)},
        {link(QStringLiteral("Included Persons")), windowName<TfmNotebookPersons>(1)},
        {link(QStringLiteral("Correspondence")), windowName<TfmNotebookCorrespondence>(1)},
        {link(QStringLiteral("Research Log")), windowName<TfmNotebookResearch>(1)},
        {link(QStringLiteral("Assoc. Documents")), windowName<TfmNotebookDocuments>(1)},
        {w.researchPage()->newAction(), windowName<TfmNotebookResearch>(0)},
        {w.documentsPage()->editAction(), windowName<TfmNotebookDocuments>(1)},
    };
    // The Additional menu holds exactly the four add commands, in this order.
    EXPECT_EQ(w.additionalMenu()->actions(),
              QList<QAction*>({w.NoteAddPerson, w.NoteAddCorrespondence, w.NoteAddResearch,
                               w.NoteAddDocument}));
    for (const auto& c : cases) {
        ASSERT_NE(c.command, nullptr);
        SCOPED_TRACE(c.command->text().toStdString());
        QString opened;
        // Each command opens one window, so a fresh script is queued for each.
        ui.answer(recordWindow(opened));
        c.command->trigger();
        EXPECT_EQ(opened, c.window);
    }
    // A double-click on a row edits it.
    QString opened;
    ui.answer(recordWindow(opened));
    // Emitting the grid's signal directly stands in for a double-click on row 0.
    Q_EMIT w.correspondencePage()->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, windowName<TfmNotebookCorrespondence>(1));
}

TEST_F(SubRecordsTest, ANoteWithoutANumberYetOffersNoSubRecordCommands) {
    TfmNotebook& w = show(notebookId);
    QList<QAction*> commands{w.NoteAddPerson, w.NoteAddCorrespondence, w.NoteAddResearch,
                             w.NoteAddDocument, w.researchPage()->deleteAction()};
    commands += w.maintainGroup()->links();
    // A new Note has no Item yet, so every sub-record command and every Maintain link is disabled.
    w.NoteNewExecute();
    for (QAction* command : commands)
        EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
    w.NoteAddCorrespondence->trigger();
    // Triggering a disabled command opens nothing, so no dialog request is made.
    EXPECT_TRUE(ui.requests().empty());

    type(w.notePage()->dbeSubject, QStringLiteral("Marriages"));
    // Saving gives the Note its Item, which enables the commands again.
    w.NoteSaveExecute();
    for (QAction* command : commands)
        EXPECT_TRUE(command->isEnabled()) << command->text().toStdString();
    // The script shows the dialog, types a name and saves, so the row lands in pelcor under the
    // new Note's Item.
    ui.answer([this](QDialog& window) {
        window.show();
        auto& correspondence = static_cast<TfmNotebookCorrespondence&>(window);
        type(correspondence.dbeCorPersonName, QStringLiteral("Registrar"));
        correspondence.sbtnCorSave->click();
        return 0;
    });
    w.NoteAddCorrespondence->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM pelcor WHERE ITEM = ?"),
                     {notes().integer(QStringLiteral("Item"))}),
              QStringLiteral("Registrar"));
}

TEST_F(SubRecordsTest, WhileTheNoteIsEditedItsSubRecordsStayListedAndEditTheChosenOne) {
    addSubRecord(SubRecord::Correspondence, note, {{"NAME", "Kew"}});
    addSubRecord(SubRecord::Correspondence, note, {{"NAME", "Taunton"}});
    TfmNotebook& w = show(notebookId);
    w.NoteViewCurrentExecute(); // edits the Note
    type(w.notePage()->dbeSubject, QStringLiteral("Burials, 1840-1860"));
    ASSERT_EQ(notes().state(), State::Edit);
    DataGrid& grid = *w.correspondencePage()->grid();
    EXPECT_EQ(columnTexts(grid, QStringLiteral("name")),
              QStringList({QStringLiteral("Kew"), QStringLiteral("Taunton")}));
    // Locating Taunton makes it the chosen row; the edit command must open on it rather than on
    // the first row.
    ASSERT_TRUE(dm.tbCor->locate(QStringLiteral("name"), QStringLiteral("Taunton")));
    ui.answer([this](QDialog& window) {
        window.show();
        auto& correspondence = static_cast<TfmNotebookCorrespondence&>(window);
        // The dialog opens with the chosen row already in edit.
        EXPECT_EQ(dm.tbCor->state(), State::Edit);
        type(correspondence.dbeCorPersonName, QStringLiteral("Taunton Archives"));
        correspondence.sbtnCorSave->click();
        return 0;
    });
    w.correspondencePage()->editAction()->trigger();
    EXPECT_EQ(columnTexts(grid, QStringLiteral("name")),
              QStringList({QStringLiteral("Kew"), QStringLiteral("Taunton Archives")}));
    // Still two rows, so the edit changed Taunton in place instead of adding a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelcor")), 2);
}

TEST_F(SubRecordsTest, AnEntryLeftPendingByEscapeIsKeptWhenTheNoteChangesOrTheWindowCloses) {
    TfmNotebook& w = show(notebookId);
    const auto escapeWithName = [this](const QString& name) {
        ui.answer([name](QDialog& window) {
            window.show();
            type(static_cast<TfmNotebookCorrespondence&>(window).dbeCorPersonName, name);
            // Escape closes the dialog with the new row typed into. The script returns the
            // dialog's own result.
            QTest::keyClick(&window, Qt::Key_Escape);
            return window.result();
        });
    };
    escapeWithName(QStringLiteral("Kew"));
    w.correspondencePage()->newAction()->trigger();
    // After Escape the row is left pending in Insert, not cancelled.
    ASSERT_EQ(dm.tbCor->state(), State::Insert);
    ASSERT_TRUE(notes().locate(QStringLiteral("Item"), firstNote));
    // Moving to firstNote saved the pending row under the Note it was begun on, and firstNote's
    // grid lists nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITEM FROM pelcor WHERE NAME = 'Kew'")), note);
    EXPECT_TRUE(columnTexts(*w.correspondencePage()->grid(), QStringLiteral("name")).isEmpty());

    escapeWithName(QStringLiteral("Taunton"));
    w.correspondencePage()->newAction()->trigger();
    // Resetting the window while Taunton is still pending writes it under firstNote, the Note then
    // current.
    window.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITEM FROM pelcor WHERE NAME = 'Taunton'")), firstNote);
}

// A new entry nobody typed into is dropped when its Note is left; one that breaks its rules
// keeps the Note where it is until the user corrects or cancels it.
TEST_F(SubRecordsTest, AnEntryLeftEmptyIsDroppedAndAPersonNeedsANameHoweverItIsStored) {
    TfmNotebook& w = show(notebookId);
    const std::pair<SubRecordPage*, const char*> pages[] = {
        {w.correspondencePage(), "pelcor"},
        {w.researchPage(), "pelres"},
        {w.personsPage(), "pelper"},
        {w.documentsPage(), "peldoc"},
    };
    for (const auto& [page, table] : pages) {
        SCOPED_TRACE(table);
        ui.answer([](QDialog& window) {
            window.show();
            QTest::keyClick(&window, Qt::Key_Escape);
            return window.result();
        });
        page->newAction()->trigger();
        // Nothing was typed, so leaving the Note drops the new row and its table stays empty.
        ASSERT_TRUE(notes().locate(QStringLiteral("Item"), firstNote));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0);
        // Going back to note makes the next page's new entry belong to the same Note.
        ASSERT_TRUE(notes().locate(QStringLiteral("Item"), note));
    }

    ui.answer([](QDialog& window) {
        window.show();
        // Only a RIN is typed, leaving both surname and given name blank for a person.
        type(static_cast<TfmNotebookPersons&>(window).dbeEventRin, QStringLiteral("42"));
        QTest::keyClick(&window, Qt::Key_Escape);
        return window.result();
    });
    w.personsPage()->newAction()->trigger();
    const std::size_t before = ui.messages().size();
    // Leaving the Note is refused. runReportingErrors returns false and one notice, naming the
    // missing names, is added.
    EXPECT_FALSE(runReportingErrors([&] { notes().locate(QStringLiteral("Item"), firstNote); }));
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_TRUE(ui.messages().back().text.startsWith(
        QStringLiteral("A Surname or Given Name must be entered")));
    // The refused move leaves the current Note where it was, with nothing saved in pelper.
    EXPECT_EQ(notes().integer(QStringLiteral("Item")), note);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pelper")), 0);
    // Cancels the pending person, which otherwise would still be in Insert when the test ends.
    dm.tbPer->cancel();
}

TEST_F(SubRecordsTest, ResearchItemsCanBeChangedInTheGrid) {
    addSubRecord(SubRecord::Research, note, {{"DOCUMENT", "Parish registers"}});
    TfmNotebook& w = show(notebookId);
    DatasetModel& model = *w.researchPage()->grid()->model();
    // Setting a cell in the research grid writes it straight to the table and leaves no edit open.
    EXPECT_TRUE(model.setData(model.index(0, model.columnOf(QStringLiteral("callno"))),
                              QStringLiteral("PR/7")));
    EXPECT_FALSE(dm.tbRes->editing());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CALLNO FROM pelres")), QStringLiteral("PR/7"));
}

TEST_F(SubRecordsTest, PreviewTogglesRenameThemselves) {
    TfmNotebook& w = show(notebookId);
    const struct {
        QAction* toggle;
        const char* hidden;
        const char* shown;
    } cases[] = {
        {w.correspondencePage()->previewAction(), "Show Details", "Hide Details"},
        {w.researchPage()->previewAction(), "Preview Results", "Hide Preview"},
        {w.documentsPage()->previewAction(), "Show Comments", "Hide Comments"},
        {w.correspondenceList()->previewAction(), "View Correspondence", "Hide Correspondence"},
        {w.researchList()->previewAction(), "View Research Results", "Hide Research Results"},
    };
    for (const auto& c : cases) {
        // Every caption starts in its hidden form and switches to the shown form after one
        // trigger.
        EXPECT_EQ(c.toggle->text(), QString::fromLatin1(c.hidden));
        c.toggle->trigger();
        EXPECT_EQ(c.toggle->text(), QString::fromLatin1(c.shown));
    }
    // The persons page has no preview toggle at all.
    EXPECT_EQ(w.personsPage()->previewAction(), nullptr);
}

TEST_F(SubRecordsTest, OpenDocumentHandsTheStoredPathToTheHost) {
    addSubRecord(SubRecord::Document, note, {{"PATHNAME", "/scans/census.pdf"}});
    TfmNotebook& w = show(notebookId);
    w.documentsPage()->findChild<QAction*>(QStringLiteral("DocumentsOpen"))->trigger();
    // The path goes to the host in the capitals it is stored in.
    EXPECT_EQ(host.links, QStringList({QStringLiteral("/SCANS/CENSUS.PDF")}));
}

TEST_F(SubRecordsTest, TheNoteRepositoryButtonPicksFromTheAddressBookWhileEditing) {
    // SHORTNAME is the value the Note's repository field receives from this address.
    dm.dBase.run(
        QStringLiteral("INSERT INTO peladm (SNAME, SHORTNAME) VALUES ('Record Office', ?)"),
        {QStringLiteral("PRO")});
    TfmNotebook& w = show(notebookId);
    // The Note is not in edit, so the button only shows a notice and opens no window.
    w.dbeRepositoryPropertiesButtonClick();
    ASSERT_EQ(ui.requests().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("This note cannot be edited")));

    w.NoteEditExecute();
    ui.answer([this](QDialog& window) {
        window.show();
        EXPECT_EQ(window.property("tag"), TfmRepositoryAvailable::NoteRepository);
        // Locating PRO in the dialog makes it the address btnSelect takes.
        EXPECT_TRUE(dm.tbAddrM->locate(QStringLiteral("shortname"), QStringLiteral("PRO")));
        static_cast<TfmRepositoryAvailable&>(window).btnSelect->click();
        return window.result();
    });
    w.dbeRepositoryPropertiesButtonClick();
    EXPECT_EQ(w.notePage()->dbeRepository->text(), QStringLiteral("PRO"));
    // Saving writes the chosen short name into the Note's REPOSITORY column.
    w.NoteSaveExecute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT REPOSITORY FROM pelmar WHERE ITEM = ?"), {note}),
              QStringLiteral("PRO"));
}

// Lists of the Notebook ------------------------------------------------------------------------

TEST_F(SubRecordsTest, ListsHoldTheOpenNotebooksRowsAndLeadBackToTheirNote) {
    addSubRecord(SubRecord::Correspondence, firstNote,
                 {{"NAME", "Kew"}, {"REFERENCE", "Asked for the will"}});
    addSubRecord(SubRecord::Correspondence, note, {{"NAME", "Taunton"}});
    // This row belongs to the other Notebook and must not appear in its lists.
    addSubRecord(SubRecord::Correspondence, otherNote, {{"NAME", "Not in this Notebook"}});
    addSubRecord(SubRecord::Research, firstNote, {{"DOCUMENT", "Wills"}, {"CHECKED", 1}});
    // The persons list shows this linked RIN 7 row by surname.
    addSubRecord(SubRecord::Person, firstNote, {{"SNAME", "Hale"}, {"RIN", 7}});
    // No PATHNAME is given, so the documents list reports N under OnSystem.
    addSubRecord(SubRecord::Document, firstNote, {{"DOCUMENT", "Will"}});
    TfmNotebook& w = show(notebookId);
    const struct {
        QAction* list;
        int view;
        DataGrid* grid;
        const char* field;
        QStringList texts;
        QAction* select;
        const char* header;
    } cases[] = {
        {w.NoteCorrespondenceList,
         TfmNotebook::ViewCorrespondence,
         w.correspondenceList(),
         "name",
         {QStringLiteral("Kew"), QStringLiteral("Taunton")},
         w.ViewCorrespendSelect,
         "   Hale : Correspondence Log"},
        {w.NoteResearchList,
         TfmNotebook::ViewResearch,
         w.researchList(),
         "document",
         {QStringLiteral("Wills")},
         w.ViewResearchSelect,
         "   Hale : Research Items"},
        {w.NotePersonList,
         TfmNotebook::ViewPersons,
         w.personsList(),
         "sname",
         {QStringLiteral("Hale")},
         w.ViewPersonSelect,
         "   Hale :Person Analysis"},
        {w.NoteDocumentList,
         TfmNotebook::ViewDocuments,
         w.documentsList(),
         "OnSystem",
         {QStringLiteral("N")},
         w.ViewDocumentSelect,
         "   Hale : Associated Documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Each list switches the view, titles it with the Notebook's name and binds the navigator
        // to its dataset.
        c.list->trigger();
        ASSERT_EQ(w.currentView(), c.view);
        EXPECT_EQ(w.header()->text(), QString::fromLatin1(c.header));
        EXPECT_EQ(w.navigator()->dataset(), c.grid->dataset());
        EXPECT_EQ(columnTexts(*c.grid, QString::fromLatin1(c.field)), c.texts);
        EXPECT_FALSE(c.grid->isColumnVisible(QStringLiteral("Item")));
        Dataset& rows = *c.grid->dataset();
        // In each list the first row belongs to firstNote (Kew sorts before Taunton), so selecting
        // it must bring firstNote up.
        rows.first();
        c.select->trigger();
        EXPECT_EQ(w.currentView(), TfmNotebook::ViewCurrentNote);
        EXPECT_EQ(notes().integer(QStringLiteral("Item")), firstNote);
        // Going back to the Note closes the list's dataset.
        EXPECT_FALSE(rows.active());
    }
    EXPECT_EQ(w.personsList()->view()->objectName(), QStringLiteral("gViewPersonTV"));
    w.NoteResearchListExecute();
    const DatasetModel& research = *w.researchList()->model();
    // CHECKED stored as 1 is shown as a checked box.
    EXPECT_EQ(research.data(research.index(0, research.columnOf(QStringLiteral("checked"))),
                            Qt::CheckStateRole),
              Qt::Checked);
    EXPECT_TRUE(ui.requests().empty());
}

TEST_F(SubRecordsTest, ViewDocumentOpensThePathOrSaysThereIsNone) {
    addSubRecord(SubRecord::Document, firstNote,
                 {{"DOCUMENT", "Will"}, {"PATHNAME", "/scans/will.pdf"}});
    // QVariant() stores NULL, giving a document row with no path.
    addSubRecord(SubRecord::Document, note, {{"DOCUMENT", "Letter"}, {"PATHNAME", QVariant()}});
    TfmNotebook& w = show(notebookId);
    w.NoteDocumentListExecute();
    ASSERT_TRUE(dm.dqViewDoc->locate(QStringLiteral("document"), QStringLiteral("Will")));
    // A stored path shows Y under OnSystem.
    EXPECT_EQ(dm.dqViewDoc->text(QStringLiteral("OnSystem")), QStringLiteral("Y"));
    w.ViewDocumentOpen->trigger();
    // The path reaches the host in capitals, and no dialog is opened.
    EXPECT_EQ(host.links, QStringList({QStringLiteral("/SCANS/WILL.PDF")}));
    EXPECT_TRUE(ui.requests().empty());

    ASSERT_TRUE(dm.dqViewDoc->locate(QStringLiteral("document"), QStringLiteral("Letter")));
    w.ViewDocumentOpen->trigger();
    // With no path nothing more is handed to the host; an information notice is shown instead.
    EXPECT_EQ(host.links.size(), 1);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(
        QStringLiteral("This document does not have a filename or directory path associated\r\n")));
    // The view stays on the documents list after the notice.
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewDocuments);
}

TEST_F(SubRecordsTest, PersonDetailsLooksForAnUnlinkedPersonOnTheFamilyFileView) {
    addSubRecord(SubRecord::Person, firstNote, {{"SNAME", "Linked"}, {"RIN", 42}});
    const qint64 unlinkedKey =
        addSubRecord(SubRecord::Person, note, {{"SNAME", "Unlinked"}, {"RIN", 0}});
    TfmNotebook& w = show(notebookId);
    w.NotePersonListExecute();

    // Without a Family File a linked person has nothing to show.
    ASSERT_TRUE(dm.dqViewPer->locate(QStringLiteral("sname"), QStringLiteral("Linked")));
    w.PersonsDisplayPersonDetails->trigger();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewPersons);
    // Even without a view change, the person's Note becomes the current one.
    EXPECT_EQ(state.CurrentNoteItem, firstNote);

    ASSERT_TRUE(dm.dqViewPer->locate(QStringLiteral("sname"), QStringLiteral("Unlinked")));
    w.PersonsDisplayPersonDetails->trigger();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewFamilyFile);
    // A RIN of 0 sends the view to the Family File and passes the person's own key, the value
    // addSubRecord returned, along with its Note.
    EXPECT_EQ(state.CurrentIncludedPersonKey, unlinkedKey);
    EXPECT_EQ(state.CurrentNoteItem, note);
    EXPECT_TRUE(ui.requests().empty());
}

} // namespace
