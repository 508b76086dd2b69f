/*
 * Runs the built program's sources command through pelmar on a data directory, using two source
 * rows written straight into pelsrc. Each line gives id, full title, author and media. --search
 * matches its words case-insensitively against title, author and period, but not against the note,
 * and an empty result is reported on standard error with exit code 0.
 */
#include "ProgramRun.h"
#include "store/StoreDatabase.h"
#include "support/DataDirectoryFixture.h"

#include <gtest/gtest.h>

namespace {

// The sources command, run as the user runs it, on sources written by the store itself.
class SourcesCommandTest : public DataDirectoryFixture {
protected:
    CommandResult sources(const QStringList& arguments) {
        return pelmar(QStringList{"--data-dir", state.DataDir, "sources"} + arguments);
    }
};

TEST_F(SourcesCommandTest, ListsEverySourceByTitleOrThoseTheSearchFinds) {
    insertRow("pelsrc", {{"TITLE_FULL", "Parish registers"},
                         {"AUTHOR", "Diocese of Ripon"},
                         {"MEDIA", "Microfilm"},
                         {"NOTE", "baptisms only"}});
    insertRow("pelsrc",
              {{"TITLE_FULL", QString::fromUtf8("Ämter \"100%\"\tListe")}, {"PERIOD", "1820"}});
    const QString registers = "1\tParish registers\tDiocese of Ripon\tMicrofilm\n";
    // This source has no author or media, so its line ends in two empty fields, and the tab in its
    // title is printed as backslash-t.
    const QString list = QString::fromUtf8("2\tÄmter \"100%\"\\tListe\t\t\n");
    const struct {
        QStringList arguments;
        QString out;
    } cases[] = {
        {{}, registers + list},
        {{"--search", "ripon"}, registers},
        {{"--search", "1820"}, list},
        {{"--search", QString::fromUtf8("ämter 100%")}, list},
        // Notes are not searched.
        {{"--search", "baptisms"}, ""},
    };
    for (const auto& c : cases) {
        const CommandResult run = sources(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << c.arguments.join(' ').toStdString();
        // The 'no records were found' message appears exactly when nothing was listed.
        EXPECT_EQ(run.err.contains("no records were found"), c.out.isEmpty())
            << run.err.toStdString();
    }
    // A word given without --search is refused as misuse.
    EXPECT_EQ(sources({"Ripon"}).exitCode, 2);

    TempDir empty;
    // On a directory with no database the listing is empty and the exit code is 0, and no database
    // file is created.
    const CommandResult run = pelmar({"--data-dir", empty.path(), "sources"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(QFile::exists(databaseFilePath(empty.path())));
}

} // namespace
