/*
 * Drives the main window through MainWindowFixture. Each test prepares a data directory with
 * Notebooks, Notes and settings rows, starts the window, and then shows it, switches modules,
 * follows links, closes it or changes settings. The results are checked against the shared state,
 * the database tables and the messages recorded in place of dialogs. Answers to questions are
 * queued before the action that asks them. The `opened` list collects each address handed outside
 * the program. The OpenLink tests call classifyLink and resolveDocumentPath with no window at all.
 */
#include "addressbook/AddressEntryPage.h"
#include "addressbook/fAddressBook.h"
#include "notebook/NotePage.h"
#include "notebook/fNotebook.h"
#include "shell/DataDirectoryChoice.h"
#include "shell/NotebookOperations.h"
#include "shell/OpenLink.h"
#include "shell/fIntroduction.h"
#include "shell/fMain.h"
#include "store/StoreDatabase.h"
#include "support/FileContents.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"
#include "widgets/Actions.h"
#include "widgets/DataGrid.h"
#include "widgets/Icons.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <random>

namespace {

// Adds the setups several tests share to MainWindowFixture: a default Parish Notebook, a window
// already shown on it, and a data directory whose database cannot be opened.
class MainWindowTest : public MainWindowFixture {
protected:
    // The Notebook "Parish" (3), the default, holding Notes of these subjects; its number is not
    // its row's place in the table.
    void addParishNotebook(const QStringList& subjects = {}) {
        // Tests look the Notebook up by this id. A fixed value keeps those checks independent of
        // the order in which rows are added.
        addNotebook(QStringLiteral("Parish"), {.id = 3});
        for (const QString& subject : subjects)
            addNote(3, {subject});
        // Storing DEFAULTNBID is what makes the started window open this Notebook. Without it the
        // window stays on the Introduction, as the empty-directory test shows.
        writeSystemSettings({{"DEFAULTNBID", 3}});
    }

    // The main window shown on the Parish Notebook, which opens in it.
    TfmMain& showOnParish(const QStringList& subjects = {}) {
        addParishNotebook(subjects);
        // start only builds the window. The default Notebook opens once the window is shown, so
        // showStarted must run before moduleWindow is the Notebook.
        TfmMain& main = start();
        showStarted(main);
        return main;
    }

    // A data directory whose database file is not a database.
    QString damagedDataDirectory() {
        const QString damaged = dir.mkdir(QStringLiteral("damaged"));
        // The file is filled with 'x' bytes and has no database header, so opening it fails the
        // way a corrupted file would.
        writeFile(databaseFilePath(damaged), QByteArray(4096, 'x'));
        return damaged;
    }
};

TEST_F(MainWindowTest, TheCaptionIsTheProductAndItsVersion) {
    // The caption is the product name and the file version with one space between them.
    const TfmMain& main = start();
    EXPECT_EQ(main.windowTitle(), state.ProductName + QLatin1Char(' ') + state.FileVersion);
}

TEST_F(MainWindowTest, FirstStartOnAnEmptyDirectoryShowsTheIntroduction) {
    // The directory is given to start, so no data-directory question is asked. That is why the
    // list of requests must stay empty.
    TfmMain& main = start(dir.mkdir(QStringLiteral("empty")));
    main.FormShow();
    EXPECT_TRUE(ui.requests().empty());
    EXPECT_NE(qobject_cast<TfmIntroduction*>(main.moduleWindow()), nullptr);
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction);
    // With no Notebook stored, the Notebook command stays disabled. GridLine keeps its zero
    // default, and no pelcfg row is created by the start.
    EXPECT_FALSE(main.aNotebook->isEnabled());
    EXPECT_EQ(state.SystemSettings.GridLine, 0);
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM pelcfg")).toInt(), 0);
}

TEST_F(MainWindowTest, DefaultNotebookOpensTheNotebookModule) {
    addNotebook(QStringLiteral("Parish research"), {.id = 3});
    // CLOSEBOX is set here only to check that every settings column reaches SystemSettings, not
    // just DEFAULTNBID.
    writeSystemSettings({{"DEFAULTNBID", 3}, {"CLOSEBOX", 1}});
    TfmMain& main = start();
    main.FormShow();
    EXPECT_EQ(state.ActiveNotebookId, 3);
    EXPECT_EQ(state.ActiveNotebookName, QStringLiteral("Parish research"));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(state.ActiveModule, TfmMain::Notebook);
    EXPECT_TRUE(main.aNotebook->isEnabled());
    EXPECT_EQ(state.SystemSettings.CloseBox, 1);
    // The settings table is read at start and is not left open afterwards.
    EXPECT_FALSE(dm.tbSys->active());
}

// A Notebook linked to a Legacy file reads it as the Notebook opens, and shows its Family File
// page; a file that cannot be read is the inaccessible-file warning, and the Notebook opens.
TEST_F(MainWindowTest, ANotebookLinkedToAnUnreadableLegacyFileOpensWithTheWarning) {
    const QString family = dir.filePath(QStringLiteral("family.fdb"));
    writeFile(family, QByteArray("not a family file"));
    addNotebook(QStringLiteral("Parish"), {.id = 3});
    // The pelcfg row is what links the Notebook to the family file. The path goes in as a bound
    // value, so the temporary path needs no quoting.
    dm.dBase.run(QStringLiteral("UPDATE pelcfg SET FamilyFile = 'Legacy Family Tree', "
                                "FamilyPath = ? WHERE NBID = 3"),
                 {family});
    writeSystemSettings({{"DEFAULTNBID", 3}});
    TfmMain& main = start();
    showStarted(main);
    EXPECT_EQ(state.ActiveModule, TfmMain::Notebook);
    // Exactly one message appears: the warning. The failed read must not also raise a second
    // error.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(
        QStringLiteral("This notebook is linked to an inaccessible family file")));
    // The Family File page is found by its object name inside the Notebook window, so it is built
    // even though the file could not be read.
    EXPECT_TRUE(main.moduleWindow()->findChild<QWidget*>(QStringLiteral("fmLegacy")));
}

// Shown, the window paints before it starts and opens the default Notebook; a module the user
// chose before then is kept.
TEST_F(MainWindowTest, TheWindowPaintsBeforeItOpensTheDefaultNotebook) {
    addParishNotebook({"Banns"});
    // The same start is run twice: once left alone, and once with a module chosen between show and
    // exposure.
    for (const bool userChoosesAModule : {false, true}) {
        SCOPED_TRACE(userChoosesAModule);
        TfmMain& main = start();
        main.show();
        // Right after show nothing has been opened yet; the start waits for the window to paint.
        EXPECT_EQ(main.moduleWindow(), nullptr);
        if (userChoosesAModule)
            main.ShowModule(TfmMain::Sources);
        // Waiting for exposure and then processing events lets the queued start run. It must still
        // open Notebook 3, even when it leaves the chosen module in place.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QCoreApplication::processEvents();
        EXPECT_EQ(state.ActiveNotebookId, 3);
        EXPECT_EQ(state.ActiveModule, userChoosesAModule ? TfmMain::Sources : TfmMain::Notebook);
        // Resetting the window destroys it, so the next pass starts a fresh one on the same data.
        window.reset();
    }
}

TEST_F(MainWindowTest, ASettingsRowGivesTheGridsGroupByBoxTheActiveCaptionColour) {
    TfmMain& main = showOnParish();
    // The Highlight colour of the window's palette is the expected value. SystemSettings keeps it
    // as its colour name.
    const QColor caption = main.palette().color(QPalette::Highlight);
    EXPECT_EQ(state.SystemSettings.GroupBoxColor, caption.name());
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    // The three grids checked are the Notes list, the search results and the correspondence page.
    // Each must have taken the colour as the Notebook was built.
    for (const DataGrid* grid :
         {notebook->notesGrid(), notebook->searchGrid(), notebook->correspondencePage()->grid()})
        EXPECT_EQ(grid->groupBoxColor(), caption) << grid->objectName().toStdString();
}

TEST_F(MainWindowTest, DamagedDatabaseIsReportedAndTheWindowStillOpens) {
    // A damaged database does not stop the window. The single error message points the user at
    // Reset Data Path, no module opens and the Notebook command stays off.
    TfmMain& main = start(damagedDataDirectory());
    main.FormShow();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("Reset Data Path")));
    EXPECT_EQ(main.moduleWindow(), nullptr);
    EXPECT_FALSE(main.aNotebook->isEnabled());
}

TEST_F(MainWindowTest, SwitchingToAnotherModuleAndBackReturnsToTheSameNote) {
    TfmMain& main = showOnParish({"Banns", "Burial"});
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->currentView(), TfmNotebook::ViewAllNotes);
    EXPECT_TRUE(main.NoteBar->isVisibleTo(&main));
    // The Notes table is moved to the Burial Note, and its Item is kept to compare after the round
    // trip.
    ASSERT_TRUE(dm.tbNote->locate(QStringLiteral("Subject"), QStringLiteral("Burial")));
    const qint64 burial = dm.tbNote->integer(QStringLiteral("Item"));
    notebook->SelectNoteAllExecute();

    // Leaving the Notebook stores the current Note in LastNoteItem, closes the Notes table and
    // hides the Note toolbar.
    main.ShowModule(TfmMain::AddressBook);
    EXPECT_EQ(state.LastNoteItem, burial);
    EXPECT_FALSE(dm.tbNote->active());
    EXPECT_FALSE(main.NoteBar->isVisibleTo(&main));
    // Coming back builds a new Notebook window, so the pointer is fetched again. It opens on the
    // stored Item in ViewCurrentNote, not in ViewAllNotes as at the start.
    main.ShowModule(TfmMain::Notebook);
    notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->currentView(), TfmNotebook::ViewCurrentNote);
    EXPECT_EQ(dm.tbNote->integer(QStringLiteral("Item")), burial);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MainWindowTest, ExternalBrowserHidesTheWebBrowserCommandAndOpensOutside) {
    // With EXTERNALBROWSER set to 1, the Web Browser command is hidden. Web links then go to the
    // desktop instead of the browser module.
    writeSystemSettings({{"EXTERNALBROWSER", 1}});
    TfmMain& main = start();
    main.FormShow();
    EXPECT_FALSE(main.aBrowser->isVisible());
    main.OpenLink(QStringLiteral("http://www.freebmd.org.uk"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://www.freebmd.org.uk")});
    EXPECT_NE(state.ActiveModule, TfmMain::WebBrowser);
}

TEST_F(MainWindowTest, WebAddressesOpenInTheBrowserModuleByDefault) {
    TfmMain& main = start();
    main.FormShow();
    EXPECT_TRUE(main.aBrowser->isVisible());
    // An all-capitals address starting with WWW counts as a web link. It is kept as typed in
    // BrowserStartUrl, and nothing is handed to the desktop.
    main.OpenLink(QStringLiteral("WWW.FAMILYSEARCH.ORG"));
    EXPECT_EQ(state.ActiveModule, TfmMain::WebBrowser);
    EXPECT_EQ(state.BrowserStartUrl, QStringLiteral("WWW.FAMILYSEARCH.ORG"));
    EXPECT_TRUE(opened.isEmpty());
}

// The Address Book is module 5; its map shows the entry's location on the map service, every
// part of it encoded in the address.
TEST_F(MainWindowTest, TheAddressBooksMapOpensTheLocationEncoded) {
    writeSystemSettings({{"EXTERNALBROWSER", 1}});
    // Each part of the location holds a character that means something in a URL: a non-Latin
    // letter, a quote, '&', '#' and '%'.
    insertRow("peladm", {{"SNAME", "Stadtarchiv"},
                         {"CITY", QString::fromUtf8("Zürich")},
                         {"STATE", "O'Hara & Co #1"},
                         {"COUNTRY", "100% Schweiz"}});
    TfmMain& main = start();
    main.FormShow();
    ASSERT_TRUE(main.ShowModule(TfmMain::AddressBook));
    auto* addressBook = qobject_cast<TfmAddressBook*>(main.moduleWindow());
    ASSERT_NE(addressBook, nullptr);
    addressBook->FormShow();
    addressBook->entryPage()->btnMap->click();
    ASSERT_EQ(opened.size(), 1);
    // An ampersand or a number sign left as it is would cut the location short.
    const QUrl map(opened.first());
    // The address must start with MapSearchAddress from the shared state, so the map service can
    // be changed in one place.
    EXPECT_TRUE(opened.first().startsWith(state.MapSearchAddress)) << opened.first().toStdString();
    EXPECT_FALSE(map.hasFragment());
    // Fully decoded, the query gives back the parts joined by commas, an empty part included. The
    // text must match exactly, so each special character has to have been encoded once, and only
    // once.
    EXPECT_EQ(QUrlQuery(map).queryItemValue("query", QUrl::FullyDecoded),
              QString::fromUtf8("Zürich,,O'Hara & Co #1,100% Schweiz"));
}

TEST(OpenLink, ClassifiesMailWebAndFiles) {
    // Each text is paired with the kind classifyLink must give it. An '@' alone makes a Mail link,
    // but a www part makes the same text Web.
    const struct {
        const char* text;
        LinkKind kind;
    } cases[] = {
        {"archives@somerset.gov.uk", LinkKind::Mail},
        {"WWW.NATIONALARCHIVES.GOV.UK", LinkKind::Web},
        {"Http://mixed.example", LinkKind::File}, // neither all lower nor all upper case
        {"info@www.example.org", LinkKind::Web},
        {"HTTP://EXAMPLE.ORG", LinkKind::Web},
        {"/home/me/census 1851.pdf", LinkKind::File},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyLink(QString::fromLatin1(c.text)), c.kind) << c.text;
}

TEST(OpenLink, DocumentPathsAreFoundWithoutRegardToCase) {
    TempDir dir;
    // Parent folders are created in their real mixed case. The stored paths below spell them in
    // capitals.
    QDir(dir.path()).mkpath(QStringLiteral("Parish/Registers"));
    const QString registers = dir.filePath(QStringLiteral("Parish/Registers"));
    for (const char* name : {"Burials.txt", "census.PDF", "CENSUS.pdf"})
        QFile(registers + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    const QString root = dir.path();
    // Stored paths are matched to the real names whatever their case. A '..' step is followed, and
    // a missing file or an empty path gives an empty result.
    const struct {
        QString stored;
        QString found;
    } cases[] = {
        {root + QStringLiteral("/PARISH/REGISTERS/BURIALS.TXT"),
         registers + QStringLiteral("/Burials.txt")},
        {root + QStringLiteral("/PARISH/REGISTERS/CENSUS.pdf"),
         registers + QStringLiteral("/CENSUS.pdf")}, // the exact name is taken first
        {root + QStringLiteral("/PARISH/REGISTERS/../REGISTERS/BURIALS.TXT"),
         registers + QStringLiteral("/Burials.txt")},
        {root + QStringLiteral("/PARISH/REGISTERS/WILLS.TXT"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveDocumentPath(c.stored), c.found) << c.stored.toStdString();
}

TEST_F(MainWindowTest, LinksToMailAndFilesAndMissingFiles) {
    TfmMain& main = start();
    // A mail address is handed on with a mailto: prefix, and an existing file as a file URL.
    main.OpenLink(QStringLiteral("vicar@stmary.example"));
    const QString document = dir.filePath(QStringLiteral("will.txt"));
    QFile(document).open(QIODevice::WriteOnly);
    main.OpenLink(document);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mailto:vicar@stmary.example"),
                                   QUrl::fromLocalFile(document).toString()}));
    // A missing file hands nothing on. It raises a single File Not Found message instead.
    main.OpenLink(dir.filePath(QStringLiteral("missing.pdf")));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("File Not Found"));
    EXPECT_TRUE(
        ui.messages()[0].text.startsWith(QStringLiteral("The document cannot be located.")));
    // Document paths are stored in capitals.
    main.OpenLink(document.toUpper());
    // Three entries means the missing file added none, and the capitals path was resolved to the
    // real file.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.back(), QUrl::fromLocalFile(document).toString());
    // If the desktop refuses to open the address, a different message is shown than for a missing
    // file.
    main.openUrl = [](const QUrl&) { return false; };
    main.OpenLink(document);
    EXPECT_TRUE(ui.messages().back().text.startsWith(
        QStringLiteral("The URL or Document requested cannot be located")));
}

TEST_F(MainWindowTest, CloseBoxAnsweredNoKeepsTheProgramOnTheIntroduction) {
    // With CLOSEBOX set to 1, closing asks for confirmation first.
    writeSystemSettings({{"CLOSEBOX", 1}});
    TfmMain& main = start();
    main.FormShow();
    main.ShowModule(TfmMain::AddressBook);
    QCloseEvent close;
    // The first close has no answer queued and is refused. The window has already gone back to the
    // Introduction, and the database stays open.
    QCoreApplication::sendEvent(&main, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction);
    EXPECT_EQ(ui.messages().back().text, QStringLiteral("Are you sure that you want to exit?"));
    EXPECT_TRUE(dm.dBase.isOpen());
    // Once Yes is queued, the next close is accepted and closes the database.
    ui.answer(MessageButton::Yes);
    QCloseEvent again;
    QCoreApplication::sendEvent(&main, &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_FALSE(dm.dBase.isOpen());
}

TEST_F(MainWindowTest, ModuleNumbersSwitchTheDisplay) {
    TfmMain& main = start();
    main.FormShow();
    main.ShowModule(TfmMain::Sources);
    EXPECT_EQ(state.ActiveModule, TfmMain::Sources);
    // Numbers that name no module, such as 99 or 6, fall back to the Introduction instead of
    // leaving the previous module shown.
    main.ShowModule(99);
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction);
    main.ShowModule(6); // not a module
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction);
}

TEST_F(MainWindowTest, ResetDataPathStoresTheNewChoiceAndDecliningLeavesItEmpty) {
    state.DataDir.clear(); // a first start, which asks for the data directory
    // Yes to the first-start question lets ResolveDataDirectory settle a directory before the
    // window is built on it.
    ui.answer(MessageButton::Yes);
    ResolveDataDirectory(state);
    TfmMain created(state, dm);
    TempDir next;
    // Reset Data Path asks two things in order: No to the question, then the new path to the
    // folder picker.
    ui.answer(MessageButton::No);
    ui.answer(next.path());
    created.ResetPAth->trigger();
    EXPECT_EQ(created.ResetPAth->text(), QStringLiteral("Reset Data Path"));
    // The settings file holds only the Path group with the new DataDir.
    EXPECT_EQ(readFile(state.SettingsFile), "[Path]\nDataDir=" + next.path().toUtf8() + "\n");
    // With no answers queued, both the question and the picker go unanswered. The choice is marked
    // cancelled and an empty DataDir is written.
    created.ResetDataDirectory(); // question and picker unanswered
    EXPECT_TRUE(state.DataDirChoiceCancelled);
    EXPECT_EQ(readFile(state.SettingsFile), "[Path]\nDataDir=\n");
}

TEST_F(MainWindowTest, DataDirectoryFromTheCommandLineIsNeitherAskedNorReset) {
    // The fixture gives the directory to start, so nothing is asked at start. The reset then only
    // shows a message naming that directory, and no settings file is written.
    TfmMain& main = start();
    EXPECT_TRUE(ui.requests().empty());
    main.ResetDataDirectory();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages().front().text.contains(state.DataDir));
    EXPECT_FALSE(QFile::exists(state.SettingsFile));
}

TEST_F(MainWindowTest, TextTypedAfterManyModuleSwitchesIsSaved) {
    TfmMain& main = showOnParish({"Banns"});
    // A fixed seed makes the same sequence of switches repeat on every run.
    std::mt19937 random(20261215);
    const int modules[] = {TfmMain::Notebook,   TfmMain::NotebookManager, TfmMain::AddressBook,
                           TfmMain::Categories, TfmMain::Introduction,    TfmMain::Sources};
    for (int i = 0; i < 20; ++i) {
        main.ShowModule(modules[random() % std::size(modules)]);
        // Deferred deletions are flushed at random. Some switches then meet the previous module
        // already deleted, and others meet it still waiting for deletion.
        if (random() % 2)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    main.ShowModule(TfmMain::Notebook);
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    // After all the switching, the Note must still be editable and saved without any message.
    notebook->NoteEditExecute();
    notebook->notePage()->rve->insertPlainText(QStringLiteral("Banns read at St Mary's."));
    notebook->NoteSaveExecute();
    EXPECT_TRUE(dm.dBase.scalar(QStringLiteral("SELECT DETAILS FROM pelmar"))
                    .toString()
                    .contains(QStringLiteral("Banns read at St Mary's.")));
    EXPECT_TRUE(ui.messages().empty());
}

// A switch may come from inside the shown module's own event (a link followed in a Note): the
// module is let go at once and deleted only when control is back in the event loop.
TEST_F(MainWindowTest, AModuleLeftIsDeletedOnlyOnceItsEventsAreOver) {
    TfmMain& main = showOnParish({"Banns"});
    // The QPointer turns null when the widget is deleted, so it shows exactly when the left module
    // goes away.
    QPointer<QWidget> left = main.moduleWindow();
    ASSERT_TRUE(left);
    // The switch succeeds and the Notes table is closed at once. The old window still exists until
    // the deferred deletion runs.
    EXPECT_TRUE(main.ShowModule(TfmMain::AddressBook));
    EXPECT_FALSE(dm.tbNote->active());
    EXPECT_TRUE(left);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(left);
}

TEST_F(MainWindowTest, ANoteThatCannotBeStoredKeepsTheNotebookShown) {
    TfmMain& main = showOnParish({"Banns"});
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    notebook->NoteEditExecute();
    notebook->notePage()->rve->insertPlainText(QStringLiteral("Banns read."));
    // The trigger makes every update of pelmar fail with a known message, so the pending edit
    // cannot be stored.
    dm.dBase.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON pelmar BEGIN "
                                 "SELECT RAISE(ABORT, 'disk full'); END"));
    // The switch reports failure. The same Notebook window stays shown and still editing, and the
    // database error text reaches the user.
    EXPECT_FALSE(main.ShowModule(TfmMain::AddressBook));
    EXPECT_EQ(main.moduleWindow(), notebook);
    EXPECT_TRUE(dm.tbNote->editing());
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_TRUE(ui.messages().back().text.contains(QStringLiteral("disk full")));
    // Nor does the program end over it.
    QCloseEvent close;
    QCoreApplication::sendEvent(&main, &close);
    // A close is refused for the same reason, so the typed text is not lost.
    EXPECT_FALSE(close.isAccepted());
    dm.dBase.exec(QStringLiteral("DROP TRIGGER refuse"));
    // Once the trigger is dropped, the same switch stores the Note and goes ahead.
    EXPECT_TRUE(main.ShowModule(TfmMain::AddressBook));
    EXPECT_TRUE(dm.dBase.scalar(QStringLiteral("SELECT DETAILS FROM pelmar"))
                    .toString()
                    .contains(QStringLiteral("Banns read.")));
}

// The number a Save issues and the Note that carries it are stored together or not at all.
TEST_F(MainWindowTest, AFailedSaveUsesUpNoFileNumber) {
    TfmMain& main = showOnParish({"Banns"});
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    // Only inserts into pelmar are refused, so the new Note fails while the rest of the save can
    // run.
    dm.dBase.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON pelmar BEGIN "
                                 "SELECT RAISE(ABORT, 'disk full'); END"));
    notebook->NoteNewExecute();
    notebook->notePage()->dbeSubject->setText(QStringLiteral("Burial"));
    notebook->NoteSaveExecute();
    // The COUNTER column in pelcfg and FileNoCounter in the shared state both stay at 0. The
    // number was not used up by the failed save.
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")).toInt(), 0);
    EXPECT_EQ(state.FileNoCounter, 0);
    EXPECT_TRUE(dm.tbNote->editing());
    dm.dBase.exec(QStringLiteral("DROP TRIGGER refuse"));
    notebook->NoteSaveExecute();
    // The retry issues number 1 and stores the Burial Note next to Banns, making two rows.
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT COUNTER FROM pelcfg")).toInt(), 1);
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM pelmar")).toInt(), 2);
}

TEST_F(MainWindowTest, AfterAFailedStartOnlyCommandsWithoutDataCanBeUsed) {
    TfmMain& main = start(damagedDataDirectory());
    main.FormShow();
    QStringList enabled;
    // Only commands that are enabled, open no submenu and have a caption count, so the list
    // compares by caption alone.
    for (QAction* command : main.findChildren<QAction*>()) {
        if (command->isEnabled() && !command->menu() && !command->text().isEmpty())
            enabled << command->text();
    }
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{"Exit", "Getting Started", "Reset Data Path"}));
}

TEST_F(MainWindowTest, TheNotebookManagerSettlesAPendingNoteAndForgetsARemovedNotebook) {
    TfmMain& main = showOnParish({"Banns"});
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    notebook->NoteNewExecute();
    notebook->notePage()->dbeSubject->setText(QStringLiteral("Burial"));
    // This No answers the question about the unsaved Note, and the new Note is dropped.
    ui.answer(MessageButton::No); // drop the new Note
    main.ShowModule(TfmMain::NotebookManager);
    EXPECT_TRUE(ui.messages().back().text.startsWith(
        QStringLiteral("The Note being edited has not been saved.")));
    // Opening the Notebook Manager has settled the Note: the Notes table is no longer editing, the
    // Note toolbar is hidden and the NoteNew commands are off.
    EXPECT_FALSE(dm.tbNote->editing());
    EXPECT_FALSE(main.NoteBar->isVisibleTo(&main));
    for (QAction* noteCommand : notebook->findChildren<QAction*>(QStringLiteral("NoteNew")))
        EXPECT_FALSE(noteCommand->isEnabled());

    // Yes confirms the deletion of Notebook 3. The active Notebook and the stored default are then
    // both cleared, along with its Notes.
    ui.answer(MessageButton::Yes);
    ASSERT_TRUE(main.notebookOperations().DeleteNotebook(3));
    EXPECT_EQ(state.ActiveNotebookId, 0);
    EXPECT_FALSE(main.aNotebook->isEnabled());
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT DEFAULTNBID FROM pelsys")).toInt(), 0);
    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM pelmar")).toInt(), 0);
}

TEST_F(MainWindowTest, TheTransferTableIsMadeAtStart) {
    TfmMain& main = start();
    main.FormShow();
    // The pelxfr table is created during the start even on an empty database, so later code can
    // count on it.
    EXPECT_TRUE(dm.dBase
                    .scalar(QStringLiteral(
                        "SELECT EXISTS (SELECT 1 FROM sqlite_schema WHERE name = 'pelxfr')"))
                    .toBool());
}

// Options' Cancel drops what was typed; whatever wrote the settings row before, there is one.
TEST_F(MainWindowTest, OptionsKeepOneSettingsRowAndCancelDropsTheChanges) {
    addParishNotebook({"Banns"});
    TfmMain& main = start();
    main.FormShow();
    // Emptying pelsys leaves no settings row. SetDefaultNotebook must then write one.
    dm.dBase.exec(QStringLiteral("DELETE FROM pelsys"));
    main.notebookOperations().SetDefaultNotebook({3, QStringLiteral("Parish")});
    // The first Options dialog changes the font size, then cancels.
    ui.answer([this](QDialog& window) {
        dm.tbSys->setValue(QStringLiteral("DefaultFontSize"), 14);
        window.reject();
        return int(QDialog::Rejected);
    });
    main.SystemConfigurationExecute();
    // The second Options dialog changes the font, then accepts.
    ui.answer([this](QDialog& window) {
        dm.tbSys->setValue(QStringLiteral("DefaultFont"), QStringLiteral("Liberation Serif"));
        window.accept();
        return int(QDialog::Accepted);
    });
    main.SystemConfigurationExecute();
    Statement rows = dm.dBase.prepare(
        QStringLiteral("SELECT DEFAULTNBID, DEFAULTFONTSIZE, DEFAULTFONT FROM pelsys"));
    // Exactly one row remains. It holds the default Notebook, the font size from before the
    // cancelled change, and the accepted font.
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 3);
    EXPECT_EQ(rows.value(1).toInt(), 8);
    EXPECT_EQ(rows.value(2).toString(), QStringLiteral("Liberation Serif"));
    EXPECT_FALSE(rows.next());
}

} // namespace

// On a desktop without Breeze the program shows its own copy of the theme: every icon a
// command names is in that copy, and every tool button the user can see shows a picture or
// a caption.
TEST_F(MainWindowTest, EveryIconIsInTheProgramsOwnCopyOfItsIconTheme) {
    const QStringList desktopPaths = QIcon::themeSearchPaths();
    const QString desktopTheme = QIcon::themeName();
    // The scope guard puts back the desktop's theme paths and theme name even if a check fails, so
    // later tests see the usual icons.
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(desktopPaths);
        QIcon::setThemeName(desktopTheme);
    });
    // Only the program's resource folder is searched, so any icon missing from the program's own
    // copy shows up here.
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    useProgramIconTheme();
    TfmMain& main = showOnParish();
    ASSERT_NE(qobject_cast<TfmNotebook*>(main.moduleWindow()), nullptr);

    int named = 0;
    for (const QAction* action : main.findChildren<QAction*>()) {
        // Commands whose theme icon name is empty name no theme icon and are skipped.
        const QString name = themeIconName(action);
        if (name.isEmpty())
            continue;
        ++named;
        EXPECT_TRUE(QIcon::hasThemeIcon(name))
            << action->objectName().toStdString() << " names " << name.toStdString();
    }
    EXPECT_GT(named, 50); // the main window's, the Notebook window's and the editor's
    for (const QToolButton* button : main.findChildren<QToolButton*>()) {
        // Hidden buttons are skipped. Only buttons the user can see must show an icon at 16 pixels
        // or a caption.
        if (!button->isVisibleTo(&main))
            continue;
        EXPECT_TRUE(!button->icon().pixmap(16).isNull() || !button->text().isEmpty())
            << button->objectName().toStdString() << " " << button->toolTip().toStdString();
    }
}
