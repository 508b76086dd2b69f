/*
 * Runs the built program's search command, and once its notebooks command, through pelmar on a
 * data directory that SetUp fills with two Notebooks and three notes. Each note found is printed
 * as notebook id, notebook name, note id, upper-cased category and subject. The search covers
 * every Notebook, or with --notebook a single named one. The tests cover case-insensitive matching
 * of several words, the escaping of control characters in printed text, and an empty result
 * reported on standard error with exit code 0. They also cover misuse, which exits with 2, and a
 * missing Notebook or database, which exits with 1.
 */
#include "ProgramRun.h"
#include "store/StoreDatabase.h"
#include "support/DataDirectoryFixture.h"

#include <gtest/gtest.h>

namespace {

// The search command, run as the user runs it, on two Notebooks written by the store itself.
class SearchCommandTest : public DataDirectoryFixture {
protected:
    void SetUp() override {
        // Parish is added first and gets id 1, and Army gets id 2, as the expected lines show. The
        // note ids 1 to 3 follow the order of the notes array.
        const qint64 parish = addNotebook("Parish");
        const qint64 army = addNotebook("Army");
        const struct {
            qint64 notebook;
            const char* category;
            const char* subject;
        } notes[] = {
            {parish, "church", "Baptisms of the O'Brien family"},
            {army, "army", "Muster roll, O'Brien enlisted"},
            {army, "army", "Medal rolls"},
        };
        for (const auto& note : notes) {
            // Every note gets the same RTF details, whose only plain word is 'Searched'. Searching
            // for that word therefore finds all three notes, while the markup word 'rtf1' finds
            // none.
            addNote(note.notebook, {.subject = note.subject,
                                    .category = note.category,
                                    .details = "{\\rtf1\\ansi\\f0 Searched\\par}"});
        }
    }

    CommandResult search(const QStringList& arguments) {
        return pelmar(QStringList{"--data-dir", state.DataDir, "search"} + arguments);
    }
};

TEST_F(SearchCommandTest, PrintsTheFoundNotesOfAllNotebooksOrOne) {
    // The words of one quoted TEXT may match in any order, and details text is searched as well as
    // subjects, which is why 'searched' finds all three notes.
    const struct {
        QStringList arguments;
        QString out;
    } cases[] = {
        {{"o'brien"},
         "1\tParish\t1\tCHURCH\tBaptisms of the O'Brien family\n"
         "2\tArmy\t2\tARMY\tMuster roll, O'Brien enlisted\n"},
        {{"--notebook", "Army", "O'BRIEN"}, "2\tArmy\t2\tARMY\tMuster roll, O'Brien enlisted\n"},
        // The name is trimmed, as every command trims a Notebook's name.
        {{"--notebook", " Army  ", "muster"}, "2\tArmy\t2\tARMY\tMuster roll, O'Brien enlisted\n"},
        {{"rolls medal"}, "2\tArmy\t3\tARMY\tMedal rolls\n"},
        {{"searched"},
         "1\tParish\t1\tCHURCH\tBaptisms of the O'Brien family\n"
         "2\tArmy\t2\tARMY\tMuster roll, O'Brien enlisted\n"
         "2\tArmy\t3\tARMY\tMedal rolls\n"},
    };
    for (const auto& c : cases) {
        const CommandResult run = search(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, "");
    }
}

// Tabs and line breaks in names, categories and subjects would split a record into fields and
// lines that are not there, and other control characters would reach the terminal as codes.
TEST_F(SearchCommandTest, ControlCharactersInListedTextAreEscaped) {
    // Writes the name straight into pelcfg, giving Notebook 2 a tab, a carriage return, a line
    // feed and a backslash.
    dm.dBase.run("UPDATE pelcfg SET NAME = ? WHERE NBID = 2", {"Army\tNavy\r\nAir \\ Force"});
    addNote(2, {.subject = QString::fromUtf16(u"Pension\x1b[2J claim\n\x07\u009b1m"),
                .category = "A\tB"});
    const CommandResult notebooks = pelmar({"--data-dir", state.DataDir, "notebooks"});
    // The backslash in the name is doubled, so the escapes \t, \r and \n cannot be confused with
    // the same characters typed as plain text.
    EXPECT_EQ(notebooks.out.toStdString(),
              "2\tArmy\\tNavy\\r\\nAir \\\\ Force\t0\t3\n1\tParish\t0\t1\n");
    const CommandResult found = search({"claim"});
    // Control characters that have no short escape, including one above 0x7F, are printed as \x
    // followed by two hex digits.
    EXPECT_EQ(found.out.toStdString(), "2\tArmy\\tNavy\\r\\nAir \\\\ Force\t4\tA\\tB\t"
                                       "Pension\\x1b[2J claim\\n\\x07\\x9b1m\n");
    EXPECT_EQ(found.err, "");
}

TEST_F(SearchCommandTest, NothingFoundIsNoFailure) {
    // 'rtf1' appears only in the RTF markup of the details, and 'Medal' only in the other
    // Notebook, so each search finds nothing, once across all Notebooks and once in a single
    // Notebook.
    for (const QStringList& arguments :
         {QStringList{"rtf1"}, QStringList{"--notebook", "Parish", "Medal"}}) {
        const CommandResult run = search(arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("Pelmar has finished searching the records\nand no records "
                                     "were found."))
            << run.err.toStdString();
    }
}

TEST_F(SearchCommandTest, WrongUseAndAMissingNotebookAreReported) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{}, 2, "search needs one TEXT"},
        {{"  "}, 2, "search needs one TEXT"},
        {{"two", "words"}, 2, "quote a text of several words"},
        {{"--notebook", "Army"}, 2, "search needs one TEXT"},
        {{"--notebook", "Navy", "roll"}, 1, "there is no Notebook named 'Navy'"},
    };
    // Each misuse exits with 2, while a well-formed search that names a Notebook that does not
    // exist exits with 1. Every case prints nothing on standard output.
    for (const auto& c : cases) {
        const CommandResult run = search(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }

    TempDir empty;
    // Unlike addressbook and sources, search on a directory with no database fails with exit code
    // 1; it still creates no database file.
    const CommandResult run = pelmar({"--data-dir", empty.path(), "search", "roll"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("holds no Pelmar database")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(databaseFilePath(empty.path())));
}

} // namespace
