/*
 * Drives the Relatively Yours 3 browser over a family folder and a shared folder written as
 * Paradox tables by the fixture. Each test builds the data module over those folders, opens it,
 * makes a new Notebook named Parish active and builds the browser window over the module. Checks
 * read the browser's list grid, the module's control dataset and the modal detail dialog, which
 * the scripted interaction answers. Transfers to Notes and persons are checked with SQL on the
 * pelmar and pelper tables, and failures through the messages the interaction recorded.
 */
#include "FamilyWindowLook.h"
#include "Ry3Fixture.h"
#include "familybrowser/fRy3.h"
#include "familybrowser/fRy3Detail.h"
#include "familyfile/FamilyFileInChild.h"
#include "paradox/Ry3Tables.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "ui/MessageBoxes.h"
#include "widgets/DataGrid.h"
#include "widgets/PropertyGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {

using Comparison = FilterConditionEditor::Comparison;

// Seán married Mary (their son John) and then Ann (their daughter Kate); Mary has a second,
// older name row; one person has no name at all.
Ry3Fixture obrienFamily() {
    // One timestamp shared by the TEXT and RESEARCH rows; no test here checks its value.
    const QDateTime changed(QDate(2001, 5, 4), QTime(10, 30));
    Ry3Fixture family;
    // Name rows take name ref, person ref, surname, first, second name, sex, back ref and birth
    // date; row 3 gives person 2 a second name with back ref 1, so only row 2 is her main name.
    // The CHILDREN rows tie John (person 4) to Seán and Mary and Kate (person 5) to Seán and Ann,
    // and TEXT row 2 has type r, which the detail's notes leave out.
    family.name(1, 1, "O'Brien", "Seán", "Patrick", "M", 0, "19000312")
        .name(2, 2, "Smith", "Mary", QVariant(), "F")
        .name(3, 2, "Smyth", "Maria", QVariant(), "F", 1)
        .name(4, 3, "Jones", "Ann", QVariant(), "F")
        .name(5, 4, "O'Brien", "John", QVariant(), "M", 0, "19221212a")
        .name(6, 5, "O'Brien", "Kate", QVariant(), "F")
        .name(7, 6, QVariant(), QVariant(), QVariant(), "U")
        .add("CHILDREN", {4, 1, 2, 1})
        .add("CHILDREN", {5, 1, 3, 2})
        .add("MARRIAGE", {1, 1, 2})
        .add("MARRIAGE", {2, 3, 1})
        .add("EVENTS", {1, "BIRT", "19000312", "", 0, "Ireland", "Munster", "Cork", "Main St", ""})
        .add("EVENTSPL", {1, 1})
        .add("CODES", {"EV", "BIRT", "Birth", "A"})
        .add("TEXT", {1, 1, "e", "Ann", "Voyage", changed, "Sailed in 1920"})
        .add("TEXT", {2, 1, "r", "Ann", "Plans", changed, "Not a note"})
        .add("RESEARCH", {1, 1, 3, 4, changed, changed, QVariant(), "Find baptism", "At Cork"});
    return family;
}

class Ry3Test : public DataDirectoryFixture {
protected:
    void SetUp() override {
        folder = dir.filePath(QStringLiteral("family"));
        shared = dir.filePath(QStringLiteral("shared"));
        // Every test reads these tables, so writing them must succeed first; an empty text means
        // nothing went wrong.
        ASSERT_EQ(obrienFamily().write(folder, shared), QString());
        state.FamilyFilePath = folder;
        state.FamilyFileType = 2;
        state.SettingsFile = dir.filePath(QStringLiteral("pelmar.ini"));
        // The shared folder reaches the module only through this settings line, so it has to be
        // written before OpenRy3 reads it.
        recordSharedFolder(state.SettingsFile, shared);
        // The module is built here but not opened, so a test can replace it, as the first-records
        // test does, before open() runs.
        dmRy3 = std::make_unique<TdmRy3>(state, readRy3Tables);
    }

    // Opens the tables, then sets the new Notebook active before the browser is built over the
    // module, the Notes data and the state.
    void open() {
        dmRy3->OpenRy3();
        notebook = addNotebook(QStringLiteral("Parish"));
        state.ActiveNotebookId = notebook;
        browser = std::make_unique<TfmRy3>(*dmRy3, dm, state);
    }

    // Fails the test when the Note cannot be found among the Notebook's Notes; with 0 the Notes
    // are opened without looking for one.
    void openNotes(qint64 item = 0) { ASSERT_TRUE(openNotebookNotes(dm, notebook, item)); }

    // Moves the control dataset to the person; the browser's transfer actions work on that record.
    void focus(qint64 personRef) {
        ASSERT_TRUE(list().locate(QStringLiteral("PERSONREF"), personRef));
    }

    // Reads one field of each record by row number and returns the values as text in dataset
    // order.
    static QStringList listed(Dataset& dataset, const char* field) {
        QStringList values;
        for (int row = 0; row < dataset.recordCount(); ++row)
            values
                << dataset.valueAt(row, dataset.fieldIndex(QString::fromLatin1(field))).toString();
        return values;
    }
    QStringList listed(const char* field) { return listed(list(), field); }

    // Shows the person and hands the detail window to `look`; false when no window showed.
    bool showPerson(qint64 personRef, const std::function<void(TfmRy3Detail&)>& look) {
        bool shown = false;
        // The detail window is modal, so this script runs when it shows: it hands the dialog to
        // look and closes it with 0. If ShowRy3Person shows no window, shown stays false.
        ui.answer(ScriptedInteraction::ModalScript([&](QDialog& window) {
            shown = true;
            // A dynamic_cast to a reference throws std::bad_cast if the dialog is some other
            // window.
            look(dynamic_cast<TfmRy3Detail&>(window));
            return 0;
        }));
        dmRy3->ShowRy3Person(personRef);
        return shown;
    }

    // The browser's list rows come from the module's control dataset.
    Dataset& list() { return *dmRy3->tbControl; }
    Dataset& notes() { return *dm.tbNote; }

    QString folder, shared;
    std::unique_ptr<TdmRy3> dmRy3;
    std::unique_ptr<TfmRy3> browser;
    qint64 notebook = 0;
};

TEST_F(Ry3Test, TheListHoldsEachPersonsMainNameInTheOrderOfTheirIds) {
    open();
    // Person 6 is listed though all name parts are blank, and person 2's second name row is not,
    // so each person appears once.
    EXPECT_EQ(listed("PERSONREF"), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(listed("SURNAME").at(1), "Smith");
    EXPECT_TRUE(ui.messages().empty());
    // The cell is read as shown, through the date rule, rather than as the stored 19000312; after
    // opening, the current row holds person 1.
    const int row = list().recNo();
    EXPECT_EQ(browser->list()->shownText(browser->list()->model()->index(
                  row, browser->list()->model()->columnOf(QStringLiteral("BORN_YMD")))),
              "12 Mar 1900");
    EXPECT_TRUE(browser->list()->view()->isColumnHidden(
        browser->list()->model()->columnOf(QStringLiteral("NAMEREF"))));
    // Separators are written as dashes, so the comparison checks the grouping and order of the
    // menu as well as its actions.
    QStringList menu;
    for (QAction* action : browser->list()->menu()->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(menu, QStringList({"-", "Ry3CreateNote", "Ry3AddtoNote", "-", "Ry3CreatePerson",
                                 "Ry3AddtoPerson", "-", "Ry3ViewPerson"}));
    EXPECT_FALSE(browser->AddtoPersonAction->isVisible());
}

// A second reader gives only the first 2 records when the module opens; the rest come from
// readRy3Tables once events are processed, so one pass of the event loop must fill the list to six
// persons.
TEST_F(Ry3Test, TheFirstRecordsShowAtOnceAndTheWholeListOnceTheProgramIsIdle) {
    dmRy3 = std::make_unique<TdmRy3>(
        state, readRy3Tables, [](const QString& folder, const QStringList& tables, Database& into) {
            return readRy3FirstRecords(folder, tables, 2, into);
        });
    open();
    EXPECT_EQ(listed("PERSONREF"), QStringList({"1", "2"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(listed("PERSONREF"), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(ui.messages().empty());
}

// Each case changes the family folder or the settings, opens again and expects no active list and
// no connection; a null caption means no message may appear.
TEST_F(Ry3Test, AFolderOrSharedFolderThatCannotBeReadLeavesTheListEmptyWithItsNotice) {
    const struct {
        const char* what;
        QString familyFolder;
        QByteArray settings; // empty: the shared folder of the fixture
        QString shared;
        const char* caption;
        const char* text;
    } cases[] = {
        {"no family folder", dir.filePath(QStringLiteral("nowhere")), {}, shared, nullptr, nullptr},
        {"shared folder not recorded",
         folder,
         "[Path]\nDataDir=/data\n",
         {},
         "Connection Unsuccessful",
         "Unable to connect to Relatively Yours 3 Files"},
        {"shared folder empty",
         folder,
         {},
         QString(),
         "Connection Unsuccessful",
         "must be run at least 1 time"},
        {"shared folder missing",
         folder,
         {},
         dir.filePath(QStringLiteral("gone")),
         "Warning",
         "Unable to connect family file"},
        {"family folder without tables",
         dir.mkdir(QStringLiteral("empty")),
         {},
         shared,
         "Warning",
         "Unable to connect family file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages gather across cases, so each case counts only what it added.
        const std::size_t before = ui.messages().size();
        state.FamilyFilePath = c.familyFolder;
        // Without settings text the Shared= line is written with the case's folder, which may be
        // empty; otherwise the given text replaces the whole settings file.
        if (c.settings.isEmpty())
            recordSharedFolder(state.SettingsFile, c.shared);
        else
            writeFile(state.SettingsFile, c.settings);
        dmRy3->OpenRy3();
        EXPECT_FALSE(list().active());
        EXPECT_FALSE(dmRy3->connected());
        const std::vector<MessageRequest> messages = ui.messages();
        if (!c.caption) {
            EXPECT_EQ(messages.size(), before);
            continue;
        }
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_EQ(messages.back().caption, c.caption);
        EXPECT_TRUE(messages.back().text.contains(QLatin1String(c.text)))
            << messages.back().text.toStdString();
    }
}

TEST_F(Ry3Test, TheFilterToggleFirstListsEveryNameRowThenTheUsersCondition) {
    open();
    // At first the list holds main names only, so the second name Smyth is missing; the first
    // toggle lists all seven name rows and the button then offers to apply a filter.
    EXPECT_FALSE(listed("SURNAME").contains("Smyth"));
    browser->FilterPersonsExecute();
    EXPECT_TRUE(listed("SURNAME").contains("Smyth"));
    EXPECT_EQ(browser->FilterPersons->text(), "Apply &Filter");

    // The condition names female while the rows store F; the four F rows match, the second name
    // Maria among them, and the button turns to Clear.
    browser->filterEditor()->addCondition("SEX", Comparison::Equals, "female");
    browser->FilterPersonsExecute();
    EXPECT_EQ(listed("FIRST"), QStringList({"Mary", "Maria", "Ann", "Kate"}));
    EXPECT_EQ(browser->FilterPersons->text(), "&Clear");
    // Clearing goes back to all seven name rows, not to the main names only.
    browser->FilterPersonsExecute();
    EXPECT_EQ(list().recordCount(), 7);
}

TEST_F(Ry3Test, HeaderClicksOrderByTheNamesOrTheIds) {
    open();
    QHeaderView* header = browser->list()->view()->horizontalHeader();
    const auto click = [&](const char* field) {
        Q_EMIT header->sectionClicked(
            browser->list()->model()->columnOf(QString::fromLatin1(field)));
    };
    // Ordering by surname puts the blank surname first and the O'Briens by given name, John, Kate,
    // Seán, before Smith.
    click("SURNAME");
    EXPECT_EQ(listed("FIRST"), QStringList({"", "Ann", "John", "Kate", "Seán", "Mary"}));
    // Clicking the id column brings back person order.
    click("PERSONREF");
    EXPECT_EQ(listed("PERSONREF"), QStringList({"1", "2", "3", "4", "5", "6"}));
}

TEST_F(Ry3Test, TransfersNameThePersonFromTheNamePartsAndKeepItsId) {
    open();
    const qint64 item = addNote(notebook, {.subject = QStringLiteral("Census")});
    openNotes(item);
    focus(2); // Mary Smith, without a second name: her blank stays between the parts
    browser->AddtoNoteExecute();
    EXPECT_EQ(scalar("SELECT FID || '/' || RIN FROM pelmar WHERE Item = ?", {item}), "2/2");
    EXPECT_EQ(ui.messages().back().text,
              noticeText("Mary  Smith\r\nhas been linked to the active note"));

    // The new person keeps surname Smith, given name "Mary " with the blank left by the empty
    // second name, and rin 2.
    browser->CreatePersonExecute();
    EXPECT_EQ(column("SELECT sname || '/' || gname || '/' || rin FROM pelper"),
              QStringList({"Smith/Mary /2"}));
    // The included person the user asked about takes another person.
    state.CurrentIncludedPersonKey = scalar("SELECT key FROM pelper").toLongLong();
    focus(1);
    // With that person chosen, Add to Person rewrites its rin to Seán's 1.
    browser->AddtoPersonExecute();
    EXPECT_EQ(scalar("SELECT rin FROM pelper"), 1);

    focus(6); // no name at all
    browser->CreateNoteExecute();
    // Person 6 has no name parts to make a subject from, and the Note is refused with this
    // caption.
    EXPECT_EQ(ui.messages().back().caption, "Note Creation Unsuccessful");
    focus(1);
    // The subject joins first, second name and surname; FID and RIN are both Seán's 1.
    browser->CreateNoteExecute();
    EXPECT_EQ(
        scalar("SELECT Subject || '/' || FID || '/' || RIN FROM pelmar WHERE Item <> ?", {item}),
        "Seán Patrick O'Brien/1/1");
}

TEST_F(Ry3Test, ARinResolvesToThePersonWithThatId) {
    open();
    // A RIN here is a person ref: 4 gives person 4, and 99, which matches no person, gives 0.
    EXPECT_EQ(dmRy3->ResolveFamilyRin(4), 4);
    EXPECT_EQ(dmRy3->ResolveFamilyRin(99), 0);
}

TEST_F(Ry3Test, ThePersonShowsEachMarriageWithItsChildrenAndOnlyTheNotesOfTypeE) {
    open();
    const bool opened = showPerson(1, [&](TfmRy3Detail& detail) {
        EXPECT_EQ(detail.pcRY3->count(), 5);
        EXPECT_EQ(shownRow(detail.vgPersonDetails, "Given"), "Seán Patrick");
        EXPECT_EQ(shownRow(detail.vgPersonDetails, "BORN_YMD"), "12 Mar 1900");
        // No CHILDREN row names Seán as a child.
        EXPECT_EQ(shownRow(detail.vgParents, "FSurname"), "");
        EXPECT_EQ(shownRow(detail.vgParents, "MSurname"), "");

        EXPECT_EQ(shownColumn(detail.gvFamily, "Given"), QStringList({"Mary", "Ann"}));
        // The children grid follows the current spouse row, so moving from Mary to Ann changes the
        // children from John to Kate.
        dmRy3->qSpouse->first();
        EXPECT_EQ(shownColumn(detail.gChildrenTv, "Given"), QStringList({"John"}));
        // John's stored 19221212a shows through the RY3 date rule as Abt 12 Dec 1922.
        EXPECT_EQ(shownColumn(detail.gChildrenTv, "Born"), QStringList({"Abt 12 Dec 1922"}));
        dmRy3->qSpouse->next();
        EXPECT_EQ(shownColumn(detail.gChildrenTv, "Given"), QStringList({"Kate"}));

        // The code BIRT gets the name Birth from CODES in the shared folder, and Place shows Cork
        // from the event's place parts.
        EXPECT_EQ(shownColumn(detail.gEventsTv, "Event"), QStringList({"Birth"}));
        EXPECT_EQ(shownColumn(detail.gEventsTv, "Place"), QStringList({"Cork"}));
        EXPECT_EQ(shownColumn(detail.gNotesTv, "TEXT"), QStringList({"Sailed in 1920"}));
        EXPECT_EQ(shownColumn(detail.gResearchTV, "TASK"), QStringList({"Find baptism"}));
    });
    EXPECT_TRUE(opened);

    // John's parents come from his CHILDREN row, each shown as surname followed by the given
    // names.
    showPerson(4, [&](TfmRy3Detail& detail) {
        EXPECT_EQ(shownRow(detail.vgParents, "FSurname"), "O'Brien Seán Patrick");
        EXPECT_EQ(shownRow(detail.vgParents, "MSurname"), "Smith Mary");
    });
}

TEST_F(Ry3Test, NoPersonOrAnUnknownOneFindsNoRecords) {
    open();
    // Person 0 and an unknown person each give a Search Result message, two in all.
    dmRy3->ShowRy3Person(0);
    dmRy3->ShowRy3Person(99);
    ASSERT_EQ(ui.messages().size(), 2u);
    for (const MessageRequest& message : ui.messages())
        EXPECT_EQ(message.caption, "Search Result");
}

// The folder is read by the helper program, as the command and the program read it.
TEST_F(Ry3Test, ThePersonListOfAFolderReadThroughTheHelper) {
    // Rows hold shown text: gender and birth date go through the display rules, and there is one
    // row for each of the six persons, not for each name row.
    const FamilyFilePersons persons = ry3FamilyFilePersons(readRy3FamilyFolder, folder);
    ASSERT_FALSE(persons.problem) << persons.problem->toStdString();
    ASSERT_EQ(persons.rows.size(), 6u);
    EXPECT_EQ(persons.rows.front(),
              QStringList({"1", "O'Brien", "Seán", "Patrick", "Male", "12 Mar 1900", "", "0"}));
    EXPECT_EQ(ry3FamilyFilePersonHeadings().size(), persons.rows.front().size());

    // Reading the first records through the helper still leaves all six persons in qPerson;
    // nullopt means no problem.
    Ry3FamilyFile firstRecords;
    ASSERT_EQ(firstRecords.read(readRy3FirstRecordsInChild, folder, shared), std::nullopt);
    EXPECT_EQ(firstRecords.database().scalar(QStringLiteral("SELECT count(*) FROM qPerson")), 6);
}

} // namespace
