/*
 * Tests the family-file browser window, TfmLegacy, over five persons in a family file linked into
 * a temporary data directory. It covers the two-step filter toggle, how conditions match and
 * combine, header-click ordering, the display rules and context menu, and the actions that link
 * the focused person to the active Note or make Notes and included persons from that person. Each
 * test reads the list back through the browser's Dataset and the store through the fixture's SQL
 * helpers. User messages are checked through the fixture's recorded ui messages.
 */
#include "FamilyWindowLook.h"
#include "LegacyFixture.h"
#include "familybrowser/dmLegacy.h"
#include "familybrowser/fLegacy.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "ui/MessageBoxes.h"

#include <QAction>
#include <QDate>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace {

using Comparison = FilterConditionEditor::Comparison;

// SetUp works in a fixed order: it links the file into the state, opens it through TdmLegacy,
// makes a notebook named Parish the active one, and only then builds the browser over both data
// modules and the state. focus moves the list cursor to a person by ID, and the browser's actions
// then act on that row.
class LegacyBrowserTest : public DataDirectoryFixture {
protected:
    void SetUp() override {
        // The family file must be linked into the state before TdmLegacy is built on that same
        // state; if linking fails, the assertion ends SetUp.
        ASSERT_TRUE(linkLegacyFile(state, dir.filePath(QStringLiteral("family.fdb"))));
        LegacyFixture family;
        // Each person is ID, RIN, surname, given name and then other fields. Person 22 has RIN 0,
        // which the opened list leaves out. Person 23 has neither name and 21 has no surname's
        // partner given name. The two BirthD values differ only in their last four characters, so
        // a BeginsWith on the day matches both and a Like on the year matches one.
        family
            .person(20, 7, "O'Brien", "Seán",
                    {{"Gender", 0}, {"Living", 1}, {"BirthD", "0012031900"}})
            .person(21, 8, "Smith", QVariant(), {{"Gender", 1}, {"BirthD", "0012031888"}})
            .person(22, 0, "Zero", "Rin", {{"Gender", 1}})
            .person(23, 9, QVariant(), QVariant())
            .person(24, 10, "Adams", "Zoe", {{"Gender", 1}, {"Living", 0}});
        dmLegacy = std::make_unique<TdmLegacy>(state, family.reader());
        // The list is opened before the browser exists, so the browser starts over an open list.
        dmLegacy->OpenLegacy();
        notebook = addNotebook(QStringLiteral("Parish"));
        // New Notes go to this notebook, as the NBID check in CreatingANote shows.
        state.ActiveNotebookId = notebook;
        browser = std::make_unique<TfmLegacy>(*dmLegacy, dm, state);
    }

    // The Notebook's Notes open as the Notebook window opens them, on the Note `item`.
    void openNotes(qint64 item = 0) { ASSERT_TRUE(openNotebookNotes(dm, notebook, item)); }

    void focus(qint64 id) { ASSERT_TRUE(list().locate(QStringLiteral("ID"), id)); }

    // Values come as text in the list's current row order, so RINs compare as strings such as "7".
    QStringList listed(const char* field) {
        QStringList values;
        for (int row = 0; row < list().recordCount(); ++row)
            values << list().valueAt(row, list().fieldIndex(QString::fromLatin1(field))).toString();
        return values;
    }

    // The browser shows TdmLegacy's ado_control dataset, and the Notes are dm's tbNote; the tests
    // read both directly.
    Dataset& list() { return *dmLegacy->ado_control; }
    Dataset& notes() { return *dm.tbNote; }

    std::unique_ptr<TdmLegacy> dmLegacy;
    std::unique_ptr<TfmLegacy> browser;
    qint64 notebook = 0;
};

// The first press lists every person, including the RIN 0 row that the opened list omits, and
// relabels the action Apply &Filter. The second press applies the editor's conditions and relabels
// it &Clear. The third press shows all five persons again.
TEST_F(LegacyBrowserTest, TheFilterToggleFirstListsEveryPersonThenTheUsersCondition) {
    EXPECT_FALSE(listed("IDIR").contains("0"));
    browser->FilterPersonsExecute();
    EXPECT_TRUE(listed("IDIR").contains("0"));
    EXPECT_EQ(browser->FilterPersons->text(), "Apply &Filter");

    browser->filterEditor()->addCondition("Gender", Comparison::Equals, "female");
    browser->FilterPersonsExecute();
    EXPECT_EQ(listed("Surname"), QStringList({"Adams", "Smith", "Zero"}));
    EXPECT_EQ(browser->FilterPersons->text(), "&Clear");
    browser->FilterPersonsExecute();
    EXPECT_EQ(list().recordCount(), 5);
    EXPECT_EQ(browser->FilterPersons->text(), "Apply &Filter");
}

// Each case starts from an empty editor and needs two presses, because the first press only lists
// everyone. Matches ignore case, accents included ("EÁ" finds Seán), and Like uses * as its
// wildcard. A value shaped like SQL text matches no one, which holds only because values are bound
// rather than spliced into the condition.
TEST_F(LegacyBrowserTest, ConditionsCompareWhatTheListShowsWithTheTypedValuesBound) {
    const struct {
        const char* field;
        Comparison comparison;
        const char* value;
        QStringList rins;
    } cases[] = {
        {"Surname", Comparison::Equals, "o'brien", {"7"}},
        {"Surname", Comparison::Like, "*'*", {"7"}},
        {"Surname", Comparison::BeginsWith, "sm", {"8"}},
        {"GivenName", Comparison::Contains, "EÁ", {"7"}},
        {"BirthD", Comparison::BeginsWith, "12 mar", {"7", "8"}},
        {"BirthD", Comparison::Like, "*1888", {"8"}},
        {"Living", Comparison::Equals, "no", {"7"}},
        {"Surname", Comparison::Blank, "", {"9"}},
        {"GivenName", Comparison::NotBlank, "", {"7", "0", "10"}},
        {"Surname", Comparison::NotEquals, "Smith", {"7", "0", "9", "10"}},
        {"Surname", Comparison::Equals, "x' OR '1'='1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ' ' + c.value);
        browser->filterEditor()->clearConditions();
        browser->filterEditor()->addCondition(c.field, c.comparison, c.value);
        browser->FilterPersonsExecute(); // every person
        browser->FilterPersonsExecute(); // the condition
        QStringList rins = listed("IDIR");
        QStringList expected = c.rins;
        // Both lists are sorted, so only which persons match is checked, not their order.
        rins.sort();
        expected.sort();
        EXPECT_EQ(rins, expected);
    }
}

// filter() returns the condition text and its bound values separately. Equals keeps "Female" as
// typed, while BeginsWith "A" becomes "a*", lowered and given a trailing wildcard.
// setMatchAll(false) joins the conditions with OR instead of AND.
TEST_F(LegacyBrowserTest, ConditionsCombineByAllOrAny) {
    FilterConditionEditor& editor = *browser->filterEditor();
    editor.addCondition("Gender", Comparison::Equals, "Female");
    editor.addCondition("Surname", Comparison::BeginsWith, "A");
    const Filter all = editor.filter();
    EXPECT_EQ(all.values, QVariantList({"Female", "a*"}));
    EXPECT_TRUE(all.condition.contains(" AND "));
    editor.setMatchAll(false);
    EXPECT_TRUE(editor.filter().condition.contains(" OR "));
}

TEST_F(LegacyBrowserTest, HeaderClicksOrderByTheNamesOrTheRin) {
    QHeaderView* header = browser->list()->view()->horizontalHeader();
    const auto click = [&](const char* field) {
        // The header signal is emitted directly, as a click would emit it, on the column found by
        // field name.
        Q_EMIT header->sectionClicked(
            browser->list()->model()->columnOf(QString::fromLatin1(field)));
    };
    click("GivenName");
    EXPECT_EQ(list().order(), QStringList({"GivenName", "Surname"}));
    // The list holds four rows without the RIN 0 person. The two persons with no given name sort
    // first, so mid(2) leaves Seán then Zoe.
    EXPECT_EQ(listed("GivenName").mid(2), QStringList({"Seán", "Zoe"}));
    // Gender is not an order of the list, so clicking it keeps the previous order.
    click("Gender"); // not an order of the list
    EXPECT_EQ(list().order(), QStringList({"GivenName", "Surname"}));
    click("Surname");
    EXPECT_EQ(list().order(), QStringList({"Surname", "GivenName"}));
}

// shownText gives the text after the display rules, so person 24's codes Gender 1 and Living 0
// read Female and Yes. The menu is compared by object name in order, with "-" for each separator.
TEST_F(LegacyBrowserTest, TheListShowsItsCodesThroughTheDisplayRules) {
    focus(24);
    const int row = list().recNo();
    const auto shown = [&](const char* field) {
        return browser->list()->shownText(browser->list()->model()->index(
            row, browser->list()->model()->columnOf(QString::fromLatin1(field))));
    };
    EXPECT_EQ(shown("Gender"), "Female");
    EXPECT_EQ(shown("Living"), "Yes");
    EXPECT_TRUE(browser->list()->view()->isColumnHidden(
        browser->list()->model()->columnOf(QStringLiteral("IDIR"))));
    QStringList menu;
    for (QAction* action : browser->list()->menu()->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(menu, QStringList({"-", "CreateNote", "AddtoNote", "-", "CreatePerson", "AddtoPerson",
                                 "-", "ViewPerson"}));
    EXPECT_FALSE(browser->AddtoPersonAction->isVisible());
}

// While the Notes dataset is browsing, linking writes FID and RIN into the Note's pelmar row at
// once and reports the link. While the Note is being edited, the values go only into the edit
// buffer, the dataset stays in Edit, and the stored row still has no FID.
TEST_F(LegacyBrowserTest, LinkingToTheNoteSavesWhileBrowsingAndWaitsWhileEditing) {
    const qint64 browsed = addNote(notebook, {.subject = QStringLiteral("Census")});
    const qint64 edited = addNote(notebook, {.subject = QStringLiteral("Will")});
    openNotes(browsed);
    focus(20);
    browser->AddtoNoteExecute();
    EXPECT_EQ(notes().state(), Dataset::State::Browse);
    // Person 20 has RIN 7, so the joined value is "20/7".
    EXPECT_EQ(scalar("SELECT FID || '/' || RIN FROM pelmar WHERE Item = ?", {browsed}), "20/7");
    EXPECT_EQ(ui.messages().back().text,
              noticeText("Seán O'Brien\r\nhas been linked to the active note"));

    ASSERT_TRUE(notes().locate(QStringLiteral("Item"), edited));
    notes().edit();
    focus(24);
    browser->AddtoNoteExecute();
    EXPECT_EQ(notes().state(), Dataset::State::Edit);
    EXPECT_EQ(notes().integer("FID"), 24);
    EXPECT_EQ(notes().integer("RIN"), 10);
    EXPECT_EQ(scalar("SELECT coalesce(FID, 0) FROM pelmar WHERE Item = ?", {edited}), 0);
}

// The notebook has no Notes at all, so there is nothing to link to.
TEST_F(LegacyBrowserTest, LinkingWithoutNotesIsRefused) {
    openNotes();
    focus(20);
    browser->AddtoNoteExecute();
    EXPECT_EQ(ui.messages().back().caption, "Link Unsuccessful");
}

// Person 23 has no name, so no Note is made. Person 21 has only a surname, which becomes the
// subject, stored with FID 21, RIN 8, the active notebook and today's ISO date.
TEST_F(LegacyBrowserTest, CreatingANoteNeedsANameAndTakesItAsSubject) {
    openNotes();
    focus(23);
    browser->CreateNoteExecute();
    EXPECT_EQ(ui.messages().back().caption, "Note Creation Unsuccessful");
    EXPECT_EQ(rowCount("pelmar"), 0);

    focus(21);
    browser->CreateNoteExecute();
    EXPECT_EQ(ui.messages().back().caption, "Note Created");
    EXPECT_EQ(column("SELECT Subject || '/' || FID || '/' || RIN || '/' || NBID || '/' || Date "
                     "FROM pelmar"),
              QStringList({QStringLiteral("Smith/21/8/%1/%2")
                               .arg(notebook)
                               .arg(QDate::currentDate().toString(Qt::ISODate))}));
}

// CreatePerson needs a current Note: with none it refuses and writes no pelper row. With a Note,
// it stores the names exactly as they are, apostrophe and accent kept. pelper's rin takes the
// person's ID (20), not the RIN (7), along with the Note's item.
TEST_F(LegacyBrowserTest, IncludedPersonsKeepTheNameAsItIsAndNeedANote) {
    openNotes();
    focus(20);
    browser->CreatePersonExecute();
    EXPECT_EQ(ui.messages().back().caption, "Link Unsuccessful");
    EXPECT_EQ(rowCount("pelper"), 0);

    const qint64 item = addNote(notebook, {.subject = QStringLiteral("Census")});
    openNotes(item);
    ASSERT_EQ(state.CurrentNoteItem, item);
    browser->CreatePersonExecute();
    EXPECT_EQ(ui.messages().back().caption, "Link Successful");
    EXPECT_EQ(column("SELECT sname || '/' || gname || '/' || rin || '/' || item FROM pelper"),
              QStringList({QStringLiteral("O'Brien/Seán/20/%1").arg(item)}));
    EXPECT_EQ(dm.tbPer->recordCount(), 1);

    // The included person the user asked about takes another family-file person.
    state.CurrentIncludedPersonKey = scalar("SELECT key FROM pelper").toLongLong();
    focus(24);
    const std::size_t messages = ui.messages().size();
    browser->AddtoPersonExecute();
    EXPECT_EQ(scalar("SELECT rin FROM pelper"), 24);
    EXPECT_EQ(ui.messages().size(), messages);
}

} // namespace
