/*
 * Checks moving the program's tables to delimited files and back, through importTable/exportTable
 * and, for the Address Book, importRecords/exportRecords with addressBookShape. Each test works on
 * the fixture's fresh data directory: it inserts rows directly, transfers them, and compares rows
 * read back as '|'-joined texts in rowid order. Round trips empty the table between export and
 * import, so equal texts show nothing was lost or altered. Failure tests check the problem text
 * and which rows stayed.
 */
#include "transfer/TableTransfer.h"

#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"

#include <QFile>

namespace {

class TableTransferTest : public DataDirectoryFixture {
protected:
    QString file(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        writeFile(path, bytes);
        return path;
    }
    // Only the title-row flag is set; every other choice in the format keeps the ImportRequest
    // default.
    TransferResult import(TableKind kind, const QByteArray& bytes, bool titleRow = true) {
        ImportRequest request;
        request.path = file(bytes);
        request.format.titleRow = titleRow;
        return importTable(dm, kind, request);
    }
    TransferResult exportTo(TableKind kind, const QString& path, bool titleRow = true) {
        ExportRequest request;
        request.path = path;
        request.format.titleRow = titleRow;
        return exportTable(dm, kind, request);
    }
    // Every row of a table, its columns joined by '|', in row order.
    QStringList rows(const QString& table, const QString& columns) {
        // coalesce turns NULL into an empty text, because concatenating with NULL would make the
        // whole row NULL; a category without a description reads "CENSUS|".
        QStringList texts;
        for (const QString& name : columns.split(QLatin1Char(',')))
            texts << QStringLiteral("coalesce(%1, '')").arg(name);
        return column(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                          .arg(texts.join(QStringLiteral(" || '|' || ")), table));
    }
};

// The Notebook column list runs from Note_Category to Research_Results, 28 names in all. Forms has
// no table, so kindTable returns nothing. tableKindNamed ignores case ("people" finds People) but
// accepts only a kind's own name.
TEST_F(TableTransferTest, EachKindOffersItsColumns) {
    const QStringList notebook = kindTable(TableKind::Notebook)->columnNames();
    EXPECT_EQ(notebook.size(), 28);
    EXPECT_EQ(notebook.first(), QStringLiteral("Note_Category"));
    EXPECT_EQ(notebook.last(), QStringLiteral("Research_Results"));
    EXPECT_EQ(kindTable(TableKind::AddressBook)->columnNames().first(), QStringLiteral("Key"));
    EXPECT_EQ(kindTable(TableKind::Categories)->columnNames(),
              QStringList({"CATEGORY", "DESCRIPTION", "DEFINITION"}));
    EXPECT_EQ(kindTable(TableKind::Sources)->dataset, QStringLiteral("tbSource"));
    EXPECT_FALSE(kindTable(TableKind::Forms));
    EXPECT_EQ(tableKindNamed(QStringLiteral("AddressBook")), TableKind::AddressBook);
    EXPECT_EQ(tableKindNamed(QStringLiteral("people")), TableKind::People);
    EXPECT_FALSE(tableKindNamed(QStringLiteral("persons")));
}

// CENSUS is stored first, so file row 4 clashes once "census" is put in capitals. WILLS and LAND,
// stored before that row, stay. The import stops there, so "last" is never read and rows is 2.
TEST_F(TableTransferTest, CategoriesAreStoredInCapitalsAndADuplicateStopsTheImport) {
    insertRow(QStringLiteral("pelcgy"), {{QStringLiteral("CATEGORY"), QStringLiteral("CENSUS")}});
    const TransferResult result =
        import(TableKind::Categories,
               "category,description\r\nwills,Probate\r\nland,Deeds\r\ncensus,Again\r\nlast,x\r\n");
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(result.problem,
              QStringLiteral("Row 4, column CATEGORY: The Category entered already exists.\r\n"
                             "Please amend the Category Name to make it unique."));
    EXPECT_EQ(rows(QStringLiteral("pelcgy"), QStringLiteral("CATEGORY,DESCRIPTION")),
              QStringList({"CENSUS|", "WILLS|Probate", "LAND|Deeds"}));
}

// The mapping gives, for each table column, the index of the file field feeding it, or -1.
// TITLE_FULL takes field 1, which matches its name, instead of field 2, "Title". PUBLISHED takes
// field 0, "Year Published", though no field carries its name. AUTHOR matches nothing.
TEST_F(TableTransferTest, ColumnsAreMatchedByNameThenLabelWithoutRegardToCase) {
    const auto table = *kindTable(TableKind::Sources);
    const ColumnMapping mapping =
        mapColumnsByName({"Year Published", "title_full", "Title", "Nothing"}, table);
    const QStringList names = table.columnNames();
    EXPECT_EQ(mapping[std::size_t(names.indexOf("TITLE_FULL"))], 1);
    EXPECT_EQ(mapping[std::size_t(names.indexOf("PUBLISHED"))], 0);
    EXPECT_EQ(mapping[std::size_t(names.indexOf("AUTHOR"))], -1);
}

// The rows cover a formula-like title, a note with CRLF, a comma and quotes, a UTF-8 title, a note
// that looks like a negative number, an empty note, and a title that already starts with an
// apostrophe and a sign. No line after the header may start with '='. After the import every
// column, SID and the unset AUTHOR included, must read as before.
TEST_F(TableTransferTest, SourcesGoOutAndBackUnchanged) {
    const auto addSource = [this](const QString& title, const QString& note, bool onFile) {
        insertRow(QStringLiteral("pelsrc"),
                  {{QStringLiteral("TITLE_FULL"), title},
                   {QStringLiteral("NOTE"), note},
                   {QStringLiteral("ONFILE"), onFile ? 1 : 0},
                   {QStringLiteral("PUBLISHED"), QStringLiteral("1890")}});
    };
    addSource(QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("line 1\r\nline 2, \"quoted\""),
              true);
    addSource(QString::fromUtf8("Parish registers of S\xC3\xA8vres"), QStringLiteral("-5"), false);
    addSource(QStringLiteral("'+escaped already"), QString(), false);
    const QString columns = QStringLiteral("SID,TITLE_FULL,NOTE,ONFILE,PUBLISHED,AUTHOR");
    const QStringList before = rows(QStringLiteral("pelsrc"), columns);

    const QString path = dir.filePath(QStringLiteral("sources.csv"));
    EXPECT_EQ(exportTo(TableKind::Sources, path).rows, 3);
    EXPECT_FALSE(readFile(path).contains("\n=")) << "a formula reached the file";
    dm.dBase.run(QStringLiteral("DELETE FROM pelsrc"));
    ImportRequest request;
    request.path = path;
    request.format.titleRow = true;
    const TransferResult result = importTable(dm, TableKind::Sources, request);
    EXPECT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(rows(QStringLiteral("pelsrc"), columns), before);
}

// The People window's wizards: every field of pelidv, the eight-digit dates kept as they are.
TEST_F(TableTransferTest, PeopleGoOutAndBackUnchanged) {
    // The eight-digit BIRTHDATE and the negative DEATHDATE must come back as the same text after
    // the round trip.
    insertRow(QStringLiteral("pelidv"),
              {{QStringLiteral("SURNAME"), QStringLiteral("Pearce")},
               {QStringLiteral("GIVENNAME"), QStringLiteral("Mary Ann")},
               {QStringLiteral("GENDER"), QStringLiteral("Female")},
               {QStringLiteral("BIRTHDATE"), QStringLiteral("18200312")},
               {QStringLiteral("DEATHDATE"), QStringLiteral("-99999999")},
               {QStringLiteral("NOTES"), QStringLiteral("born, \"Stowey\"")}});
    const QString columns = QStringLiteral("SURNAME,GIVENNAME,GENDER,BIRTHDATE,DEATHDATE,NOTES");
    const QStringList before = rows(QStringLiteral("pelidv"), columns);

    const QString path = dir.filePath(QStringLiteral("people.csv"));
    EXPECT_EQ(exportTo(TableKind::People, path).rows, 1);
    dm.dBase.run(QStringLiteral("DELETE FROM pelidv"));
    ImportRequest request;
    request.path = path;
    request.format.titleRow = true;
    const TransferResult result = importTable(dm, TableKind::People, request);
    EXPECT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    EXPECT_EQ(rows(QStringLiteral("pelidv"), columns), before);
}

// Importing fills the transfer table pelxfr. The day-month-year 5/3/1890 is stored as 1890-03-05,
// and True as 1. Exporting without a title row writes them back as 5/3/1890 and True. Columns
// follow the kind's fixed order, so the line starts with an empty Note_Category and ends with the
// empty columns after Research_Checked.
TEST_F(TableTransferTest, ANotebookGoesThroughTheTransferTableWithDayMonthYearDates) {
    const TransferResult imported =
        import(TableKind::Notebook, "Note_Subject,Note_Date,Research_Checked,Person_Surname\r\n"
                                    "Baptism,5/3/1890,True,Smith\r\n");
    EXPECT_TRUE(imported.problem.isEmpty()) << imported.problem.toStdString();
    EXPECT_EQ(
        rows(QStringLiteral("pelxfr"), QStringLiteral("Note_Subject,Note_Date,Research_Checked")),
        QStringList{"Baptism|1890-03-05|1"});

    const QString path = dir.filePath(QStringLiteral("notebook.csv"));
    EXPECT_EQ(exportTo(TableKind::Notebook, path, false).rows, 1);
    const QByteArray written = readFile(path);
    EXPECT_TRUE(written.startsWith(",Baptism,,,5/3/1890,")) << written.toStdString();
    EXPECT_TRUE(written.endsWith(",True,,,\r\n")) << written.toStdString();
}

// Each file goes into the same pelxfr. The title row is row 1, so the bad second data row is row
// 3. A ragged row is measured against the first row's field count. The first three files each
// store a good row "a" before failing, which leaves three "a" rows. The file with unknown columns
// stores nothing.
TEST_F(TableTransferTest, BadRowsStopTheImportNamingRowAndColumn) {
    const struct {
        const char* name;
        QByteArray file;
        const char* problem;
    } cases[] = {
        {"impossible date", "Note_Subject,Note_Date\r\na,1/1/1900\r\nb,31/02/1900\r\n",
         "Row 3, column Note_Date: 31/02/1900 is not a date of the calendar"},
        {"ragged row", "Note_Subject,Note_Date\r\na,1/1/1900\r\nb,1/1/1900,extra\r\n",
         "Row 3: the row has 3 fields where the first row has 2"},
        {"unbalanced quote", "Note_Subject\r\na\r\n\"b\r\n", "row 3: a quoted field is not closed"},
        {"unknown columns", "Name,Town\r\na,b\r\n",
         "None of the file's columns (Name, Town) is a column of the table"},
    };
    for (const auto& c : cases) {
        const TransferResult result = import(TableKind::Notebook, c.file);
        EXPECT_TRUE(result.problem.contains(QString::fromUtf8(c.problem)))
            << c.name << ": " << result.problem.toStdString();
    }
    // The rows before each failing one stayed.
    EXPECT_EQ(rows(QStringLiteral("pelxfr"), QStringLiteral("Note_Subject")),
              QStringList({"a", "a", "a"}));
}

// Without a TITLE_FULL column the import is refused outright; with the column, an empty value on
// row 2 is refused. In both cases pelsrc stays empty.
TEST_F(TableTransferTest, ASourceTitleIsRequired) {
    EXPECT_TRUE(import(TableKind::Sources, "AUTHOR\r\nSmith\r\n")
                    .problem.startsWith(QStringLiteral("The file has no column for TITLE_FULL")));
    EXPECT_EQ(import(TableKind::Sources, "TITLE_FULL,AUTHOR\r\n,Smith\r\n").problem,
              QStringLiteral("Row 2, column TITLE_FULL: a value is required."));
    EXPECT_EQ(rowCount(QStringLiteral("pelsrc")), 0);
}

// Without a title row the first line is data, and its fields fill CATEGORY then DESCRIPTION in
// order; categories are still put in capitals.
TEST_F(TableTransferTest, WithoutATitleRowColumnsAreTakenInOrder) {
    const TransferResult result =
        import(TableKind::Categories, "abc,First\r\nxyz,Second\r\n", false);
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(rows(QStringLiteral("pelcgy"), QStringLiteral("CATEGORY,DESCRIPTION")),
              QStringList({"ABC|First", "XYZ|Second"}));
}

// Forms has no table: an export creates no file, and an import reports no rows and no problem.
TEST_F(TableTransferTest, FormsDoNothing) {
    const QString path = dir.filePath(QStringLiteral("forms.csv"));
    EXPECT_EQ(exportTo(TableKind::Forms, path).rows, 0);
    EXPECT_FALSE(QFile::exists(path));
    const TransferResult result = import(TableKind::Forms, "a,b\r\n");
    EXPECT_EQ(result.rows, 0);
    EXPECT_TRUE(result.problem.isEmpty());
}

class AddressBookTransferTest : public TableTransferTest {
protected:
    // Builds County Archive, with a city, a note, two contact points and one resource, and
    // Library, with only a short name.
    AddressBookTransferTest() {
        const qint64 archive = addAddressEntry(QStringLiteral("County Archive"),
                                               {{QStringLiteral("SHORTNAME"), QStringLiteral("CA")},
                                                {QStringLiteral("CITY"), QStringLiteral("York")}});
        insertRow(QStringLiteral("peladn"),
                  {{QStringLiteral("CID"), archive},
                   {QStringLiteral("NOTE"), QStringLiteral("Closed Mondays")}});
        for (const char* point : {"Front desk", "Search room"})
            insertRow(QStringLiteral("peladd"),
                      {{QStringLiteral("CID"), archive},
                       {QStringLiteral("NAME"), QString::fromLatin1(point)},
                       {QStringLiteral("ADDRESS"), QStringLiteral("+44 1904")}});
        insertRow(QStringLiteral("pelads"),
                  {{QStringLiteral("CID"), archive},
                   {QStringLiteral("TITLE"), QStringLiteral("Tithe maps")},
                   {QStringLiteral("CALLNO"), QStringLiteral("TM/1")}});
        addAddressEntry(QStringLiteral("Library"),
                        {{QStringLiteral("SHORTNAME"), QStringLiteral("LIB")}});
    }

    // Reads the file currently at path through importRecords with addressBookShape, not
    // importTable.
    TransferResult importAddressBook() {
        ImportRequest request;
        request.path = path;
        request.format.titleRow = true;
        return importRecords(dm, TableKind::AddressBook, addressBookShape(), request);
    }

    // The Address Book as one text per entry: its name, note, contact points and resources.
    QStringList addressBook() {
        // group_concat joins an entry's several rows with commas, so the archive's contact points
        // read "Front desk=+44 1904,Search room=+44 1904". coalesce gives an empty text for an
        // entry with none.
        return column(QStringLiteral(
            "SELECT m.SNAME || '|' || coalesce(m.CITY, '') || '|' || "
            "coalesce((SELECT group_concat(NOTE) FROM peladn n WHERE n.CID = m.CID), '') || '|' || "
            "coalesce((SELECT group_concat(NAME || '=' || ADDRESS) FROM peladd d WHERE d.CID = "
            "m.CID), '') || '|' || "
            "coalesce((SELECT group_concat(TITLE || '=' || CALLNO) FROM pelads r WHERE r.CID = "
            "m.CID), '') "
            "FROM peladm m ORDER BY m.CID"));
    }

    // Every Address Book test writes to and reads from this one path.
    QString path = dir.filePath(QStringLiteral("addressbook.csv"));
};

TEST_F(AddressBookTransferTest, EntriesGoToAFileAndBackWithTheirContactPointsAndResources) {
    const QStringList before = addressBook();
    ASSERT_EQ(before.first(),
              QStringLiteral("County Archive|York|Closed Mondays|Front desk=+44 1904,"
                             "Search room=+44 1904|Tithe maps=TM/1"));
    ExportRequest request;
    request.path = path;
    request.format.titleRow = true;
    // The export reports 3 rows for the two entries.
    EXPECT_EQ(exportRecords(dm, TableKind::AddressBook, addressBookShape(), request).rows, 3);
    // All four tables are emptied, so only the import can rebuild each entry with its note,
    // contact points and resources.
    for (const char* table : {"peladm", "peladn", "peladd", "pelads"})
        dm.dBase.run(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));

    const TransferResult result = importAddressBook();
    EXPECT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    EXPECT_EQ(addressBook(), before);
}

// In the first two files a storable row comes before the failing one, yet each problem ends
// "Nothing was imported." and the Address Book stays unchanged. Here the whole file is refused,
// unlike the single-table imports, which keep earlier rows. The failures are CA, a short name the
// archive already uses; an 81-character resource title where pelads.TITLE holds 80; and an empty
// entry name.
TEST_F(AddressBookTransferTest, ARowThatCannotBeStoredMovesNothing) {
    const QStringList before = addressBook();
    const struct {
        const char* name;
        QByteArray file;
        const char* problem;
    } cases[] = {
        {"existing abbreviated name",
         "Repository_Name1,Repository_NameShort\r\nNew,NEW\r\nOld,CA\r\n",
         "Row 3: the row is stored already"},
        {"too long for the resource title",
         "Repository_Name1,Source_Name_Full\r\nNew,x\r\nOld," + QByteArray(81, 't') + "\r\n",
         "Row 3, column Source_Name_Full: the text is 81 characters long; pelads.TITLE holds 80."},
        {"no name", "Repository_Name1,Repository_City\r\n,York\r\n",
         "Row 2, column Repository_Name1: a value is required."},
    };
    for (const auto& c : cases) {
        writeFile(path, c.file);
        const TransferResult result = importAddressBook();
        EXPECT_TRUE(result.problem.startsWith(QString::fromUtf8(c.problem)))
            << c.name << ": " << result.problem.toStdString();
        EXPECT_TRUE(result.problem.endsWith(QStringLiteral("Nothing was imported.")));
    }
    EXPECT_EQ(addressBook(), before);
}

} // namespace
