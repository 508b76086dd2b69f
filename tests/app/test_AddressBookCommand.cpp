/*
 * Runs the built program's addressbook command through pelmar on a data directory that SetUp fills
 * with two address entries before each test. Each test compares the program's tab-separated
 * standard output, its standard error and its exit code with what is expected. The addressBook
 * helper puts the data-directory option and the command name in front of the given arguments. The
 * cases check search matching across columns, letter case and non-ASCII text, and check that wrong
 * use gives exit code 2 with a message and no output.
 */
#include "ProgramRun.h"
#include "store/StoreDatabase.h"
#include "support/DataDirectoryFixture.h"

#include <gtest/gtest.h>

namespace {

// The addressbook command, run as the user runs it, on entries written by the store itself.
class AddressBookCommandTest : public DataDirectoryFixture {
protected:
    void SetUp() override {
        // The entry's id is kept so that the two contact-point rows below can refer to it through
        // CID; being added first, it is listed with id 1.
        const qint64 leeds = addAddressEntry(
            "Leeds Archive",
            {{"SHORTNAME", "LA"}, {"CITY", "Leeds"}, {"COUNTRY", "England"}, {"TYPE", "Archive"}});
        // Two contact point names give the entry two search rows; it is listed once.
        insertRow("peladd", {{"CID", leeds}, {"NAME", "Office"}});
        insertRow("peladd", {{"CID", leeds}, {"NAME", "Reading Room"}});
        // The name holds a quote, a percent sign and a tab, and the city is non-ASCII, so the test
        // sees how listed text is escaped and how search handles these characters.
        addAddressEntry(QString::fromUtf8("Müller \"100%\"\tArchiv"),
                        {{"SHORTNAME", "MA"}, {"CITY", QString::fromUtf8("Zürich")}});
    }

    CommandResult addressBook(const QStringList& arguments) {
        return pelmar(QStringList{"--data-dir", state.DataDir, "addressbook"} + arguments);
    }
};

TEST_F(AddressBookCommandTest, ListsEveryEntryOrThoseTheSearchFinds) {
    const QString leeds = "1\tLA\tLeeds Archive\tLeeds\tEngland\tArchive\n";
    // Columns are id, short name, name, city, country and type. This entry has no country or type,
    // so it ends in two empty fields, and the tab inside its name is printed as backslash-t, which
    // keeps the row at six fields.
    const QString muller = QString::fromUtf8("2\tMA\tMüller \"100%\"\\tArchiv\tZürich\t\t\n");
    // Searches ignore letter case and word order: both words of 'ROOM reading' are found in the
    // contact point 'Reading Room', and the entry is still printed only once.
    const struct {
        QStringList arguments;
        QString out;
    } cases[] = {
        {{}, leeds + muller},
        {{"--search", "reading"}, leeds},
        {{"--search", "ROOM reading"}, leeds},
        // Every word must be in one of the columns: a name and a contact point are two.
        {{"--search", "leeds office"}, ""},
        {{"--search", QString::fromUtf8("zürich")}, muller},
        {{"--search", "100%"}, muller},
    };
    for (const auto& c : cases) {
        const CommandResult run = addressBook(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.arguments.join(' ').toStdString();
        // Standard error stays empty exactly when something was listed; when nothing is found, the
        // message goes there instead of to standard output.
        EXPECT_EQ(run.err.isEmpty(), !c.out.isEmpty()) << run.err.toStdString();
    }
}

TEST_F(AddressBookCommandTest, NothingFoundAndWrongUseAreReported) {
    const CommandResult none = addressBook({"--search", "Bristol"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    // Finding nothing is not a failure: the exit code is 0 and only standard error carries the
    // message.
    EXPECT_TRUE(none.err.contains("no records were found")) << none.err.toStdString();

    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"--search"}, "--search needs a value"},
        {{"--search", "  "}, "--search needs a TEXT"},
        {{"Leeds"}, "unexpected argument 'Leeds'"},
        {{"--name", "Leeds"}, "unknown option '--name'"},
    };
    for (const auto& c : cases) {
        const CommandResult run = addressBook(c.arguments);
        // Each misuse exits with code 2, names its problem on standard error and prints nothing on
        // standard output.
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }

    TempDir empty;
    // A directory with no database lists nothing and exits 0, and the command does not create a
    // database file there.
    const CommandResult run = pelmar({"--data-dir", empty.path(), "addressbook"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(QFile::exists(databaseFilePath(empty.path())));
}

} // namespace
