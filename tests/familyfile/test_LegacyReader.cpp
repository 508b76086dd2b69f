/*
 * Tests readLegacyFamilyFile, which copies named tables of an Access family file into an SQLite
 * database, and readFamilyFileInChild, which runs the reading in another program under limits.
 * Files are made with jet::write in a temporary directory and compared back value by value through
 * expectCopied. Spoiled files, a locked read-only file, misbehaving helper programs and, when
 * present, files written by Access and checked against mdb-export cover the remaining cases. A
 * failing read must return a message and leave no tables.
 */
#include "FamilyFileTesting.h"
#include "LegacyFixture.h"
#include "familyfile/FamilyFileInChild.h"
#include "support/FileContents.h"
#include "support/Interop.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include <sys/file.h>

using namespace std::chrono_literals;

namespace {

// The spoiling helpers step through the written files and cut them by this page size.
constexpr int pageSize = 4096;
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The text of the value a copied column should hold for a value of a description.
QString expectedValue(jet::Type type, const QVariant& value) {
    if (type == jet::Type::Boolean)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isNull())
        return QStringLiteral("NULL");
    if (type == jet::Type::DateTime)
        return value.toDateTime().toString(dateTimeFormat);
    return value.toString();
}

QString copiedValue(const QVariant& value) {
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

// Rows are read in rowid order, so the reader must copy them in the file's order. ASSERT_LT
// catches extra rows, and the count check after the loop catches missing ones.
void expectCopied(Database& into, const jet::Table& table) {
    SCOPED_TRACE(table.name.toStdString());
    Statement rows(into, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table.name));
    ASSERT_EQ(size_t(rows.columnCount()), table.columns.size());
    for (size_t c = 0; c < table.columns.size(); ++c)
        EXPECT_EQ(rows.columnName(int(c)), table.columns[c].name);
    size_t r = 0;
    for (; rows.next(); ++r) {
        ASSERT_LT(r, table.rows.size());
        for (size_t c = 0; c < table.columns.size(); ++c)
            EXPECT_EQ(copiedValue(rows.value(int(c))),
                      expectedValue(table.columns[c].type, table.rows[r][qsizetype(c)]))
                << "row " << r << ", column " << table.columns[c].name.toStdString();
    }
    EXPECT_EQ(r, table.rows.size());
}

// Each test gets an empty in-memory SQLite database and a fresh directory. written stores
// jet::write's bytes there and returns the path.
class LegacyReader : public ::testing::Test {
protected:
    void SetUp() override { into.open(QStringLiteral(":memory:")); }

    QString written(const jet::Database& database, const QString& name = "family.fdb") {
        const QString path = dir.filePath(name);
        writeFile(path, jet::write(database));
        return path;
    }

    TempDir dir;
    Database into;
};

} // namespace

// From a file whose name has spaces and letters beyond ASCII, as users' files do.
TEST_F(LegacyReader, TheSmallFamilyReadsBackAsWritten) {
    const jet::Database family = legacy::smallFamily();
    const QString path = written(family, QString::fromUtf8("Slægt Ærø (2024).fdb"));
    // An empty result means success; every table in tableNames must then exist in the copy.
    ASSERT_EQ(readLegacyFamilyFile(path, legacy::tableNames(), into), QString());
    EXPECT_EQ(tablesIn(into).size(), legacy::tableNames().size());
    for (const jet::Table& table : family.tables)
        expectCopied(into, table);
}

// Plain and encoded files alike: Access encodes every page but the first when asked to.
TEST_F(LegacyReader, EveryKindOfColumnReadsBackAsWritten) {
    // Key 0 writes a plain file and the other key an encoded one. Each run copies into its own
    // database, so the tables of the two runs cannot clash.
    for (const quint32 key : {0u, 0x5eed1234u}) {
        SCOPED_TRACE(key);
        Database copy;
        copy.open(QStringLiteral(":memory:"));
        const jet::Database database{{everyKindOfColumn()}, key};
        ASSERT_EQ(readLegacyFamilyFile(written(database), {"Kinds"}, copy), QString());
        expectCopied(copy, database.tables.front());
    }
}

TEST_F(LegacyReader, CopiesOnlyTheNamedTablesTheFileHoldsWithTheirColumnTypes) {
    const jet::Database database{{everyKindOfColumn(), legacy::emptyTable("tblIR")}};
    // Table names match without regard to case ("kinds" finds Kinds), and a name the file lacks is
    // skipped without error. tblIR is in the file but not asked for, so it is not copied.
    ASSERT_EQ(readLegacyFamilyFile(written(database), {"kinds", "tblNotThere"}, into), QString());
    EXPECT_EQ(tablesIn(into), QStringList{"Kinds"});
    QStringList types;
    Statement columns(into, QStringLiteral("SELECT type FROM pragma_table_info('Kinds')"));
    while (columns.next())
        types << columns.value(0).toString();
    // LongInteger, Boolean, Byte and Integer map to INTEGER, Double maps to REAL, and DateTime,
    // Text and Memo map to TEXT.
    EXPECT_EQ(types, (QStringList{"INTEGER", "INTEGER", "INTEGER", "INTEGER", "REAL", "TEXT",
                                  "TEXT", "TEXT"}));
}

namespace {

// The name also serves as the file name, and saying is text the message must contain, case
// ignored.
struct BadFile {
    const char* name;
    // Makes the file from the bytes of a good one; an empty result leaves no file at all.
    std::function<QByteArray(QByteArray)> spoil;
    const char* saying;
};

// Pages of rows belonging to a table of the file (not the catalog, not long values).
void overwriteTableRows(QByteArray& bytes) {
    // Starts at the second page. Each page the checks take as a table's row page keeps its first
    // 14 bytes and has the remaining 4082 of its 4096 bytes set to 0xff.
    for (qsizetype page = pageSize; page < bytes.size(); page += pageSize) {
        const QByteArray owner = bytes.mid(page + 4, 4);
        const bool catalogOrNone =
            owner == QByteArray("\x02\0\0\0", 4) || owner == QByteArray(4, 0) || owner == "LVAL";
        if (bytes[page] == 0x01 && !catalogOrNone)
            bytes.replace(page + 14, pageSize - 14, QByteArray(pageSize - 14, char(0xff)));
    }
}

} // namespace

// All cases share one database, so a case that left tables behind would also fail every case after
// it.
TEST_F(LegacyReader, BadFilesGiveAClearMessageAndNoTables) {
    const QByteArray good = jet::write(legacy::smallFamily());
    // Losing 100 bytes leaves a partial last page, reported as incomplete. Cutting to six whole
    // pages keeps the size page-aligned but loses the later pages, reported as damaged.
    const BadFile cases[] = {
        {"missing", [](QByteArray) { return QByteArray(); }, "no such file"},
        {"not a database", [](QByteArray) { return QByteArray(8192, 'G'); },
         "not an Access database"},
        {"Access 97",
         [](QByteArray b) {
             b[0x14] = 0;
             return b;
         },
         "Access 97"},
        {"Access 2007",
         [](QByteArray b) {
             b.replace(4, 15, "Standard ACE DB");
             b[0x14] = 2;
             return b;
         },
         "Access 2007"},
        {"cut mid-page", [](QByteArray b) { return b.left(b.size() - 100); }, "incomplete"},
        {"cut after a few pages", [](QByteArray b) { return b.left(6 * pageSize); }, "damaged"},
        {"rows overwritten",
         [](QByteArray b) {
             overwriteTableRows(b);
             return b;
         },
         "damaged"},
        {"table definition overwritten",
         [](QByteArray b) {
             b[3 * pageSize] = 0x07;
             return b;
         },
         "damaged"},
        {"catalog overwritten",
         [](QByteArray b) {
             // Fills the whole third page, the 4096 bytes from offset 8192, with 0xff.
             b.replace(2 * pageSize, pageSize, QByteArray(pageSize, char(0xff)));
             return b;
         },
         "damaged"},
        {"no Legacy tables", [](QByteArray) { return jet::write({{everyKindOfColumn()}}); },
         "none of the tables"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const QByteArray bytes = c.spoil(good);
        // An empty result writes nothing, so the missing case reads a path that does not exist.
        if (!bytes.isEmpty())
            writeFile(path, bytes);
        const QString message = readLegacyFamilyFile(path, legacy::tableNames(), into);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.saying), Qt::CaseInsensitive))
            << message.toStdString();
        EXPECT_EQ(tablesIn(into), QStringList());
    }
}

// The file gets an old modification time and is made read-only, then another handle holds an
// exclusive flock on it during the read. The read must still succeed, and afterwards the bytes and
// the time must be unchanged.
TEST_F(LegacyReader, TheFileIsNeverChangedAndReadsWhileAnotherProgramHoldsIt) {
    const QString path = written(legacy::smallFamily());
    const QDateTime longAgo(QDate(2020, 5, 17), QTime(9, 30), Qt::UTC);
    {
        QFile file(path);
        // Setting the time needs a read-write open, so it happens before the permissions drop to
        // read-only.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = readFile(path);

    QFile otherProgram(path);
    ASSERT_TRUE(otherProgram.open(QIODevice::ReadOnly));
    ASSERT_EQ(flock(otherProgram.handle(), LOCK_EX), 0);
    EXPECT_EQ(readLegacyFamilyFile(path, legacy::tableNames(), into), QString());
    otherProgram.close();

    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), longAgo);
}

TEST_F(LegacyReader, AReaderThatFailsGivesAMessageAndNoTables) {
    const QString path = written(legacy::smallFamily());
    const char* modes[] = {"crash", "hang", "eat-memory", "refuse", "succeed-silently"};
    const ChildLimits limits{2000ms, std::size_t(256) << 20, 60};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        const QString message =
            readFamilyFileInChild(programBeside(QStringLiteral("pelmar-misbehaving-child")),
                                  QString::fromLatin1(mode), path, {"tblIR"}, into, limits);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The family file"))) << message.toStdString();
        EXPECT_EQ(tablesIn(into), QStringList());
    }
}

namespace {

// A value as mdb-export writes it with escapes (-e): backslash, tab, line feed, return.
QString exportedForm(const QVariant& value) {
    // Backslashes are doubled first, so the backslashes added for tab, line feed and return are
    // not doubled again; a null becomes empty text.
    QString text = value.isNull() ? QString() : value.toString();
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

// REAL values compare within a relative 1e-9, never tighter than an absolute 1e-9, because the
// export prints a rounded decimal; for 1e300 the allowed gap is 1e291. An empty exported REAL
// falls through to the text comparison, and BLOB columns are skipped because -b strip leaves them
// out.
void expectSameValue(const QVariant& copied, const QString& exported, const QString& type) {
    if (type == QStringLiteral("REAL") && !exported.isEmpty()) {
        const double expected = exported.toDouble();
        EXPECT_NEAR(copied.toDouble(), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
    } else if (type != QStringLiteral("BLOB")) {
        EXPECT_EQ(exportedForm(copied), exported);
    }
}

// Each value of `table` as copied but the binary ones, against mdb-export's rows.
void expectSameAsExported(Database& into, const QString& file, const QString& table) {
    SCOPED_TRACE(table.toStdString());
    // Options used: no header, escapes, no quotes, tab separators and the copy's date format, so
    // each line splits into exactly one field per column.
    const QStringList exported =
        QString::fromUtf8(
            toolOutput(QStringLiteral("mdb-export"), {"-H", "-e", "-Q", "-b", "strip", "-d", "\t",
                                                      "-T", "%Y-%m-%d %H:%M:%S", file, table}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Statement rows(into, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    int r = 0;
    for (; rows.next(); ++r) {
        ASSERT_LT(r, exported.size());
        const QStringList fields = exported[r].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), rows.columnCount());
        for (int c = 0; c < rows.columnCount(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " +
                         rows.columnName(c).toStdString());
            expectSameValue(rows.value(c), fields[c], rows.columnDeclaredType(c));
        }
    }
    EXPECT_EQ(r, exported.size());
}

} // namespace

// Skipped when findInteropFolder marks the test skipped. Otherwise every table that mdb-tables
// lists in each .mdb file of the folder is copied and compared row by row with mdb-export's
// output.
TEST(LegacyReaderInterop, FilesWrittenByAccessReadAsMdbExportReadsThem) {
    QString folder;
    findInteropFolder(QStringLiteral("jet4"), folder);
    if (::testing::Test::IsSkipped())
        return;
    const QStringList files = QDir(folder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString file = QDir(folder).filePath(name);
        const QStringList tables =
            QString::fromUtf8(toolOutput(QStringLiteral("mdb-tables"), {"-1", file}))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        Database into;
        into.open(QStringLiteral(":memory:"));
        ASSERT_EQ(readLegacyFamilyFile(file, tables, into), QString());
        EXPECT_EQ(tablesIn(into).size(), tables.size());
        for (const QString& table : tables)
            expectSameAsExported(into, file, table);
    }
}
