/*
 * Starts the built program as a separate process with the locations command on the fixture's data
 * directory, then checks its listing, the escaping of text in it, and its refusal of arguments.
 * The locations helper collects the exit code and both output streams; a run that does not end
 * normally reports -1.
 */
#include "support/DataDirectoryFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

class LocationsCommandTest : public DataDirectoryFixture {
protected:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    Run locations(const QStringList& arguments = {}) {
        QProcess process;
        process.start(QStringLiteral(PELMAR_PROGRAM),
                      QStringList{"--data-dir", state.DataDir, "locations"} + arguments);
        // Waits for at most 60000 ms, that is one minute.
        process.waitForFinished(60000);
        // A crash is reported as -1, so it can never be taken for exit code 0 or 2.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(LocationsCommandTest, ListsTheLocationsByNameWithTheirEntriesAndEscapesTheirText) {
    // The id of the Bath row is kept so that the two peladm rows below can point at it through
    // LID, which gives Bath an entry count of 2.
    const qint64 bath = insertRow("pelloc", {{"LOCATION", "Bath,,Somerset,England"},
                                             {"COUNTRY", "England"},
                                             {"POSTALCODE", "BA1"},
                                             {"LATITUDEDEC", 51.381},
                                             {"LONGITUDEDEC", -2.359}});
    insertRow("pelloc", {{"LOCATION", QString::fromUtf8("Łódź\t\"100%\",,,Polska")},
                         {"COUNTRY", "Polska"}});
    for (const char* name : {"Record Office", "Abbey"})
        insertRow("peladm", {{"SNAME", name}, {"SHORTNAME", name}, {"LID", bath}});
    const Run run = locations();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Columns are id, location, postal code, latitude, longitude and the number of entries at the
    // location. The second location has no coordinates and no entries, so it prints 0 for each,
    // and the tab in its name is printed as backslash-t.
    EXPECT_EQ(run.out, QString::fromUtf8("1\tBath,,Somerset,England\tBA1\t51.381\t-2.359\t2\n"
                                         "2\tŁódź\\t\"100%\",,,Polska\t\t0\t0\t0\n"));
    EXPECT_EQ(run.err, "");
}

TEST_F(LocationsCommandTest, TakesNoArguments) {
    const Run run = locations({"Bath"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("locations takes no arguments")) << run.err.toStdString();
}

} // namespace
