/*
 * Checks jet::writeFile against the mdbtools command-line tools. A file holding the small family's
 * tables plus the every-kind table must list the same table names in the same order, and must
 * export one line per row for each table. Its first Kinds row must come back field by field.
 */
#include "FamilyFileTesting.h"
#include "LegacyFixture.h"
#include "support/TempDir.h"

// The writer's files are what the readers' tests stand on: mdbtools' own tools must read them.
TEST(JetWriter, MdbToolsListTheTablesAndExportTheRowsAsWritten) {
    TempDir dir;
    jet::Database database = legacy::smallFamily();
    database.tables.push_back(everyKindOfColumn());
    const QString path = dir.filePath("written.mdb");
    ASSERT_TRUE(jet::writeFile(database, path));

    QStringList names;
    for (const jet::Table& table : database.tables)
        names << table.name;
    EXPECT_EQ(
        QString::fromUtf8(toolOutput("mdb-tables", {"-1", path})).split('\n', Qt::SkipEmptyParts),
        names);
    for (const jet::Table& table : database.tables) {
        // -H drops the header line and -e escapes line breaks, so each row is one line even with
        // long memos.
        const QByteArray rows = toolOutput("mdb-export", {"-H", "-e", path, table.name});
        EXPECT_EQ(size_t(rows.count('\n')), table.rows.size()) << table.name.toStdString();
    }
    // -Q drops quoting and -T fixes the date format, so the first row compares as one string, its
    // time and extreme included.
    EXPECT_EQ(QString::fromUtf8(toolOutput("mdb-export", {"-H", "-Q", "-d", "|", "-T",
                                                          "%Y-%m-%d %H:%M:%S", path, "Kinds"}))
                  .split('\n')
                  .first(),
              "1|1|7|-32768|2.5|1901-02-03 04:05:06|Smith|short");
}
