/*
 * Tests Note searching through the NoteSearch object and the free functions fillSearchResults and
 * fillActiveList, all of which fill the results table pelsnb. A search covers either the active
 * Notebook or every Notebook. Every word must appear in one of seven columns, and the RTF body is
 * matched on its text, not its markup. Each non-blank search text is kept in a history. Results
 * are checked by reading pelsnb directly, and notices through the scripted ui.
 */
#include "support/DataDirectoryFixture.h"
#include "support/PagesRead.h"

#include "notebook/NoteSearch.h"
#include "ui/MessageBoxes.h"

namespace {

class NoteSearchTest : public DataDirectoryFixture {
protected:
    // Reads pelsnb with SQL, so the check covers what the search wrote, not only what a dataset
    // shows.
    QStringList foundSubjects() { return column(QStringLiteral("SELECT SUBJECT FROM pelsnb")); }

    // The notices the user was shown, by caption.
    QStringList noticeCaptions() const {
        // Collects the captions of the messages shown so far, in the order they appeared.
        QStringList captions;
        for (const MessageRequest& message : ui.messages())
            captions << message.caption;
        return captions;
    }

    // Shares the fixture's dm and state, so setting state.ActiveNotebookId before a call decides
    // what searchCurrentNotebook covers.
    NoteSearch search{dm, state};
};

TEST_F(NoteSearchTest, TheOpenNotebookIsSearchedAloneAndAllNotebooksTogether) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    const qint64 army = addNotebook(QStringLiteral("Army"));
    addNote(parish, {.subject = QStringLiteral("Baptisms"), .details = rtf("Font of St Mary")});
    addNote(army, {.subject = QStringLiteral("Muster roll"),
                   .details = rtf("Private {\\b Mordecai} Hart, 1914")});
    state.ActiveNotebookId = parish;
    // The padded lower-case text still finds the bold "Mordecai", and the history keeps the
    // trimmed form.
    search.setSearchText(QStringLiteral("  mordecai "));

    // Nothing matches in Parish, so the search returns false, shows one Search Result notice and
    // leaves pelsnb empty.
    EXPECT_FALSE(search.searchCurrentNotebook());
    EXPECT_EQ(noticeCaptions(), QStringList{"Search Result"});
    EXPECT_EQ(
        ui.messages().at(0).text,
        noticeText("Pelmar has finished searching the records\r\nand no records were found."));
    EXPECT_TRUE(foundSubjects().isEmpty());

    // A search that finds something adds no notice, so the message count stays at one.
    EXPECT_TRUE(search.searchAllNotebooks());
    EXPECT_EQ(ui.messages().size(), 1u);
    ASSERT_TRUE(dm.tbNBSearch->active());
    ASSERT_EQ(dm.tbNBSearch->recordCount(), 1);
    EXPECT_EQ(dm.tbNBSearch->text("Subject"), "Muster roll");
    EXPECT_EQ(dm.tbNBSearch->integer("NBID"), army);
    EXPECT_EQ(dm.tbNBSearch->text("Notebook"), "Army");
    // The Notebook's name is copied into pelsnb alongside its NBID.
    EXPECT_EQ(column("SELECT NOTEBOOK FROM pelsnb"), QStringList{"Army"});
    // The failed search is recorded as well as the successful one, so the history holds the text
    // twice.
    EXPECT_EQ(search.history(), (QStringList{"mordecai", "mordecai"}));
}

TEST_F(NoteSearchTest, EachOfTheSevenColumnsIsSearchedAndTheRtfMarkupIsNot) {
    const qint64 notebook = addNotebook(QStringLiteral("Notes"));
    addNote(notebook, {.subject = QStringLiteral("Subject alpha")});
    addNote(notebook, {.subject = QStringLiteral("b"), .category = QStringLiteral("bravo")});
    addNote(notebook, {.subject = QStringLiteral("c"), .details = rtf("charlie {\\i delta}")});
    addNote(notebook, {.subject = QStringLiteral("d"), .title = QStringLiteral("echo")});
    addNote(notebook, {.subject = QStringLiteral("e"), .fileNo = QStringLiteral("NB-foxtrot/7")});
    addNote(notebook, {.subject = QStringLiteral("f"), .source = QStringLiteral("golf census")});
    addNote(notebook, {.subject = QStringLiteral("g"), .repository = QStringLiteral("Hotel")});
    addNote(notebook, {.subject = QStringLiteral("h india"), .title = QStringLiteral("juliet")});

    const struct {
        const char* value;
        QStringList subjects;
    } cases[] = {
        {"ALPHA", {"Subject alpha"}},
        {"bravo", {"b"}},
        {"delta", {"c"}},
        {"echo", {"d"}},
        {"foxtrot", {"e"}},
        {"census golf", {"f"}},
        {"hotel", {"g"}},
        {"fox*", {"e"}},
        {"fonttbl", {}},          // markup of the body, not its text
        {"india juliet", {}},     // every word must be in one column
        {"charlie delta", {"c"}}, // words on both sides of a formatting group
    };
    // Each call replaces pelsnb's rows; otherwise earlier cases' subjects would stay and fail the
    // later comparisons.
    for (const auto& c : cases) {
        fillSearchResults(dm, NoteSearchKind::AllNotebooks, QString::fromUtf8(c.value));
        EXPECT_EQ(foundSubjects(), c.subjects) << c.value;
    }
}

// The found Notes' columns come from an index: a body of hundreds of pages is never read, in
// either kind of word search.
TEST_F(NoteSearchTest, FoundNotesAreCopiedWithoutReadingTheirBodies) {
    const qint64 notebook = addNotebook(QStringLiteral("Letters"));
    // The body is roughly 620,000 characters. With 4096-byte pages that is about 151 pages, enough
    // to clear the check below.
    const QString body = rtf(QStringLiteral("Letter from Mordecai ") +
                             QStringLiteral("about the farm and the harvest ").repeated(20000));
    const qint64 item = addNote(notebook, {.subject = QStringLiteral("Letter"),
                                           .category = QStringLiteral("LETTERS"),
                                           .details = body,
                                           .fileNo = QStringLiteral("L-7"),
                                           .source = QStringLiteral("Family papers")});
    // TAG is set to 1 so the copy of TAG into pelsnb can be told apart from an empty column.
    dm.dBase.run(QStringLiteral("UPDATE pelmar SET TAG = 1"));
    const int bodyPages =
        int(body.size()) / dm.dBase.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    // Unless the body spans more than 100 pages, the page-read limit could not tell a body that
    // was read from one that was not.
    ASSERT_GT(bodyPages, 100);

    for (const NoteSearchKind kind :
         {NoteSearchKind::AllNotebooks, NoteSearchKind::CurrentNotebook}) {
        // pagesRead counts database pages read while the lambda runs. The fourth argument is the
        // Notebook used for the current-notebook kind.
        const int pages = pagesRead(dm.dBase, [&] {
            EXPECT_EQ(fillSearchResults(dm, kind, QStringLiteral("mordecai"), notebook), 1);
        });
        // Reading fewer than a quarter of the body's pages means the body was not loaded while the
        // row was copied.
        EXPECT_LT(pages, bodyPages / 4) << int(kind);
        // printf joins every copied column into one string, so a single comparison covers them
        // all.
        EXPECT_EQ(column("SELECT printf('%d %d %s %s %s %s %d %s', NBID, ITEM, CATEGORY, FILENO, "
                         "SUBJECT, SOURCE, TAG, NOTEBOOK) FROM pelsnb"),
                  QStringList{QStringLiteral("%1 %2 LETTERS L-7 Letter Family papers 1 Letters")
                                  .arg(notebook)
                                  .arg(item)});
    }
}

TEST_F(NoteSearchTest, QuotesAreTextOfTheValue) {
    const qint64 notebook = addNotebook(QStringLiteral("Notes"));
    addNote(notebook, {.subject = QStringLiteral("Letter from O'Brien")});
    state.ActiveNotebookId = notebook;

    // The quote, a prefix star and the spelling without the quote all find the same Note.
    for (const char* value : {"O'Brien", "o'brien*", "obrien"}) {
        fillSearchResults(dm, NoteSearchKind::CurrentNotebook, QString::fromUtf8(value), notebook);
        EXPECT_EQ(foundSubjects(), QStringList{"Letter from O'Brien"}) << value;
    }
    // Quote characters, SQL fragments and a word absent from the Note all find nothing. The count
    // that follows shows pelmar still holds its one row.
    for (const char* value : {"'", "x' OR '1'='1", "'); DELETE FROM pelmar; --", "the"}) {
        fillSearchResults(dm, NoteSearchKind::AllNotebooks, QString::fromUtf8(value));
        EXPECT_TRUE(foundSubjects().isEmpty()) << value;
    }
    EXPECT_EQ(column("SELECT count(*) FROM pelmar"), QStringList{"1"});
}

TEST_F(NoteSearchTest, EverySearchAddsItsTextAndABlankTextDoesNothing) {
    const qint64 notebook = addNotebook(QStringLiteral("Notes"));
    addNote(notebook, {.subject = QStringLiteral("Wills and probate")});
    state.ActiveNotebookId = notebook;

    search.setSearchText(QStringLiteral("probate"));
    EXPECT_TRUE(search.searchAllNotebooks());
    EXPECT_TRUE(search.searchCurrentNotebook());
    search.setSearchText(QStringLiteral("nothing"));
    // A search that finds nothing still adds its text to the history.
    EXPECT_FALSE(search.searchAllNotebooks());
    search.setSearchText(QStringLiteral("probate"));
    EXPECT_TRUE(search.searchAllNotebooks());
    EXPECT_EQ(search.history(), (QStringList{"probate", "probate", "nothing", "probate"}));

    // A blank text neither searches nor tells: the last results stay.
    const size_t messages = ui.messages().size();
    // The raw blank text is stored in state, but neither search runs: both return false, no notice
    // appears and the history does not grow.
    search.setSearchText(QStringLiteral("   "));
    EXPECT_EQ(state.NoteSearchText, "   ");
    EXPECT_FALSE(search.searchAllNotebooks());
    EXPECT_FALSE(search.searchCurrentNotebook());
    EXPECT_EQ(ui.messages().size(), messages);
    EXPECT_EQ(search.history().size(), 4);
    // pelsnb still holds the rows from the last "probate" search.
    EXPECT_EQ(foundSubjects(), QStringList{"Wills and probate"});
}

TEST_F(NoteSearchTest, ACategoryIsListedFromEveryNotebookSortedBySubject) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    const qint64 army = addNotebook(QStringLiteral("Army"));
    addNote(parish, {.subject = QStringLiteral("Marriages"), .category = QStringLiteral("church")});
    addNote(army, {.subject = QStringLiteral("Chaplains"), .category = QStringLiteral("CHURCH")});
    addNote(parish, {.subject = QStringLiteral("Burials"), .category = QStringLiteral("Church")});
    addNote(army, {.subject = QStringLiteral("Church parade"), .category = QStringLiteral("ARMY")});
    addNote(parish, {.subject = QStringLiteral("Apprentices"), .details = rtf("CHURCH")});
    state.ActiveNotebookId = parish;

    // The category matches regardless of case across both Notebooks. "Church parade" is excluded
    // because its category is ARMY, and "Apprentices" is excluded because CHURCH is only in its
    // body.
    EXPECT_TRUE(search.searchCategory(QStringLiteral("CHURCH")));
    EXPECT_EQ(foundSubjects(), (QStringList{"Burials", "Chaplains", "Marriages"}));
    // NOTEBOOK follows the subject order: Burials is in Parish, Chaplains in Army and Marriages in
    // Parish.
    EXPECT_EQ(column("SELECT NOTEBOOK FROM pelsnb"), (QStringList{"Parish", "Army", "Parish"}));
    EXPECT_EQ(search.history(), QStringList{"CHURCH"});
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(NoteSearchTest, TheActiveListReplacesTheSearchResults) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    const qint64 army = addNotebook(QStringLiteral("Army"));
    const qint64 active = addNote(parish, {.subject = QStringLiteral("Census 1881")});
    addNote(parish, {.subject = QStringLiteral("Census 1891")});
    const qint64 elsewhere = addNote(army, {.subject = QStringLiteral("Census of troops")});
    dm.dBase.run("UPDATE pelmar SET TAG = 1 WHERE ITEM IN (?, ?)", {active, elsewhere});

    EXPECT_EQ(fillSearchResults(dm, NoteSearchKind::AllNotebooks, "census"), 3);
    // The active list holds only the tagged Notes of the given Notebook. The tagged Army Note and
    // the untagged 1891 census drop out, and the three earlier results are replaced.
    EXPECT_EQ(fillActiveList(dm, parish), 1);
    EXPECT_EQ(foundSubjects(), QStringList{"Census 1881"});
    EXPECT_EQ(column("SELECT TAG FROM pelsnb"), QStringList{"1"});
}

} // namespace
