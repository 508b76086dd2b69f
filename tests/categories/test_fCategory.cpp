/*
 * Tests the Categories window and its Category Detail dialog against a data directory of their
 * own, checking both the widgets and the pelcgy table underneath. Each test seeds rows, builds the
 * window through show(), and then either runs commands directly or opens the detail through
 * inDetail, whose steps run while the dialog is shown. Notices and confirmations go through the
 * fixture's ui, which records each message and gives back whatever answer was queued with
 * ui.answer before the command runs. The last test starts the whole main window to check that
 * Related Notes passes from the Categories module to the Notebook module.
 */
#include "categories/fCategory.h"
#include "categories/fCategoryDetail.h"
#include "notebook/fNotebook.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "support/MainWindowFixture.h"
#include "support/ModalSteps.h"
#include "support/Typing.h"
#include "ui/MessageBoxes.h"
#include "widgets/ListPage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using Page = TfmCategory::Page;
using State = Dataset::State;

// The Categories window on a data directory of its own; its Related Notes finds a Notebook
// open when `notebookOpen` says so and records each showing of the Notebook.
class CategoriesTest : public DataDirectoryFixture {
protected:
    // Each call builds a new window and replaces the one held in `window`. The host lambdas
    // capture `this` rather than the values, so a test that sets notebookOpen later changes what
    // the window sees without building it again.
    TfmCategory& show() {
        CategoriesHost host{.notebookAvailable = [this] { return notebookOpen; },
                            .showNotebook = [this] { ++notebookShown; }};
        window = std::make_unique<TfmCategory>(state, dm, host);
        window->resize(1000, 700);
        window->FormShow();
        return *window;
    }

    // The description defaults to an empty string. categories() prints a missing description as
    // nothing after the bar, so a code added alone reads back as, for example, "BAPTISMS|".
    void addCategory(const QString& code, const QString& description = {}) {
        insertRow(QStringLiteral("pelcgy"), {{QStringLiteral("CATEGORY"), code},
                                             {QStringLiteral("DESCRIPTION"), description}});
    }

    // Returns the whole table as "CODE|DESCRIPTION" strings sorted by code, so a test can compare
    // all rows in one assertion. ifnull turns a NULL description into an empty one.
    QStringList categories() {
        return column(QStringLiteral(
            "SELECT CATEGORY || '|' || ifnull(DESCRIPTION, '') FROM pelcgy ORDER BY CATEGORY"));
    }

    // Reads the Category field of each record in the list's own dataset order, not sorted, so the
    // expected lists in tests follow the order the page shows.
    static QStringList codesListed(ListPage& list) {
        QStringList codes;
        Dataset& rows = *list.dataset();
        for (int row = 0; row < rows.recordCount(); ++row)
            codes << rows.valueAt(row, rows.fieldIndex(QStringLiteral("Category"))).toString();
        return codes;
    }

    // Puts the text into the search combo and runs the search command directly, as pressing Go
    // would.
    void search(TfmCategory& w, const QString& text) {
        w.searchBox()->setEditText(text);
        w.CategorySearchExecute();
    }

    // Read by the host's notebookAvailable callback each time Related Notes asks.
    bool notebookOpen = false;
    // Counts calls to the host's showNotebook callback.
    int notebookShown = 0;
    // Owns the window under test. Resetting it destroys the window, so the next show() starts from
    // nothing.
    std::unique_ptr<TfmCategory> window;
};

void inDetail(ScriptedInteraction& ui, QAction* command,
              const std::function<void(TfmCategoryDetail&)>& steps) {
    inWindowOf<TfmCategoryDetail>(ui, command, steps);
}

// Category Detail ------------------------------------------------------------------------------

TEST_F(CategoriesTest, NewCodesAreStoredInUpperCaseAndBadCodesAreRefusedWithANotice) {
    addCategory(QStringLiteral("BAPTISMS"), QStringLiteral("Parish baptisms"));
    addCategory(QStringLiteral("CHURCHWARDENSACC"));
    TfmCategory& w = show();
    EXPECT_EQ(w.header()->text(), "Categories");
    // Each case gives the code typed, the caption of the one notice it should raise, and the row
    // it should leave behind. caption is null for a code that saves, and stored is null for a code
    // that is refused.
    const struct {
        const char* code;
        const char* caption; // of the notice, none when the code is stored
        const char* stored;
    } cases[] = {
        {"o'brien \"jim\"", nullptr, "O'BRIEN \"JIM\"|St Mary's 100%"},
        {"Baptisms", "Duplicate Category", nullptr},
        {" baptisms  ", "Duplicate Category", nullptr},
        {"   ", "Warning", nullptr},
        // Cut to 16 characters it would be CHURCHWARDENSACC, which exists.
        {"churchwardensaccounts", "Input Error", nullptr},
    };
    for (const auto& c : cases) {
        // Messages are counted before each case so that the checks look only at the notice this
        // case raises.
        const std::size_t seen = ui.messages().size();
        // A snapshot of the table, used to show that a refused code leaves every row as it was.
        const QStringList before = categories();
        inDetail(ui, w.CategoryAdd, [&](TfmCategoryDetail& d) {
            EXPECT_EQ(dm.tbCgy->state(), State::Insert);
            EXPECT_FALSE(d.sbtnCtgyNew->isEnabled());
            // " baptisms  " shows that spaces are trimmed and case folded before the duplicate
            // check, and "o'brien \"jim\"" shows that quotes and apostrophes are kept and stored
            // as O'BRIEN "JIM".
            type(d.dbeCategory, QString::fromUtf8(c.code));
            type(d.dbeDescription, "St Mary's 100%");
            click(d.sbtnCtgySave);
            // A refused code keeps the dataset in Insert with Save still enabled, so the user can
            // correct the code rather than start again.
            if (c.caption) {
                ASSERT_EQ(ui.messages().size(), seen + 1) << c.code;
                EXPECT_EQ(ui.messages().back().caption, c.caption) << c.code;
                EXPECT_EQ(dm.tbCgy->state(), State::Insert) << c.code;
                EXPECT_TRUE(d.sbtnCtgySave->isEnabled());
            } else {
                EXPECT_EQ(ui.messages().size(), seen);
                EXPECT_EQ(dm.tbCgy->state(), State::Browse);
                EXPECT_TRUE(d.sbtnCtgyCopy->isEnabled());
                EXPECT_FALSE(d.sbtnCtgySave->isEnabled());
            }
            // Cancel ends every case. After a refusal it drops the pending insert, which is why
            // the table still equals `before`.
            click(d.sbtnCtgyCancel);
        });
        if (c.stored)
            EXPECT_TRUE(categories().contains(QString::fromUtf8(c.stored))) << c.code;
        else
            EXPECT_EQ(categories(), before) << c.code;
    }
    // The last notice comes from "churchwardensaccounts", which is 13 plus 8, so 21 characters.
    // The notice names its length instead of storing a 16-character cut that would clash with
    // CHURCHWARDENSACC.
    EXPECT_TRUE(ui.messages().back().text.contains("21 characters"));
    // The two seeded codes plus O'BRIEN "JIM" make three. No refused case added a row.
    EXPECT_EQ(w.categoryList()->dataset()->recordCount(), 3);
}

TEST_F(CategoriesTest, ACopySavedUnchangedIsADuplicateAndKeepsEveryFieldWhenRenamed) {
    insertRow("pelcgy", {{"CATEGORY", "WILLS"},
                         {"DESCRIPTION", "Probate"},
                         {"DEFINITION", "Wills and\nadministrations"}});
    TfmCategory& w = show();
    inDetail(ui, w.CategoryShowDetail, [&](TfmCategoryDetail& d) {
        EXPECT_EQ(d.dbeCategory->text(), "WILLS");
        // Copy fills a new record with every field of WILLS. Saving it unchanged therefore hits
        // the duplicate check on the code.
        click(d.sbtnCtgyCopy);
        click(d.sbtnCtgySave);
        EXPECT_EQ(ui.messages().back().caption, "Duplicate Category");
        // After the rename the save succeeds, and the copy is stored as WILLS-PCC with the
        // description and the multi-line definition of the original.
        type(d.dbeCategory, "wills-pcc");
        click(d.sbtnCtgySave);
        EXPECT_EQ(dm.tbCgy->state(), State::Browse);
    });
    EXPECT_EQ(column("SELECT CATEGORY || '|' || DESCRIPTION || '|' || DEFINITION FROM pelcgy "
                     "ORDER BY CATEGORY"),
              QStringList({"WILLS|Probate|Wills and\nadministrations",
                           "WILLS-PCC|Probate|Wills and\nadministrations"}));
}

// A shown category edits by itself when typed into, and Save follows.
TEST_F(CategoriesTest, TypingIntoAShownCategoryStartsEditingIt) {
    addCategory("CENSUS", "Census returns");
    TfmCategory& w = show();
    inDetail(ui, w.CategoryShowDetail, [&](TfmCategoryDetail& d) {
        EXPECT_EQ(dm.tbCgy->state(), State::Browse);
        EXPECT_FALSE(d.sbtnCtgySave->isEnabled());
        EXPECT_FALSE(d.dbeDescription->isReadOnly());
        d.dbeDescription->setFocus();
        // keyClicks adds the text after the existing description. The first key press is what
        // moves the dataset from Browse to Edit.
        QTest::keyClicks(d.dbeDescription, ", 1841-1921");
        EXPECT_EQ(dm.tbCgy->state(), State::Edit);
        EXPECT_FALSE(d.sbtnCtgyEdit->isEnabled());
        click(d.sbtnCtgySave);
        EXPECT_TRUE(d.sbtnCtgyEdit->isEnabled());
    });
    EXPECT_EQ(categories(), QStringList{"CENSUS|Census returns, 1841-1921"});
}

// Search -------------------------------------------------------------------------------------

TEST_F(CategoriesTest, SearchFindsWordsOfCodesAndDescriptionsAndRemembersEverySearch) {
    addCategory("BAPTISMS", "Parish registers");
    addCategory("BURIALS", "Parish registers and cemetery records");
    addCategory("O'NEILL", "Letters from Cork");
    TfmCategory& w = show();
    EXPECT_TRUE(w.searchList()->dataset()->isEmpty());
    // found lists codes in the order the search page shows them. "REGISTERS cemetery" finds only
    // BURIALS, because every word must match, ignoring case, and BAPTISMS lacks "cemetery".
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"parish", {"BAPTISMS", "BURIALS"}},
        {"REGISTERS cemetery", {"BURIALS"}},
        {"burials", {"BURIALS"}},
        {"o'neill", {"O'NEILL"}},
        {"parish", {"BAPTISMS", "BURIALS"}},
    };
    for (const auto& c : cases) {
        search(w, c.text);
        EXPECT_EQ(w.currentPage(), Page::PageSearch) << c.text;
        EXPECT_EQ(w.header()->text(), "Categories : Search Results");
        EXPECT_EQ(codesListed(*w.searchList()), c.found) << c.text;
    }
    EXPECT_TRUE(ui.messages().empty());

    // Switching back to the list page first shows that a failed search does not move to the search
    // page.
    w.ShowCategoryPage(Page::PageList);
    for (const char* nothing : {"marriages", "  "}) {
        search(w, nothing);
        EXPECT_EQ(w.currentPage(), Page::PageList);
    }
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].caption, "Search Result");
    // "marriages" matches nothing and raises the Search Result notice, while the blank search
    // raises Input Error.
    EXPECT_EQ(ui.messages()[1].caption, "Input Error");
    EXPECT_EQ(ui.messages()[1].text, noticeText("Input required to enable search."));
    // Repeats are listed again, the blank search not at all; the results stay the last found.
    QStringList history;
    for (int i = 0; i < w.searchBox()->count(); ++i)
        history << w.searchBox()->itemText(i);
    EXPECT_EQ(history.count("parish"), 2);
    // Five successful searches plus "marriages" make six entries. The blank search adds none, and
    // "parish" appears twice because it was searched twice.
    EXPECT_EQ(history.size(), 6);
    EXPECT_EQ(codesListed(*w.searchList()), QStringList({"BAPTISMS", "BURIALS"}));

    // The search page is empty again when the window opens next.
    window.reset();
    // The new window starts with an empty search page even though the dataset and state are shared
    // with the old one.
    EXPECT_TRUE(show().searchList()->dataset()->isEmpty());
}

TEST_F(CategoriesTest, CommandsActOnTheFocusedRowOfTheSearchPage) {
    addCategory("BAPTISMS");
    addCategory("WILLS", "Probate");
    TfmCategory& w = show();
    // The dataset starts on the first code by sort order, so the edit below can only reach WILLS
    // through the search page's focused row.
    ASSERT_EQ(dm.tbCgy->text("Category"), "BAPTISMS");
    search(w, "probate");
    inDetail(ui, w.CategoryEdit, [&](TfmCategoryDetail& d) {
        EXPECT_EQ(dm.tbCgy->state(), State::Edit);
        EXPECT_EQ(d.dbeCategory->text(), "WILLS");
        type(d.dbeDescription, "Probate records");
        click(d.sbtnCtgySave);
    });
    EXPECT_EQ(categories(), QStringList({"BAPTISMS|", "WILLS|Probate records"}));
    // Queues Yes for the delete confirmation that the next command asks.
    ui.answer(MessageButton::Yes);
    // Deletes WILLS, the focused row of the search page, which also empties the search page.
    w.aCategoryDeleteExecute();
    EXPECT_TRUE(ui.messages().back().text.contains("delete a Category"));
    EXPECT_EQ(categories(), QStringList{"BAPTISMS|"});
    EXPECT_TRUE(w.searchList()->dataset()->isEmpty());
    // Nothing focused on the emptied search page.
    w.CategoryEditExecute();
    EXPECT_EQ(ui.messages().back().caption, "Search Result");
}

// Deleting -----------------------------------------------------------------------------------

TEST_F(CategoriesTest, RemoveAllAsksOnceAndLeavesTheNotesTheirCodes) {
    const qint64 notebook = addNotebook("Parish");
    addCategory("BAPTISMS");
    addCategory("WILLS");
    addNote(notebook, {.subject = "Smith will", .category = "WILLS"});
    TfmCategory& w = show();
    // No to the confirmation leaves both rows.
    ui.answer(MessageButton::No);
    w.CategoriesEmptyExecute();
    EXPECT_EQ(rowCount("pelcgy"), 2);
    ui.answer(MessageButton::Yes);
    w.CategoriesEmptyExecute();
    // Two messages across two calls means each Remove All asks exactly once.
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_TRUE(ui.messages().back().text.contains("delete all Categories"));
    EXPECT_EQ(rowCount("pelcgy"), 0);
    EXPECT_TRUE(w.categoryList()->dataset()->isEmpty());
    // The note keeps its WILLS code even though the category is gone, so deleting categories does
    // not reach pelmar.
    EXPECT_EQ(column("SELECT CATEGORY FROM pelmar"), QStringList{"WILLS"});

    // On the empty list Delete and Category Detail say what is missing; Add still works.
    const struct {
        QAction* command;
        const char* caption;
        const char* text;
    } empty[] = {{w.aCategoryDelete, "Action Cancelled", "No Categories exist on file"},
                 {w.CategoryShowDetail, "Action Required", "A category needs to be created first"}};
    // Triggering the QAction runs the command the way a menu or tool bar would.
    for (const auto& e : empty) {
        e.command->trigger();
        EXPECT_EQ(ui.messages().back().caption, e.caption);
        EXPECT_EQ(ui.messages().back().text, noticeText(e.text));
    }
}

// Related Notes --------------------------------------------------------------------------------

TEST_F(CategoriesTest, RelatedNotesNeedsAnOpenNotebook) {
    addCategory("WILLS");
    TfmCategory& w = show();
    // A stale value set beforehand shows that a refused Related Notes clears RelatedCategory
    // rather than leaving it as it was.
    state.RelatedCategory = "CENSUS";
    w.ShowRelatedNotesExecute();
    EXPECT_EQ(ui.messages().back().caption, "Action Cancelled");
    EXPECT_EQ(ui.messages().back().text,
              noticeText("A Notebook must be opened \r\nto view related categories"));
    EXPECT_TRUE(state.RelatedCategory.isEmpty());
    EXPECT_EQ(notebookShown, 0);

    notebookOpen = true;
    w.ShowRelatedNotesExecute();
    // With a Notebook open, the focused code is handed over through state and the host shows the
    // Notebook once.
    EXPECT_EQ(state.RelatedCategory, "WILLS");
    EXPECT_EQ(notebookShown, 1);
    // Nothing focused: nothing to show, and nothing said.
    w.ShowCategoryPage(Page::PageSearch);
    w.ShowRelatedNotesExecute();
    EXPECT_TRUE(state.RelatedCategory.isEmpty());
    EXPECT_EQ(notebookShown, 1);
    // The one message is the refusal from the first attempt. The empty search page raised nothing.
    EXPECT_EQ(ui.messages().size(), 1u);
}

// Uses the main-window fixture, whose start() builds TfmMain on its own data directory.
class CategoriesMainWindowTest : public MainWindowFixture {};

TEST_F(CategoriesMainWindowTest, RelatedNotesListsTheCategorysNotesOfEveryNotebook) {
    const qint64 parish = addNotebook("Parish");
    const qint64 family = addNotebook("Family");
    insertRow("pelcgy", {{"CATEGORY", "WILLS"}});
    addNote(parish, {.subject = "Smith will", .category = "WILLS"});
    addNote(family, {.subject = "Jones will", .category = "WILLS"});
    addNote(parish, {.subject = "Smith baptism", .category = "BAPTISMS"});
    // Makes Parish the default Notebook. The checks below then show that the notes listed come
    // from both Notebooks, not only the default one.
    writeSystemSettings({{"DEFAULTNBID", parish}});
    TfmMain& main = start();
    main.show();
    ASSERT_TRUE(main.ShowModule(TfmMain::Categories));
    auto* categories = qobject_cast<TfmCategory*>(main.moduleWindow());
    ASSERT_NE(categories, nullptr);
    // WILLS is the only category and so the focused one. The call replaces the module window with
    // the Notebook.
    categories->ShowRelatedNotesExecute();
    auto* notebook = qobject_cast<TfmNotebook*>(main.moduleWindow());
    ASSERT_NE(notebook, nullptr);
    // pelsnb holds the WILLS notes of both Notebooks and leaves out the BAPTISMS note.
    EXPECT_EQ(column("SELECT SUBJECT FROM pelsnb ORDER BY SUBJECT"),
              QStringList({"Jones will", "Smith will"}));
    EXPECT_EQ(notebook->searchGrid()->dataset()->recordCount(), 2);
    EXPECT_TRUE(ui.messages().empty());
}

} // namespace
