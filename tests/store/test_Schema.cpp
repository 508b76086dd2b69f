/*
 * Tests the store's schema upgrade on real SQLite databases in temporary folders. A fresh folder
 * gets every table that allLayouts describes, a repeated upgrade changes nothing, and tables left
 * at older versions are brought to their layouts with their rows kept. The SchemaTest fixture
 * opens the store database in SetUp. Each test then calls UpgradeSchema and inspects
 * sqlite_schema, schema_metadata and table rows through small helpers. Further tests cover
 * defaults, upper-casing and width cutting, rejected writes, rollback of a failed upgrade, the
 * on-demand transfer table and how unusable database files are reported.
 */
#include "store/Metadata.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreDatabase.h"
#include "store/TableLayout.h"
#include "support/TempDir.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

QString str(const char* text) {
    return QString::fromUtf8(text);
}

class SchemaTest : public ::testing::Test {
protected:
    // Each test starts from an opened store database that has not been upgraded, in its own
    // folder. Tests that need the tables call UpgradeSchema themselves.
    void SetUp() override { openStoreDatabase(db, tmp.path()); }

    QVariant value(const char* sql, const QVariantList& values = {}) {
        return db.scalar(str(sql), values);
    }
    void run(const char* sql, const QVariantList& values = {}) { db.run(str(sql), values); }

    QStringList columnNames(const char* table) {
        QStringList names;
        Statement rows = db.prepare(str("SELECT name FROM pragma_table_info(?)"), {str(table)});
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    }
    // Returns the column names the layout prescribes, in layout order. Compared with columnNames,
    // it checks that a table matches its layout column for column.
    static QStringList layoutColumnNames(const char* table) {
        QStringList names;
        for (const ColumnLayout& column : findLayout(str(table))->columns)
            names << column.name;
        return names;
    }
    // Returns the table's version as recorded in the metadata table, not one derived from the
    // table's columns.
    UserVersion version(const char* table) { return Metadata::read(db).find(str(table))->version; }
    // Everything a check could change: the schema, the metadata and the rows of every table.
    QStringList contents() {
        QStringList all;
        // Schema entries are ordered by name, so the list compares equal whenever no schema text
        // changed, whatever the creation order.
        Statement schema =
            db.prepare(str("SELECT type, name, sql FROM sqlite_schema ORDER BY name"));
        while (schema.next())
            all << schema.value(0).toString() + schema.value(1).toString() +
                       schema.value(2).toString();
        // Ordering by the first two columns gives a stable order, and the first five columns of
        // each metadata row are joined.
        Statement meta = db.prepare(str("SELECT * FROM schema_metadata ORDER BY 1, 2"));
        while (meta.next())
            all << meta.value(0).toString() + meta.value(1).toString() + meta.value(2).toString() +
                       meta.value(3).toString() + meta.value(4).toString();
        for (const TableLayout& table : allLayouts()) {
            // rowid is included, so a change of row identity shows up even when the data columns
            // are equal.
            Statement rows = db.prepare(QStringLiteral("SELECT rowid, * FROM ") + table.name);
            while (rows.next()) {
                for (int i = 0; i < rows.columnCount(); ++i)
                    all << rows.value(i).toString();
            }
        }
        return all;
    }
    // Runs a statement that must fail; the error.
    SqlError failure(const char* sql, const QVariantList& values = {}) {
        try {
            run(sql, values);
        } catch (const SqlError& error) {
            return error;
        }
        ADD_FAILURE() << "accepted: " << sql;
        // A placeholder error lets the test carry on after the failure has been recorded.
        return SqlError(0, {});
    }

    TempDir tmp;
    Database db;
};

TEST_F(SchemaTest, EmptyDirectoryGetsEveryTableWithItsLayoutAndNothingElse) {
    UpgradeSchema(db);
    const std::vector<TableSummary> summaries = summarizeTables(db);
    // summarizeTables lists the tables in allLayouts order, so entries are compared by position.
    ASSERT_EQ(summaries.size(), allLayouts().size());
    for (size_t i = 0; i < summaries.size(); ++i) {
        const TableLayout& layout = allLayouts()[i];
        EXPECT_EQ(summaries[i].name, layout.name);
        EXPECT_EQ(summaries[i].description, layout.description);
        EXPECT_EQ(summaries[i].version, layout.version());
        EXPECT_EQ(columnNames(layout.name.toUtf8().constData()),
                  layoutColumnNames(layout.name.toUtf8().constData()));
    }
    // Column descriptions are stored in the metadata as well; LARGEFONTS is checked as one sample.
    EXPECT_EQ(Metadata::read(db).find(str("pelsys"))->columnDescriptions.value(str("LARGEFONTS")),
              str("Use Large Fonts"));
    // Apart from the pel tables, only schema_metadata and sqlite_sequence exist. SQLite creates
    // sqlite_sequence for tables with AUTOINCREMENT keys.
    EXPECT_EQ(value("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE "
                    "type = 'table' AND name NOT LIKE 'pel%' ORDER BY name)")
                  .toString(),
              str("schema_metadata sqlite_sequence"));
    // Exactly three tables get a full-text virtual table, named with the _fts suffix.
    EXPECT_EQ(value("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE "
                    "sql LIKE 'CREATE VIRTUAL TABLE%' ORDER BY name)")
                  .toString(),
              str("pelidv_fts pelmar_fts pelper_fts"));
    // The index text is compared exactly, so the quoting of names and the column order must match
    // what the upgrade writes.
    EXPECT_EQ(
        value("SELECT sql FROM sqlite_schema WHERE name = 'pelres_Item'").toString(),
        str("CREATE INDEX \"pelres_Item\" ON \"pelres\" (\"ITEM\", \"REPOSITORY\", \"CALLNO\")"));
}

TEST_F(SchemaTest, SecondCheckChangesNothing) {
    UpgradeSchema(db);
    // Rows in several tables, one with rich text, give the second pass data it could disturb.
    run("INSERT INTO pelcfg (NAME) VALUES ('Smith family')");
    run("INSERT INTO pelmar (NBID, CATEGORY, DETAILS) VALUES (1, 'census', '{\\rtf1 Bath\\par}')");
    run("INSERT INTO pelcgy (CATEGORY) VALUES ('census')");
    run("INSERT INTO pelsys (USERNAME) VALUES ('me')");
    const QStringList before = contents();
    // sqlite3_total_changes counts every row written on the connection. An equal count after the
    // second UpgradeSchema means no row was written, and an equal contents() means no schema text
    // or metadata changed.
    const int changes = sqlite3_total_changes(db.handle());
    UpgradeSchema(db);
    EXPECT_EQ(sqlite3_total_changes(db.handle()), changes);
    EXPECT_EQ(contents(), before);
}

TEST_F(SchemaTest, NewRowsTakeDefaultsAndCapitalsWhoeverWrites) {
    UpgradeSchema(db);
    // Columns left out of the insert take their defaults, and CATEGORY and SUBJECT are
    // upper-cased.
    run("INSERT INTO pelmar (NBID) VALUES (1)");
    EXPECT_EQ(value("SELECT CATEGORY || '|' || SUBJECT FROM pelmar").toString(),
              str("UNASSIGNED|NEW SUBJECT"));
    // Upper-casing reaches beyond ASCII (é becomes É) and applies on UPDATE as well as on INSERT.
    run("UPDATE pelmar SET CATEGORY = 'église'");
    EXPECT_EQ(value("SELECT CATEGORY FROM pelmar").toString(), str("ÉGLISE"));
    run("INSERT INTO pelcgy (CATEGORY) VALUES ('census')");
    EXPECT_EQ(value("SELECT CATEGORY FROM pelcgy").toString(), str("CENSUS"));
    // Even a path column is upper-cased.
    run("INSERT INTO peldoc (ITEM, PATHNAME) VALUES (1, '/home/ann/will.pdf')");
    EXPECT_EQ(value("SELECT PATHNAME FROM peldoc").toString(), str("/HOME/ANN/WILL.PDF"));

    run("INSERT INTO pelsys (USERNAME) VALUES ('me')");
    // The joined values are the pelsys defaults: the font Arial, size 8, then five zero flags,
    // giving 'Arial800000'.
    EXPECT_EQ(value("SELECT DEFAULTFONT || DEFAULTFONTSIZE || EXTERNALBROWSER || INCLUDEUSER || "
                    "INCLUDELOGO || LARGEFONTS || MAXSTARTWINDOW FROM pelsys")
                  .toString(),
              str("Arial800000"));
    run("INSERT INTO pelcfg (NAME) VALUES ('n')");
    EXPECT_EQ(value("SELECT AUTOASSIGN FROM pelcfg").toInt(), 0);
}

TEST_F(SchemaTest, LongTextIsCutToItsWidthOnEveryWrite) {
    UpgradeSchema(db);
    // Twenty é characters in the 16-wide CATEGORY are cut to 16 and upper-cased, so the width
    // counts characters, not UTF-8 bytes. The 300 t's are cut to TITLE's width of 250.
    run("INSERT INTO pelmar (CATEGORY, TITLE) VALUES (?, ?)",
        {QString(20, QChar(0xE9)), QString(300, QLatin1Char('t'))});
    EXPECT_EQ(value("SELECT CATEGORY FROM pelmar").toString(), QString(16, QChar(0xC9)));
    EXPECT_EQ(value("SELECT length(TITLE) FROM pelmar").toInt(), 250);
    // An UPDATE is cut as well: 251 characters become 250.
    run("UPDATE pelmar SET SOURCE = ?", {QString(251, QLatin1Char('s'))});
    EXPECT_EQ(value("SELECT length(SOURCE) FROM pelmar").toInt(), 250);
    // LOCATION is 106 wide, so 120 characters keep 106.
    run("INSERT INTO pelloc (LOCATION, COUNTRY) VALUES (?, 'England')",
        {QString(120, QLatin1Char('l'))});
    EXPECT_EQ(value("SELECT length(LOCATION) FROM pelloc").toInt(), 106);
}

TEST_F(SchemaTest, RulesTheEngineRejects) {
    UpgradeSchema(db);
    run("INSERT INTO pelcgy (CATEGORY) VALUES ('Census')");
    run("INSERT INTO peladm (SNAME, SHORTNAME) VALUES ('a', 'Archive')");
    // Cut to 106 characters, this LOCATION loses its final '1'. The case below that ends in '2' is
    // cut to the same text and so collides.
    run("INSERT INTO pelloc (LOCATION, COUNTRY) VALUES (?, 'E')",
        {QString(106, QLatin1Char('x')) + str("1")});
    run("INSERT INTO pelevt (EID) VALUES (5)");
    run("INSERT INTO pelevn (NID, EID) VALUES (1, 5)");
    run("INSERT INTO pelinn (NID, IID) VALUES (1, 9)");
    run("INSERT INTO pelcfg (NAME, AUTOASSIGN) VALUES ('ok', 1)");

    struct Case {
        const char* sql;
        QVariantList values;
        bool duplicateKey;
    };
    // duplicateKey marks uniqueness collisions with the rows above: 'CENSUS' and 'census' both
    // meet the stored 'Census' once categories are upper-cased. The last five cases fail other
    // rules: AUTOASSIGN outside 0 and 1, a missing NAME, a font size below 8 and a NULL SUBJECT.
    const Case cases[] = {
        {"INSERT INTO pelcgy (CATEGORY) VALUES ('CENSUS')", {}, true},
        {"INSERT INTO pelcgy (CATEGORY) VALUES ('census')", {}, true},
        {"INSERT INTO peladm (SNAME, SHORTNAME) VALUES ('b', 'Archive')", {}, true},
        {"INSERT INTO pelloc (LOCATION, COUNTRY) VALUES (?, 'E')",
         {QString(106, QLatin1Char('x')) + str("2")},
         true},
        {"INSERT INTO pelevt (EID) VALUES (5)", {}, true},
        {"INSERT INTO pelevn (NID, EID) VALUES (1, 5)", {}, true},
        {"INSERT INTO pelinn (NID, IID) VALUES (1, 9)", {}, true},
        {"INSERT INTO pelcfg (NAME, AUTOASSIGN) VALUES ('x', 2)", {}, false},
        {"INSERT INTO pelcfg (NAME, AUTOASSIGN) VALUES ('x', -1)", {}, false},
        {"INSERT INTO pelcfg (AUTOASSIGN) VALUES (0)", {}, false},
        {"INSERT INTO pelsys (DEFAULTFONTSIZE) VALUES (7)", {}, false},
        {"INSERT INTO pelmar (SUBJECT) VALUES (NULL)", {}, false},
    };
    for (const Case& c : cases) {
        const SqlError error = failure(c.sql, c.values);
        EXPECT_EQ(error.isDuplicateKey(), c.duplicateKey) << c.sql << ": " << error.what();
    }
    // The message of the failed check names the column and its lower bound.
    EXPECT_TRUE(failure("INSERT INTO pelsys (DEFAULTFONTSIZE) VALUES (6)")
                    .message()
                    .contains(str("DEFAULTFONTSIZE at least 8")));
    // One category row remains, so no failing statement left a row behind.
    EXPECT_EQ(value("SELECT count(*) FROM pelcgy").toInt(), 1);
}

// A first start on tables that an interrupted older start left at 1.0, holding rows.
TEST_F(SchemaTest, TablesAtVersionOneAreCompletedKeepingTheirRows) {
    // createInitialTable builds each table in its first form, which the metadata records as
    // version 1.0, as the check below confirms.
    for (const TableLayout& table : allLayouts())
        createInitialTable(db, table);
    run("INSERT INTO pelmar (NBID) VALUES (7)");
    run("INSERT INTO pelcor (NBID) VALUES (5)");
    // The explicit rowid 40 later reads back as RESID, so the upgrade keeps row identity in the
    // key column.
    run("INSERT INTO pelres (rowid, NBID) VALUES (40, 3)");
    run("INSERT INTO pelcgy (CATEGORY) VALUES ('lower')");
    run("INSERT INTO pelsys (USERNAME) VALUES ('me')");
    EXPECT_EQ(version("pelmar"), (UserVersion{1, 0}));

    UpgradeSchema(db);
    for (const TableLayout& table : allLayouts()) {
        EXPECT_EQ(columnNames(table.name.toUtf8().constData()),
                  layoutColumnNames(table.name.toUtf8().constData()));
        EXPECT_EQ(version(table.name.toUtf8().constData()), table.version())
            << table.name.toStdString();
    }
    // Columns added by the upgrade fill existing rows with their defaults, and the key ITEM is 1.
    // The result is '7', '1', 'UNASSIGNED' and 'NEW SUBJECT' joined.
    EXPECT_EQ(value("SELECT NBID || ITEM || CATEGORY || SUBJECT FROM pelmar").toString(),
              str("71UNASSIGNEDNEW SUBJECT"));
    EXPECT_EQ(value("SELECT NBID || '/' || ITEM FROM pelcor").toString(), str("5/0"));
    EXPECT_EQ(value("SELECT RESID || '/' || CHECKED FROM pelres").toString(), str("40/0"));
    // A row written before the upper-casing trigger existed is upper-cased by the upgrade.
    EXPECT_EQ(value("SELECT CATEGORY FROM pelcgy").toString(), str("LOWER"));
    EXPECT_EQ(value("SELECT USERNAME || DEFAULTFONT || DEFAULTFONTSIZE FROM pelsys").toString(),
              str("meArial8"));
}

TEST_F(SchemaTest, NotesAtVersion34GetNotNullSubjectsAndTheirMissingColumns) {
    const TableLayout& notes = *findLayout(u"pelmar");
    // A notes table at version 3.4, with a nullable SUBJECT and without several of the layout's
    // columns.
    run("CREATE TABLE pelmar (NBID INTEGER NOT NULL DEFAULT 0, ITEM INTEGER PRIMARY KEY "
        "AUTOINCREMENT, CATEGORY TEXT, SUBJECT TEXT, TITLE TEXT, DETAILS TEXT)");
    // The metadata table must exist before Metadata::write can record the 3.4 version in it.
    Metadata::ensureTable(db);
    Metadata::write(db, notes, {3, 4});
    // Item 1 has a NULL subject and details to search for. Item 3 is then deleted, so
    // AUTOINCREMENT has used 3 without any row holding it.
    run("INSERT INTO pelmar (NBID, SUBJECT, DETAILS) VALUES (1, NULL, 'probate'), "
        "(1, 'Kept', NULL), (2, 'gone', NULL)");
    run("DELETE FROM pelmar WHERE ITEM = 3");

    UpgradeSchema(db);
    EXPECT_EQ(columnNames("pelmar"), layoutColumnNames("pelmar"));
    EXPECT_EQ(version("pelmar"), (UserVersion{3, 5}));
    // The NULL subject became the default NEW SUBJECT, and the surviving rows keep their ITEM
    // values.
    EXPECT_EQ(
        value("SELECT group_concat(ITEM || SUBJECT, ',') FROM (SELECT * FROM pelmar ORDER BY ITEM)")
            .toString(),
        str("1NEW SUBJECT,2Kept"));
    EXPECT_FALSE(failure("UPDATE pelmar SET SUBJECT = NULL").isDuplicateKey());
    run("INSERT INTO pelmar (NBID) VALUES (1)");
    EXPECT_EQ(db.lastInsertRowId(), 4); // a number once given is never given again
    // A row that existed before the upgrade is found by the textsearch function and by the
    // full-text index alike, so the index was filled from the old rows.
    EXPECT_EQ(value("SELECT ITEM FROM pelmar WHERE textsearch('probate', DETAILS)").toInt(), 1);
    EXPECT_EQ(value("SELECT rowid FROM pelmar_fts WHERE pelmar_fts MATCH 'probate'").toInt(), 1);
}

TEST_F(SchemaTest, SystemSettingsGetTheNewFontSizeRule) {
    UpgradeSchema(db);
    run("DROP TABLE pelsys");
    // An older pelsys with a font-size bound of 6 and a default of 10.
    run("CREATE TABLE pelsys (USERNAME TEXT, DEFAULTFONT TEXT DEFAULT 'Arial', DEFAULTFONTSIZE "
        "INTEGER DEFAULT 10 CHECK (DEFAULTFONTSIZE >= 6))");
    Metadata::write(db, *findLayout(u"pelsys"), {3, 4});
    // The stored size 6 is below the new bound of 8. The upgrade raises it to 8, as the check
    // below shows, and keeps 12.
    run("INSERT INTO pelsys (USERNAME, DEFAULTFONTSIZE) VALUES ('a', 6), ('b', 12)");

    UpgradeSchema(db);
    EXPECT_EQ(version("pelsys"), (UserVersion{3, 5}));
    EXPECT_EQ(value("SELECT group_concat(USERNAME || DEFAULTFONTSIZE, ',') FROM "
                    "(SELECT * FROM pelsys ORDER BY USERNAME)")
                  .toString(),
              str("a8,b12"));
    // One settings row from now on; rows an older version left are kept.
    failure("INSERT INTO pelsys (USERNAME) VALUES ('c')");
    // Once the table is empty, one row may be inserted, and it takes the new default size of 8.
    run("DELETE FROM pelsys");
    run("INSERT INTO pelsys (USERNAME) VALUES ('c')");
    EXPECT_EQ(value("SELECT DEFAULTFONTSIZE FROM pelsys WHERE USERNAME = 'c'").toInt(), 8);
    // After the upgrade the bound of 8 holds for updates, and a second row is refused.
    failure("UPDATE pelsys SET DEFAULTFONTSIZE = 7");
    failure("INSERT INTO pelsys (USERNAME) VALUES ('d')");
}

TEST_F(SchemaTest, SourcesLoseTitleShortAndKeepColumnsTheLayoutDoesNotKnow) {
    UpgradeSchema(db);
    run("DROP TABLE pelsrc");
    // A sources table at version 3.4 with TITLE_SHORT, which the layout drops, and LEGACY_CODE,
    // which the layout does not have.
    run("CREATE TABLE pelsrc (SID INTEGER PRIMARY KEY AUTOINCREMENT, TITLE_SHORT TEXT, "
        "USER_1 CHAR(250), TITLE_FULL TEXT NOT NULL, LEGACY_CODE VARCHAR(8))");
    Metadata::write(db, *findLayout(u"pelsrc"), {3, 4});
    run("INSERT INTO pelsrc (SID, TITLE_SHORT, USER_1, TITLE_FULL, LEGACY_CODE) VALUES "
        "(12, 'short', 'u', 'Parish registers of Wells', 'W1')");

    UpgradeSchema(db);
    // The rebuilt table follows the layout and keeps the unknown column at the end.
    EXPECT_EQ(columnNames("pelsrc"), layoutColumnNames("pelsrc") << str("LEGACY_CODE"));
    // USER_1 moves to its layout position, index 12, instead of staying where the old table had
    // it.
    EXPECT_EQ(columnNames("pelsrc").indexOf(str("USER_1")), 12);
    EXPECT_EQ(value("SELECT SID || USER_1 || TITLE_FULL || LEGACY_CODE FROM pelsrc").toString(),
              str("12uParish registers of WellsW1"));
    EXPECT_EQ(version("pelsrc"), (UserVersion{3, 5}));
    EXPECT_TRUE(value("SELECT 1 FROM sqlite_schema WHERE name = 'pelsrc_TITLE'").isValid());

    // A second upgrade with the unknown column in place must still change nothing.
    const QStringList before = contents();
    UpgradeSchema(db);
    EXPECT_EQ(contents(), before);
}

TEST_F(SchemaTest, MissingOrOutdatedIndexesAndTriggersAreMadeAgain) {
    UpgradeSchema(db);
    run("INSERT INTO pelmar (SUBJECT) VALUES ('will of John')");
    run("DROP INDEX pelres_Item");
    // SQLite names ignore case, so this takes the place of pelres_Item with different columns. The
    // upgrade must tell it apart by its text and rebuild it.
    run("CREATE INDEX pelres_item ON pelres (ITEM)");
    run("DROP INDEX pelcor_NBID");
    run("DROP TRIGGER pelmar_fts_update");
    run("DROP TRIGGER pelcgy_fit_insert");
    // A trigger that no layout describes, which the upgrade is expected to remove.
    run("CREATE TRIGGER pelcgy_stray AFTER INSERT ON pelcgy BEGIN SELECT 1; END");

    UpgradeSchema(db);
    EXPECT_EQ(
        value("SELECT sql FROM sqlite_schema WHERE name = 'pelres_Item'").toString(),
        str("CREATE INDEX \"pelres_Item\" ON \"pelres\" (\"ITEM\", \"REPOSITORY\", \"CALLNO\")"));
    EXPECT_TRUE(value("SELECT 1 FROM sqlite_schema WHERE name = 'pelcor_NBID'").isValid());
    EXPECT_FALSE(value("SELECT 1 FROM sqlite_schema WHERE name = 'pelcgy_stray'").isValid());
    run("INSERT INTO pelcgy (CATEGORY) VALUES ('wills')");
    EXPECT_EQ(value("SELECT CATEGORY FROM pelcgy").toString(), str("WILLS"));
    // pelmar_fts_update was dropped and then made again, so this update replaces 'john' with
    // 'mary' in the index.
    run("UPDATE pelmar SET SUBJECT = 'will of Mary'");
    EXPECT_EQ(value("SELECT count(*) FROM pelmar_fts WHERE pelmar_fts MATCH 'mary'").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM pelmar_fts WHERE pelmar_fts MATCH 'john'").toInt(), 0);
}

TEST_F(SchemaTest, FailedUpgradeLeavesEverythingAsItWas) {
    UpgradeSchema(db);
    run("DROP TABLE peladm");
    // peladm at version 3.3, whose short names are plain TEXT that is neither cut nor unique yet.
    run("CREATE TABLE peladm (CID INTEGER PRIMARY KEY AUTOINCREMENT, SNAME TEXT, SHORTNAME TEXT)");
    Metadata::write(db, *findLayout(u"peladm"), {3, 3});
    // Distinct here, equal once cut to the width of 40.
    run("INSERT INTO peladm (SNAME, SHORTNAME) VALUES ('a', ?), ('b', ?)",
        {QString(40, QLatin1Char('r')) + str("1"), QString(40, QLatin1Char('r')) + str("2")});
    const QStringList before = contents();
    try {
        UpgradeSchema(db);
        FAIL() << "the colliding short names were accepted";
    } catch (const SqlError& error) {
        EXPECT_TRUE(error.isDuplicateKey()) << error.what();
    }
    // Everything the upgrade did before the duplicate-key failure is undone: schema, rows and
    // metadata all match the snapshot.
    EXPECT_EQ(contents(), before);
}

TEST_F(SchemaTest, TransferTableIsCreatedOnDemand) {
    UpgradeSchema(db);
    // UpgradeSchema alone does not create pelxfr.
    EXPECT_FALSE(value("SELECT 1 FROM sqlite_schema WHERE name = 'pelxfr'").isValid());
    ensureTransferTable(db);
    // A second call must do no harm once the table exists.
    ensureTransferTable(db);
    EXPECT_EQ(columnNames("pelxfr").size(), 69);
    // Once pelxfr exists, summarizeTables lists it after the regular tables.
    EXPECT_EQ(summarizeTables(db).back().name, str("pelxfr"));
    run("INSERT INTO pelxfr (RecordType, Note_Category) VALUES ('NB', ?)",
        {QString(30, QLatin1Char('c'))});
    // Key is 1 for the first row, and the 30 characters of Note_Category are cut to 16, giving '1'
    // followed by '16'.
    EXPECT_EQ(value("SELECT Key || length(Note_Category) FROM pelxfr").toString(), str("116"));
}

TEST(StoreDatabase, FileThatIsNotADatabaseIsReportedAndLeftAlone) {
    TempDir tmp;
    const QByteArray garbage = QByteArray("These are my notes, not a database.\n").repeated(200);
    QFile file(databaseFilePath(tmp.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    Database db;
    try {
        openStoreDatabase(db, tmp.path());
        FAIL() << "a text file was opened as the database";
    } catch (const SqlError& error) {
        // The error message names the database file that could not be used.
        EXPECT_TRUE(error.message().contains(databaseFilePath(tmp.path()))) << error.what();
    }
    // The failed open leaves the connection closed and the file byte for byte unchanged.
    EXPECT_FALSE(db.isOpen());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(StoreDatabase, DamagedDatabaseIsReportedWithItsFile) {
    TempDir tmp;
    {
        Database db;
        openStoreDatabase(db, tmp.path());
        UpgradeSchema(db);
    }
    QFile file(databaseFilePath(tmp.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(100); // the schema's page, after the file header
    // The damage may surface when the file is opened or only when UpgradeSchema reads the schema,
    // so both calls sit inside the try.
    file.write(QByteArray(2000, '\x5a'));
    file.close();

    Database db;
    try {
        openStoreDatabase(db, tmp.path());
        UpgradeSchema(db);
        FAIL() << "a damaged database was used";
    } catch (const SqlError& error) {
        // describeStoreError turns the error into text that names the database file.
        EXPECT_TRUE(describeStoreError(error, tmp.path()).contains(databaseFilePath(tmp.path())))
            << error.what();
    }
}

} // namespace
