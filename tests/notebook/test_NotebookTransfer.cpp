/*
 * Round-trip tests of exporting a notebook to a CSV file and importing it into another notebook.
 * The fixture fills one notebook with a note that has two persons, a document and a research
 * record, plus a second plain note. It also makes an empty target notebook with its own numbering.
 * exportParish writes to parish.csv with a title row, and importInto reads the same path into a
 * given notebook. The tests compare the imported notes, sub-records and counter with the source,
 * and check that a file with one bad row imports nothing.
 */
#include "notebook/NotebookTransfer.h"
#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"

namespace {

class NotebookTransferTest : public DataDirectoryFixture {
protected:
    NotebookTransferTest() {
        parish = addNotebook(QStringLiteral("Parish"));
        // The target has its own numbering: prefix P, separator -, no suffix, base 100, stored
        // counter 7. So imported notes without a file reference get references from that scheme.
        copy = addNotebook(QStringLiteral("Copy"), {"P", "-", "", 100, 7, 1});
        // The body holds a comma and double quotes, so the round trip also tests CSV quoting. The
        // note carries its own file reference, B-1, which must survive.
        baptism = addNote(parish, {QStringLiteral("Baptism"),
                                   QStringLiteral("CHURCH"),
                                   rtf(QStringLiteral("Baptised, \"John\"")),
                                   {},
                                   QStringLiteral("B-1")});
        // Two person sub-records mean the note spreads over two rows of the file. Only the first
        // person has a date.
        addSubRecord(SubRecord::Person, baptism,
                     {{QStringLiteral("SNAME"), QStringLiteral("Smith")},
                      {QStringLiteral("DATE"), QStringLiteral("1890-03-05")}});
        addSubRecord(SubRecord::Person, baptism,
                     {{QStringLiteral("SNAME"), QStringLiteral("Jones")}});
        addSubRecord(SubRecord::Document, baptism,
                     {{QStringLiteral("DOCUMENT"), QStringLiteral("=Register")}});
        addSubRecord(
            SubRecord::Research, baptism,
            {{QStringLiteral("CALLNO"), QStringLiteral("PR 12")}, {QStringLiteral("CHECKED"), 1}});
        // A second note with no sub-records and no file reference, so it takes a fresh number on
        // import.
        addNote(parish, {QStringLiteral("Census 1851")});
    }

    TransferResult exportParish() {
        ExportRequest request;
        request.path = path;
        request.format.titleRow = true;
        return exportNotebook(dm, parish, request);
    }
    TransferResult importInto(qint64 notebook) {
        ImportRequest request;
        request.path = path;
        request.format.titleRow = true;
        return importNotebook(dm, notebook, request);
    }

    // Both helpers use this one path, so an import reads what an export wrote. The bad-row test
    // overwrites the file before importing.
    QString path = dir.filePath(QStringLiteral("parish.csv"));
    qint64 parish = 0;
    qint64 copy = 0;
    qint64 baptism = 0;
};

TEST_F(NotebookTransferTest, ANotebookGoesToAFileAndBackWithItsSubRecords) {
    EXPECT_EQ(exportParish().rows, 3); // the baptism takes two rows, for its two persons
    const TransferResult result = importInto(copy);
    EXPECT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();

    // Fields are joined with | and NULLs coalesced to empty, so a single string list compares
    // every field of each note.
    const QString notes = QStringLiteral(
        "SELECT SUBJECT || '|' || CATEGORY || '|' || coalesce(DETAILS, '') || '|' || "
        "coalesce(FILENO, '') "
        "FROM pelmar WHERE NBID = ? ORDER BY ITEM");
    EXPECT_EQ(column(notes, {copy}),
              QStringList({"Baptism|CHURCH|" + rtf(QStringLiteral("Baptised, \"John\"")) + "|B-1",
                           "Census 1851|UNASSIGNED||P-109"}));
    // Both imported notes use a number, taking the counter from 7 through 8 to 9. The census note,
    // which had no reference, gets base 100 plus 9, giving P-109. The baptism keeps B-1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNTER FROM pelcfg WHERE NBID = ?"), {copy}), 9);
    const qint64 copied = scalar(QStringLiteral("SELECT ITEM FROM pelmar WHERE NBID = ? AND "
                                                "SUBJECT = 'Baptism'"),
                                 {copy})
                              .toLongLong();
    const QString persons = QStringLiteral("SELECT SNAME || '|' || coalesce(DATE, '') FROM pelper "
                                           "WHERE ITEM = ? AND NBID = ? ORDER BY KEY");
    // Ordering by KEY keeps the persons in file order. The second person had no date, so its text
    // ends at the bar.
    EXPECT_EQ(column(persons, {copied, copy}), QStringList({"Smith|1890-03-05", "Jones|"}));
    EXPECT_EQ(column(QStringLiteral("SELECT DOCUMENT FROM peldoc WHERE ITEM = ?"), {copied}),
              QStringList{"=Register"});
    EXPECT_EQ(column(QStringLiteral("SELECT CALLNO || '|' || CHECKED FROM pelres WHERE ITEM = ?"),
                     {copied}),
              QStringList{"PR 12|1"});
    // The pelxfr table is left empty after a successful import.
    EXPECT_EQ(rowCount(QStringLiteral("pelxfr")), 0);
}

TEST_F(NotebookTransferTest, AFileWithABadRowAddsNothingToTheNotebook) {
    // The title row counts as row 1, so the second data row is row 3. Its date 31/02/1900 has no
    // day in the calendar.
    writeFile(path, "Note_Subject,Person_Surname,Note_Date\r\nA,Smith,1/1/1900\r\n"
                    "B,Jones,31/02/1900\r\n");
    const TransferResult result = importInto(copy);
    EXPECT_EQ(result.problem, QStringLiteral("Row 3, column Note_Date: 31/02/1900 is not a date "
                                             "of the calendar (day/month/year). Nothing was "
                                             "imported."));
    // The valid first data row is not kept either: one bad row rejects the whole file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pelmar WHERE NBID = ?"), {copy}), 0);
    EXPECT_EQ(rowCount(QStringLiteral("pelxfr")), 0);
}

} // namespace
