/*
 * Tests the Address Book window: its state on opening, its list pages, search, and adding, copying
 * and deleting entries, with the location picker and the map. Each test builds the window through
 * the fixture's `show` and drives it by calling its Execute slots or triggering its actions. It
 * checks the current page, the commands' state, the messages recorded by `ui` and the rows in
 * peladm, pelloc, peladd, pelads, peladn and pelsab. The list and deletion fixtures seed two
 * entries in `SetUp` before any test body runs.
 */
#include "AddressBookFixture.h"

#include "addressbook/EntryLocation.h"
#include "store/DatasetModel.h"
#include "ui/MessageBoxes.h"
#include "widgets/ListPage.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordNavigator.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace {

using State = Dataset::State;
using Page = TfmAddressBook::Page;

// Expected texts go through `noticeText` as the window's messages do. The duplicate notice keeps
// its "\r\n" inside the text.
const QString required = noticeText(QStringLiteral(
    "A Name and a Country are required before this Repository can be saved to file."));
const QString duplicate = noticeText(QStringLiteral(
    "The Abbreviated Name entered already exists. \r\nPlease amend the Abbreviated Name to make "
    "it unique."));

// Opening ---------------------------------------------------------------------------------------

TEST_F(AddressBookTest, OpensOnTheRepositoryListWithMaintainOnlyWhenThereAreEntries) {
    // The window is reset at the end of each pass, so the second `show` builds a new window that
    // sees the entry added in that pass.
    for (const bool withEntry : {false, true}) {
        if (withEntry)
            addAddressEntry("Leeds Archive", {{"COUNTRY", "England"}});
        TfmAddressBook& w = show();
        EXPECT_EQ(w.currentPage(), Page::PageRepositories);
        EXPECT_EQ(w.header()->text(), "Address Book ");
        EXPECT_EQ(w.maintainGroup()->isVisible(), withEntry);
        // All six entry commands start enabled even when the book is empty.
        for (QAction* command : {w.AddressBookAdd, w.AddressBookCopy, w.AddressBookEdit,
                                 w.AddressBookSave, w.AddressBookCancel, w.AddressBookDelete})
            EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        // The entry's editors take input only while it is inserted or edited.
        EXPECT_TRUE(page().dbeSName->isReadOnly());
        EXPECT_FALSE(page().dbeCityButton->isVisible());
        window.reset();
    }
}

// GroupLists 0 shows the type column ungrouped. Both 1 and 2 hide it and group the list by type
// instead. The group column is compared in lower case.
TEST_F(AddressBookTest, RepositoryTypeColumnFollowsGroupLists) {
    addAddressEntry("Leeds Archive", {{"TYPE", "Archive"}});
    const struct {
        int groupLists;
        bool typeShown;
        const char* groupedBy;
    } cases[] = {{0, true, ""}, {1, false, "type"}, {2, false, "type"}};
    for (const auto& c : cases) {
        state.SystemSettings.GroupLists = c.groupLists;
        TfmAddressBook& w = show();
        EXPECT_EQ(w.repositoryList()->isColumnVisible("type"), c.typeShown) << c.groupLists;
        EXPECT_EQ(w.repositoryList()->groupColumn().toLower(), c.groupedBy) << c.groupLists;
        window.reset();
    }
}

// Closing the window puts back the dataset's order as it was before opening, turns automatic
// editing on and leaves the dataset closed.
TEST_F(AddressBookTest, ClosingGivesBackTheEntriesOrderAndTheirAutomaticEditing) {
    state.SystemSettings.GroupLists = 1;
    const QStringList order = entries().order();
    show();
    window.reset();
    EXPECT_EQ(entries().order(), order);
    EXPECT_TRUE(entries().autoEdit());
    EXPECT_FALSE(entries().active());
}

// Lists ---------------------------------------------------------------------------------------

class AddressBookListTest : public AddressBookTest {
protected:
    // Two Leeds entries, each with one contact point and one resource. `ids` holds their CIDs in
    // the order they were added.
    void SetUp() override {
        for (const char* name : {"Leeds Archive", "Leeds Library"}) {
            const qint64 cid = addAddressEntry(name, {{"CITY", "Leeds"}, {"COUNTRY", "England"}});
            addContactPoint(cid, QStringLiteral("Office"));
            addResource(cid, QStringLiteral("Parish registers"));
            ids << cid;
        }
    }

    // The list of a page and its dataset on the row of the second entry.
    ListPage* listOnSecondEntry(TfmAddressBook& w, int page) {
        // Shows the page first, then moves that page's dataset onto the second entry.
        w.ShowAddressPage(page);
        ListPage* list = static_cast<ListPage*>(w.pageList(page));
        Dataset& rows = *list->dataset();
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions that return
        // void.
        EXPECT_TRUE(rows.locate(Filter::equals("cid", ids[1])));
        return list;
    }

    QList<qint64> ids;
};

TEST_F(AddressBookListTest, EnterAndDoubleClickOnEveryListShowTheRowsEntry) {
    TfmAddressBook& w = show();
    // The window must be visible for key presses and clicks to reach the list views.
    w.show();
    // Searching first fills the search results page, so every list in the loop has rows.
    state.AddressSearchText = "leeds";
    w.SearchAddressBookExecute();
    for (const int listPage : {Page::PageResources, Page::PageRepositories, Page::PageSearchResults,
                               Page::PageContacts}) {
        for (const bool enter : {true, false}) {
            // Each pass starts back on the first entry with no contact id, so the checks below can
            // only pass if the list's own action moved the window to the second entry.
            ASSERT_TRUE(entries().locate(Filter::equals("cid", ids[0])));
            state.CurrentContactId = 0;
            ListPage* list = listOnSecondEntry(w, listPage);
            QTableView* view = list->view();
            if (enter) {
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                // Pending events run before the view's current cell is read.
                QCoreApplication::processEvents();
                const QModelIndex cell = view->currentIndex();
                ASSERT_TRUE(cell.isValid()) << listPage;
                const QPoint at = view->visualRect(cell).center();
                // A single click comes before the double click, as it does from a real mouse.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            }
            EXPECT_EQ(w.currentPage(), Page::PageRepository) << listPage << enter;
            EXPECT_EQ(entries().integer("cid"), ids[1]) << listPage << enter;
            EXPECT_EQ(state.CurrentContactId, ids[1]) << listPage << enter;
        }
    }
    EXPECT_TRUE(ui.messages().empty());
}

// Viewing from a search row whose entry is gone, or from an empty resource list, says "Repository
// not Found" each time and leaves the page as it was.
TEST_F(AddressBookListTest, ViewRepositoryOfARowWithoutEntryFindsNone) {
    TfmAddressBook& w = show();
    state.AddressSearchText = "library";
    w.SearchAddressBookExecute();
    // The entry goes after its search row was made; an empty list has no entry at all.
    dm.dBase.run("DELETE FROM peladm WHERE CID = ?", {ids[1]});
    dm.dBase.run("DELETE FROM pelads");
    dm.tbResView->close();
    w.SelectFromSearchResultsExecute();
    w.ShowAddressPage(Page::PageResources);
    w.SelectFromResourceListExecute();
    ASSERT_EQ(ui.messages().size(), 2u);
    for (const MessageRequest& message : ui.messages())
        EXPECT_EQ(message.text, "Repository not Found");
    EXPECT_EQ(w.currentPage(), Page::PageResources);
}

// Before any trigger the captions are "Group Box" and "Cell Select". The first trigger changes
// them to "Hide …"/"Disable …", and the second to "Show …"/"Enable …".
TEST_F(AddressBookListTest, ListActionsHaveTheirCaptionsAndSwapThem) {
    TfmAddressBook& w = show();
    QAction* groupBox = w.repositoryList()->groupBoxAction();
    QAction* cells = w.repositoryList()->cellSelectionAction();
    EXPECT_EQ(groupBox->text(), "Group Box");
    EXPECT_EQ(cells->text(), "Cell Select");
    const QStringList menu = [&] {
        QStringList texts;
        // Separators are listed as "-" so that the menu's full order can be compared in one list.
        for (QAction* action : w.repositoryList()->menu()->actions())
            texts << (action->isSeparator() ? "-" : action->text());
        return texts;
    }();
    EXPECT_EQ(menu, QStringList({"Group Box", "Cell Select", "-", "View Repository"}));
    groupBox->trigger();
    cells->trigger();
    EXPECT_EQ(groupBox->text(), "Hide Group Box");
    EXPECT_EQ(cells->text(), "Disable Cell Selection");
    groupBox->trigger();
    cells->trigger();
    EXPECT_EQ(groupBox->text(), "Show Group Box");
    EXPECT_EQ(cells->text(), "Enable Cell Selection");
}

// Each page that needs rows refuses with its own caption and notice, and the window stays on the
// repository list.
TEST_F(AddressBookTest, PagesThatNeedRowsSayWhyTheyStay) {
    TfmAddressBook& w = show();
    w.ABookReposDetailExecute();
    w.AddressSearchListExecute();
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].caption, "Action Required");
    EXPECT_EQ(ui.messages()[0].text, noticeText("A Repository needs to be created first."));
    EXPECT_EQ(ui.messages()[1].caption, "Action Cancelled");
    EXPECT_EQ(ui.messages()[1].text, noticeText("The search list is empty"));
    EXPECT_EQ(w.currentPage(), Page::PageRepositories);
}

// Search ---------------------------------------------------------------------------------------

TEST_F(AddressBookTest, SearchListsAMatchingEntryOncePerContactPointName) {
    const qint64 leeds = addAddressEntry("Leeds Archive", {{"CITY", "Leeds"}});
    for (const char* name : {"Office", "Home", "Office"})
        addContactPoint(leeds, QString::fromLatin1(name));
    addAddressEntry("York Library", {{"GNAME", "Minster"}});
    TfmAddressBook& w = show();
    const struct {
        const char* text;
        int rows;
    } cases[] = {{"LEEDS", 2}, {"home", 1}, {"minster", 1}, {"archive office", 0}};
    for (const auto& c : cases) {
        w.searchBox()->setEditText(c.text);
        w.SearchAddressBookExecute();
        EXPECT_EQ(dm.tbABSearch->recordCount(), c.rows) << c.text;
    }
    // The search table always holds every entry and contact point name; the filter picks.
    EXPECT_EQ(count("pelsab"), 3);
    EXPECT_EQ(w.searchBox()->count(), 4);
}

// Quotes, percent signs and non-Latin letters are searched as plain text, and case is ignored for
// "Ü" and Cyrillic as for ASCII.
TEST_F(AddressBookTest, SearchFindsNamesWithQuotesPercentSignsAndOtherScripts) {
    const char* const names[] = {"O'Brien & Sons", "100% Records", "Müller Archiv",
                                 "Дмитриев архив"};
    for (const char* name : names)
        addAddressEntry(QString::fromUtf8(name));
    TfmAddressBook& w = show();
    const struct {
        const char* text;
        const char* found;
    } cases[] = {{"o'brien", "O'Brien & Sons"},
                 {"100%", "100% Records"},
                 {"MÜLLER", "Müller Archiv"},
                 {"дмитриев", "Дмитриев архив"}};
    for (const auto& c : cases) {
        state.AddressSearchText = QString::fromUtf8(c.text);
        w.SearchAddressBookExecute();
        ASSERT_EQ(dm.tbABSearch->recordCount(), 1) << c.text;
        EXPECT_EQ(dm.tbABSearch->text("SName"), QString::fromUtf8(c.found));
        EXPECT_EQ(w.currentPage(), Page::PageSearchResults);
        // The header joins "Address Book " and " : Search Results", hence the two spaces.
        EXPECT_EQ(w.header()->text(), "Address Book  : Search Results");
    }
    EXPECT_TRUE(ui.messages().empty());
}

// Blank text is refused under "Input Error". Text with no hits gets a "Search Result" message, and
// neither changes the page.
TEST_F(AddressBookTest, SearchWithoutTextOrWithoutHitsKeepsThePage) {
    addAddressEntry("Leeds Archive");
    TfmAddressBook& w = show();
    for (const char* text : {"   ", "Bristol"}) {
        state.AddressSearchText = text;
        w.SearchAddressBookExecute();
        EXPECT_EQ(w.currentPage(), Page::PageRepositories) << text;
    }
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].caption, "Input Error");
    EXPECT_EQ(ui.messages()[0].text, noticeText("Input required to enable search."));
    EXPECT_EQ(ui.messages()[1].caption, "Search Result");
}

// Entries --------------------------------------------------------------------------------------

TEST_F(AddressBookTest, SavingANewEntryGivesItAnAbbreviatedNameAndALocation) {
    // While a new entry is inserted, the navigator and Add are off and Save is on. Saving reverses
    // all three.
    TfmAddressBook& w = show();
    w.AddressBookAddExecute();
    EXPECT_EQ(w.currentPage(), Page::PageRepository);
    EXPECT_FALSE(w.navigator()->isEnabled());
    EXPECT_FALSE(w.AddressBookAdd->isEnabled());
    EXPECT_TRUE(w.AddressBookSave->isEnabled());
    EXPECT_FALSE(page().dbeSName->isReadOnly());
    const QString name = "The National Archives of the United Kingdom, Kew";
    typeEntry(name, "England");
    type(page().dbeCity, "Kew");
    type(page().dbePCode, "TW9 4DU");
    w.AddressBookSaveExecute();
    EXPECT_EQ(entries().state(), State::Browse);
    EXPECT_TRUE(w.navigator()->isEnabled());
    EXPECT_TRUE(w.AddressBookAdd->isEnabled());
    EXPECT_FALSE(w.AddressBookSave->isEnabled());
    // With no abbreviated name typed, SHORTNAME is the first 40 characters of the name. This
    // 48-character name is stored as "The National Archives of the United King".
    EXPECT_EQ(scalar("SELECT SHORTNAME FROM peladm"), name.left(40));
    // The location text is city, parish, state and country joined by commas, so the empty parish
    // and state leave "Kew,,,England".
    EXPECT_EQ(scalar("SELECT l.LOCATION || '|' || l.POSTALCODE FROM peladm m JOIN pelloc l ON "
                     "l.LID = m.LID"),
              "Kew,,,England|TW9 4DU");

    // The same place links the next entry to the same location, which takes its postal code.
    w.AddressBookAddExecute();
    typeEntry("Kew Gardens Library", "England");
    type(page().dbeCity, "Kew");
    type(page().dbePCode, "TW9 3AB");
    w.AddressBookSaveExecute();
    // Still one pelloc row shared by both entries, and its postal code is now the second entry's
    // TW9 3AB.
    EXPECT_EQ(count("pelloc"), 1);
    EXPECT_EQ(scalar("SELECT count(DISTINCT LID) FROM peladm"), 1);
    EXPECT_EQ(scalar("SELECT POSTALCODE FROM pelloc"), "TW9 3AB");
    EXPECT_TRUE(ui.messages().empty());
}

// An empty or all-space name, or an empty country, refuses the save. The entry stays in Insert
// state and neither peladm nor pelloc gets a row.
TEST_F(AddressBookTest, ARequiredFieldLeftEmptyIsRefusedAndNothingIsWritten) {
    TfmAddressBook& w = show();
    const struct {
        const char* name;
        const char* country;
    } cases[] = {{"", "England"}, {"   ", "England"}, {"Leeds Archive", ""}};
    for (const auto& c : cases) {
        w.AddressBookAddExecute();
        typeEntry(c.name, c.country);
        w.AddressBookSaveExecute();
        EXPECT_EQ(lastMessage(), required) << c.name << c.country;
        EXPECT_EQ(entries().state(), State::Insert);
        w.AddressBookCancelExecute();
    }
    EXPECT_EQ(count("peladm"), 0);
    EXPECT_EQ(count("pelloc"), 0);
}

// "Kew" is refused whether it is typed or comes by default from a name whose first 40 characters
// are "Kew". Amending it lets the same entry save, so peladm ends with the seeded row plus two.
TEST_F(AddressBookTest, ADuplicateAbbreviatedNameIsRefusedAndNothingIsWritten) {
    addAddressEntry("Kew Archives", {{"SHORTNAME", "Kew"}, {"COUNTRY", "England"}});
    TfmAddressBook& w = show();
    for (const bool typed : {true, false}) {
        // Typed, or the default from a name whose first 40 characters are another's.
        const qint64 entriesBefore = count("peladm");
        const qint64 locationsBefore = count("pelloc");
        w.AddressBookAddExecute();
        typeEntry(typed ? "National Archives" : "Kew", "Ireland");
        if (typed)
            type(page().dbeShortName, "Kew");
        w.AddressBookSaveExecute();
        EXPECT_EQ(lastMessage(), duplicate) << typed;
        EXPECT_EQ(ui.messages().back().caption, "Input Error");
        EXPECT_EQ(entries().state(), State::Insert);
        EXPECT_EQ(count("peladm"), entriesBefore);
        EXPECT_EQ(count("pelloc"), locationsBefore);
        // Amended, the same entry saves.
        type(page().dbeShortName, typed ? "NA" : "Kew 2");
        w.AddressBookSaveExecute();
        EXPECT_EQ(entries().state(), State::Browse);
    }
    EXPECT_EQ(count("peladm"), 3);
}

// Copy fills a new entry with the current one's fields but clears the abbreviated name. The save
// then defaults it to the new name. Contact points are not copied, so peladd keeps one row.
TEST_F(AddressBookTest, CopyStartsANewEntryWithTheFieldsButNoAbbreviatedName) {
    const qint64 leeds = addAddressEntry(
        "Leeds Archive",
        {{"SHORTNAME", "LA"}, {"CITY", "Leeds"}, {"COUNTRY", "England"}, {"TYPE", "Archive"}});
    addContactPoint(leeds, "Office");
    TfmAddressBook& w = show();
    w.AddressBookCopyExecute();
    EXPECT_EQ(entries().state(), State::Insert);
    EXPECT_EQ(page().dbeSName->text(), "Leeds Archive");
    EXPECT_EQ(page().dbeShortName->text(), "");
    type(page().dbeSName, "Leeds Archive Annexe");
    w.AddressBookSaveExecute();
    EXPECT_EQ(column("SELECT SHORTNAME || '|' || CITY || '|' || TYPE FROM peladm ORDER BY CID"),
              QStringList({"LA|Leeds|Archive", "Leeds Archive Annexe|Leeds|Archive"}));
    EXPECT_EQ(count("peladd"), 1);
}

class AddressBookDeletionTest : public AddressBookTest {
protected:
    // Two entries, each with one contact point, one resource and one note, so a count of one or
    // two per table is easy to follow.
    void SetUp() override {
        for (const char* name : {"Leeds Archive", "York Library"}) {
            const qint64 cid = addAddressEntry(name);
            addContactPoint(cid, "Office");
            addResource(cid, "Registers");
            addEntryNote(cid, "Open Tuesdays");
        }
    }

    // Whether every table of the Address Book holds `rows` rows, of the entry `cid` if given.
    void expectRowsLeft(qint64 rows, const char* entry = nullptr) {
        for (const char* table : {"peladm", "peladd", "pelads", "peladn"}) {
            EXPECT_EQ(count(table), rows) << table;
            if (entry) {
                // The subquery finds the entry's CID by SNAME, so each table is counted for that
                // entry only.
                EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE CID = (SELECT CID "
                                                "FROM peladm WHERE SNAME = ?)")
                                     .arg(table),
                                 {entry}),
                          rows)
                    << table;
            }
        }
    }
};

// The Yes answer is queued before the confirmation. The current entry, Leeds Archive, goes with
// its rows in every table, York's rows remain and the dataset stays open.
TEST_F(AddressBookDeletionTest, DeleteTakesTheEntryWithItsContactPointsResourcesAndNote) {
    TfmAddressBook& w = show();
    ui.answer(MessageButton::Yes);
    w.AddressBookDeleteExecute();
    EXPECT_TRUE(lastMessage().contains("delete a Repository"));
    expectRowsLeft(1, "York Library");
    EXPECT_TRUE(entries().active());
}

// Answered No, every table keeps both entries' rows. Answered Yes, all four tables are emptied,
// and the dataset stays open with no rows.
TEST_F(AddressBookDeletionTest, RemoveAllAnsweredNoKeepsEverythingAndYesEmptiesTheBook) {
    TfmAddressBook& w = show();
    ui.answer(MessageButton::No);
    w.AddressBookEmptyExecute();
    EXPECT_TRUE(lastMessage().contains("empty the Address Book"));
    expectRowsLeft(2);
    ui.answer(MessageButton::Yes);
    w.AddressBookEmptyExecute();
    expectRowsLeft(0);
    EXPECT_TRUE(entries().active());
    EXPECT_TRUE(entries().isEmpty());
}

// `close()` returns false while the inserted entry cannot be saved, and shows the required-fields
// notice. After Cancel the window closes and nothing was written.
TEST_F(AddressBookTest, ClosingWithAnEntryThatCannotBeSavedKeepsTheWindow) {
    TfmAddressBook& w = show();
    w.AddressBookAddExecute();
    typeEntry("Leeds Archive", "");
    EXPECT_FALSE(w.close());
    EXPECT_EQ(lastMessage(), required);
    w.AddressBookCancelExecute();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(count("peladm"), 0);
}

// Location and map -----------------------------------------------------------------------------

TEST_F(AddressBookTest, TheCityButtonPicksALocationWhileEditing) {
    // A location whose city differs from the entry's, so the picker's effect on each field can be
    // told apart.
    const qint64 lid = insertRow("pelloc", {{"LOCATION", "Leeds,St Peter,Yorkshire,England"},
                                            {"CITY", "Leeds"},
                                            {"PARISH", "St Peter"},
                                            {"STATE", "Yorkshire"},
                                            {"COUNTRY", "England"},
                                            {"POSTALCODE", "LS1"}});
    addAddressEntry("Leeds Archive", {{"CITY", "Headingley"}, {"COUNTRY", "Wales"}});
    // The city button appears only while editing, and only when the host offers a location choice.
    for (const bool withChoice : {false, true}) {
        TfmAddressBook& w = show(withChoice);
        EXPECT_FALSE(page().dbeCityButton->isVisible());
        w.AddressBookEditExecute();
        EXPECT_EQ(page().dbeCityButton->isVisible(), withChoice);
        if (withChoice) {
            // A pick of 0 leaves the fields as they were. A real pick fills parish, state, country
            // and postal code from pelloc, but keeps the entry's own city, "Headingley".
            pickedLocation = 0;
            page().dbeCityButton->trigger();
            EXPECT_EQ(page().dbeState->text(), "");
            pickedLocation = lid;
            page().dbeCityButton->trigger();
            EXPECT_EQ(page().dbeCity->text(), "Headingley");
            EXPECT_EQ(page().dbeParish->text(), "St Peter");
            EXPECT_EQ(page().dbeState->text(), "Yorkshire");
            EXPECT_EQ(page().dbeCountry->currentText(), "England");
            EXPECT_EQ(page().dbePCode->text(), "LS1");
        }
        w.AddressBookCancelExecute();
        EXPECT_FALSE(page().dbeCityButton->isVisible());
        window.reset();
    }
}

// The map for an entry with LID 0 builds its location from city, parish, state and country. It
// saves that location to pelloc and links it to the entry before showing it. Quotes and percent
// signs pass through unchanged.
TEST_F(AddressBookTest, TheMapLinksAnEntryWithoutLocationAndShowsIt) {
    const QString place = QString::fromUtf8("Zürich");
    addAddressEntry(
        "Staatsarchiv",
        {{"CITY", place}, {"STATE", "Kanton \"Z\" 100%"}, {"COUNTRY", "Schweiz"}, {"LID", 0}});
    addAddressEntry("Unplaced");
    TfmAddressBook& w = show();
    ASSERT_TRUE(entries().locate(Filter::equals("sname", "Staatsarchiv")));
    page().btnMap->click();
    const QString location = place + ",,Kanton \"Z\" 100%,Schweiz";
    EXPECT_EQ(maps, QStringList({location}));
    EXPECT_EQ(scalar("SELECT l.LOCATION FROM peladm m JOIN pelloc l ON l.LID = m.LID"), location);
    EXPECT_NE(entries().integer("LID"), 0);

    // While editing, the map asks for edits to be saved first, and an entry with no country cannot
    // show a map. Neither adds to `maps`.
    w.AddressBookEditExecute();
    page().btnMap->click();
    w.AddressBookCancelExecute();
    ASSERT_TRUE(entries().locate(Filter::equals("sname", "Unplaced")));
    page().btnMap->click();
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, noticeText("Please save all edits first"));
    EXPECT_EQ(ui.messages()[1].text, noticeText("A country must exist to display a map"));
    EXPECT_EQ(maps.size(), 1);
}

// An empty location still has its three commas. Four 40-character parts plus commas would come to
// 163 characters, but the text is held to 106.
TEST(EntryLocationText, AlwaysHasThreeCommasAndFitsTheLocationMaster) {
    EXPECT_EQ(locationText({}), ",,,");
    const QString long40(40, QLatin1Char('x'));
    EXPECT_EQ(locationText({long40, long40, long40, long40, {}}).size(), 106);
}

} // namespace
