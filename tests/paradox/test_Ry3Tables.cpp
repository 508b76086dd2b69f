/*
 * Builds a folder of the eight Ry3 tables from familyRows with the table writer, then checks
 * readRy3Tables, readRy3FamilyFolder and readRy3FirstRecords against it. The tests cover a full
 * copy answering the program's own queries, table, memo and field names found whatever their case,
 * reading only the first records, and damaged input. In each damage case a fresh folder is
 * corrupted and then read. The read must return a message naming the problem and create no tables.
 * It must also leave every file's bytes and modification time as snapshot recorded them.
 */
#include "ParadoxTestSupport.h"
#include "ParadoxWriter.h"
#include "familyfile/FamilyFileInChild.h"
#include "paradox/Ry3Tables.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <functional>

namespace {

// rows.value returns an empty list for any table missing from familyRows, so such a table is
// written with no records.
const QStringList ry3Tables = {"NAME",     "CHILDREN", "MARRIAGE", "EVENTS",
                               "EVENTSPL", "CODES",    "TEXT",     "RESEARCH"};

// Sentences are repeated until the text reaches at least 5000 bytes, so the memo needs blocks of
// its own in the memo file.
QByteArray longNote() {
    QByteArray text;
    for (int i = 0; text.size() < 5000; ++i)
        text += "Searched the parish register, entry " + QByteArray::number(i) + ". ";
    return text;
}

// A small family: John and Mary with their son Tom, John's second name row, and Mary's second
// marriage to Peter, with a daughter Ann.
QMap<QString, QList<QVariantList>> familyRows() {
    // One change time is shared by every TEXT and RESEARCH row, so both expected CHG_DATE strings
    // are the same.
    const QDateTime changed(QDate(2003, 5, 6), QTime(7, 8, 9));
    // In NAME, the fourth row is a second name row for person 1 and is the only one whose ninth
    // value is 1. The BACKREF = 0 query below leaves out that row and counts five.
    return {
        {"NAME",
         {{1, 1, "Smith", "John", "Henry", QVariant(), QVariant(), "M", 0, "18500101", "19100202",
           true},
          {2, 2, "Jones", "Mary", QVariant(), QVariant(), QVariant(), "F", 0, "18520303",
           QVariant(), true},
          {3, 3, "Smith", "Tom", QVariant(), QVariant(), QVariant(), "M", 0, "18800404", QVariant(),
           false},
          {4, 1, "Smyth", "John", QVariant(), QVariant(), QVariant(), "M", 1, QVariant(),
           QVariant(), true},
          {5, 5, "Brown", "Peter", QVariant(), QVariant(), QVariant(), "M", 0, QVariant(),
           QVariant(), true},
          {6, 6, "Brown", "Ann", QVariant(), QVariant(), QVariant(), "F", 0, QVariant(), QVariant(),
           false}}},
        {"CHILDREN", {{3, 1, 2, 10}, {6, 5, 2, 11}}},
        {"MARRIAGE", {{10, 1, 2}, {11, 5, 2}}},
        {"EVENTS",
         {{1, "BIRT", "18500101", "1", 7, "England", "Kent", "Dover", "High Street 1", "Birth"}}},
        {"EVENTSPL", {{1, 1}}},
        {"CODES", {{"EV", "BIRT", "Birth", "Y"}}},
        {"TEXT",
         {{1, 1, "e", "Ann Author", "Will", changed, "A will of forty bytes, or so it is."},
          {2, 1, "n", "Ann Author", "Letter", changed, longNote()}}},
        {"RESEARCH", {{1, 1, 3, 4, changed, QVariant(), QVariant(), "Find the will", "short"}}},
    };
}

// ASSERT inside a void helper returns only from the helper, so the calling test carries on after a
// failed write and reports further failures.
void writeRy3Folder(const QString& folder) {
    const auto rows = familyRows();
    for (const QString& table : ry3Tables) {
        ASSERT_EQ(writeParadoxTable(folder, table, {ry3TableFields(table), rows.value(table)}),
                  QString())
            << table.toStdString();
    }
}

// Read in this process, and as the program reads it: through the family-file helper.
TEST(Ry3Tables, AFamilyFolderIsCopiedWholeAndAnswersTheProgramsQueries) {
    TempDir tmp;
    writeRy3Folder(tmp.path());
    // Both readers get the same folder and must build the same tables. The queries keep the
    // program's spacing and mixed case, so they also check column names and case-insensitive table
    // and column lookups.
    for (const FamilyFileReader& read :
         {FamilyFileReader(readRy3Tables), FamilyFileReader(readRy3FamilyFolder)}) {
        Database db;
        openInMemory(db);
        ASSERT_EQ(read(tmp.path(), ry3Tables, db), QString());

        EXPECT_EQ(rowsOf(db,
                         "SELECT PERSONREF,Surname, (FIRST||' '|| Name.\"SECOND\" ||' '||THIRD"
                         "||' '||FOURTH) AS Given, Sex as Gender, Born_ymd as Born, Died_Ymd as "
                         "Died, Deceased as Living,BACKREF\nFROM  NAME \nWHERE BACKREF = 0 "
                         "ORDER BY PERSONREF")
                      .size(),
                  5);
        // The union collects person 2's marriages from both sides: with person 1 under MRIN 10 and
        // with person 5 under MRIN 11.
        EXPECT_EQ(rowsOf(db,
                         "SELECT marriage.HNAMEREF AS ID, marriage.WNAMEREF AS Spouse, "
                         "marriage.MRIN\nFROM marriage\nWhere HNAMEREF  = 2\n\nunion\nSELECT "
                         "marriage.WNAMEREF AS ID, marriage. HNAMEREF AS Spouse, marriage.MRIN\n"
                         "FROM marriage\nWhere WNAMEREF = 2"),
                  QList<QVariantList>({{2, 1, 10}, {2, 5, 11}}));
        EXPECT_EQ(rowsOf(db, "SELECT WEDKEY AS MRIN, PERSONREF\nFROM CHILDREN \nWHERE WEDKEY = 11"),
                  QList<QVariantList>({{11, 6}}));
        // Date-times read back as text in yyyy-MM-dd hh:mm:ss form. The letter's memo returns
        // whole, as Latin-1 text.
        EXPECT_EQ(rowsOf(db, "SELECT TEXTTYPE, CHG_DATE, TEXT FROM TEXT ORDER BY TEXTREF"),
                  QList<QVariantList>(
                      {{"e", "2003-05-06 07:08:09", "A will of forty bytes, or so it is."},
                       {"n", "2003-05-06 07:08:09", QString::fromLatin1(longNote())}}));
        // The join keeps the event only when both DESCR columns hold equal values.
        EXPECT_EQ(rowsOf(db, "SELECT DESCR FROM EVENTS JOIN CODES USING (DESCR)").size(), 1);
    }
}

// The field names and file names are written in lower and mixed case, and the memo file is renamed
// to another case. Asked for TEXT, the reader must still find the table, its memo and its fields,
// and create the table under the requested name.
TEST(Ry3Tables, TablesAndFieldsAreFoundWithoutRegardToCase) {
    TempDir tmp;
    const ParadoxTableSpec spec{"textref +, PersonRef I, texttype A1, author A40, "
                                "subject A60, chg_date @, Text M20",
                                familyRows().value("TEXT")};
    ASSERT_EQ(writeParadoxTable(tmp.path(), "text", spec), QString());
    QFile::rename(tmp.filePath("text.MB"), tmp.filePath("Text.mb"));
    Database db;
    openInMemory(db);
    // NAME is absent, yet the read succeeds. Only a folder holding none of the tables is refused.
    ASSERT_EQ(readRy3Tables(tmp.path(), {"TEXT", "NAME"}, db), QString());
    // NAME is missing: it is left out, so that a query over it says so.
    EXPECT_EQ(tablesOf(db), QStringList({"TEXT"}));
    // The will text is 35 characters long. The letter is ASCII, so its length equals longNote's
    // byte count.
    EXPECT_EQ(rowsOf(db, "SELECT TEXTREF, length(TEXT) FROM TEXT"),
              QList<QVariantList>({{1, 35}, {2, longNote().size()}}));
}

// With a limit of 2, NAME gives its first two records in file order. TEXT has only two, so both
// are copied.
TEST(Ry3Tables, TheFirstRecordsComeInTheOrderOfTheFile) {
    TempDir tmp;
    writeRy3Folder(tmp.path());
    Database db;
    openInMemory(db);
    ASSERT_EQ(readRy3FirstRecords(tmp.path(), {"NAME", "TEXT"}, 2, db), QString());
    EXPECT_EQ(rowsOf(db, "SELECT NAMEREF FROM NAME ORDER BY rowid"),
              QList<QVariantList>({{1}, {2}}));
    EXPECT_EQ(rowsOf(db, "SELECT count(*) FROM TEXT"), QList<QVariantList>({{2}}));
}

// The bytes and modification time of every file in a folder.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const QString& folder) {
    // Keyed by file name, so the comparison also catches files that were added or removed.
    QMap<QString, QPair<QByteArray, QDateTime>> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        files[file.fileName()] = {readFile(file.filePath()), file.lastModified()};
    return files;
}

// Changes `length` bytes of a file at `at` to `bytes`, or cuts it to `at` when `bytes` is
// empty.
void patch(const QString& path, qint64 at, const QByteArray& bytes) {
    QByteArray data = readFile(path);
    // An empty argument truncates at `at`. Otherwise replace overwrites bytes.size() bytes from
    // `at`, growing the data if they run past its end.
    if (bytes.isEmpty())
        data.truncate(at);
    else
        data.replace(at, bytes.size(), bytes);
    QFile::remove(path);
    writeFile(path, data);
}

// Little-endian 16-bit value at offsets 2 and 3; for bytes 0x00 and 0x08 it gives 0x0800 = 2048.
// The data-block cases patch right after it.
int headerSize(const QString& path) {
    const QByteArray data = readFile(path);
    return quint8(data[2]) | quint8(data[3]) << 8;
}

// All eight tables are read after each damage. The memo offsets below follow the layout described
// above, so they depend on the sizes of the TEXT memos.
TEST(Ry3Tables, BadInputIsAClearMessageAnEmptyCopyAndAnUntouchedFolder) {
    // The memo file of TEXT: the shared block at 4096 (slot 0: the will), the letter alone in
    // the blocks from 8192.
    const struct {
        const char* what;
        std::function<void(const TempDir&)> damage;
        const char* message;
    } cases[] = {
        {"no folder", [](const TempDir& t) { QDir(t.path()).removeRecursively(); },
         "does not exist"},
        {"no tables",
         [](const TempDir& t) {
             for (const QString& table : ry3Tables) {
                 QFile::remove(t.filePath(table + ".DB"));
                 QFile::remove(t.filePath(table + ".MB"));
             }
             writeFile(t.filePath("readme.txt"), "not a table");
         },
         "holds none of the tables"},
        {"missing fields",
         [](const TempDir& t) {
             writeParadoxTable(t.path(), "NAME",
                               {QString(ry3TableFields("NAME")).remove(", FOURTH A30"), {}});
         },
         "lacks the fields FOURTH"},
        {"no memo file", [](const TempDir& t) { QFile::remove(t.filePath("TEXT.MB")); },
         "The memo file TEXT.MB of the table TEXT.DB is missing"},
        {"memo file cut short", [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 9000, {}); },
         "runs past the end"},
        {"memo file without header",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 100, {}); }, "header block"},
        {"slot outside its block",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 4096 + 12, "\xff"); },
         "lies outside the block"},
        {"slot of another length",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 4096 + 13, "\x7f"); },
         "holds 2019 bytes where its record says 35"},
        {"empty slot",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 4096 + 13, QByteArray(1, '\0')); },
         "empty slot"},
        {"pointer to a free block",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 4096, "\x04"); }, "holds no value"},
        {"length past the end",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 8192 + 1, QByteArray(2, '\0')); },
         "runs past the end of its blocks"},
        {"block of another length",
         [](const TempDir& t) { patch(t.filePath("TEXT.MB"), 8192 + 3, "\xf0\xff\xff\xff"); },
         "where its record says 5"},
        {"table cut short", [](const TempDir& t) { patch(t.filePath("NAME.DB"), 0x40, {}); },
         "its header is cut short"},
        {"table of a few bytes", [](const TempDir& t) { patch(t.filePath("NAME.DB"), 3, {}); },
         "its header is cut short"},
        {"data blocks in a circle",
         [](const TempDir& t) {
             // Writes 1 at the start of the first data block. The reader must notice that the
             // chain of blocks comes back on itself.
             patch(t.filePath("NAME.DB"), headerSize(t.filePath("NAME.DB")), "\x01\x00");
         },
         "runs in a circle"},
        {"data block out of range",
         [](const TempDir& t) {
             // 0xF4 0x01 is little-endian 500, the block number the expected message names.
             patch(t.filePath("NAME.DB"), headerSize(t.filePath("NAME.DB")), "\xf4\x01");
         },
         "points to block 500"},
        {"too many records in a block",
         [](const TempDir& t) {
             // Writes 0x7FFF four bytes into the first data block. The reader must refuse a record
             // count larger than the block can hold.
             patch(t.filePath("NAME.DB"), headerSize(t.filePath("NAME.DB")) + 4, "\xff\x7f");
         },
         "claims more records"},
        {"encrypted table",
         [](const TempDir& t) { patch(t.filePath("NAME.DB"), 0x5C, "\x78\x56\x34\x12"); },
         "protected by a password"},
        {"unknown code page",
         [](const TempDir& t) { patch(t.filePath("NAME.DB"), 0x6A, "\xa4\x03"); }, "code page 932"},
        {"field list past the header",
         [](const TempDir& t) { patch(t.filePath("NAME.DB"), 0x21, "\xff\x00"); }, "damaged"},
    };
    // A new TempDir for each case, so damage from one case never carries into the next.
    for (const auto& c : cases) {
        TempDir tmp;
        writeRy3Folder(tmp.path());
        c.damage(tmp);
        // The snapshot is taken after the damage, so the check is that reading writes nothing, not
        // that the folder is undamaged.
        const auto before = snapshot(tmp.path());
        Database db;
        openInMemory(db);
        const QString message = readRy3Tables(tmp.path(), ry3Tables, db);
        EXPECT_TRUE(message.contains(QLatin1String(c.message)))
            << c.what << ": " << message.toStdString();
        EXPECT_EQ(tablesOf(db), QStringList()) << c.what;
        EXPECT_EQ(snapshot(tmp.path()), before) << c.what;
    }
}

// Bytes changed at random in the header, the records and the memo file: each read either
// succeeds or says why, and never leaves a table half copied.
TEST(Ry3Tables, RandomlyDamagedFilesAreReadOrRefusedWhole) {
    TempDir tmp;
    QList<QVariantList> rows;
    // Memo lengths i * 37 % 5000 range over many sizes: row 3 has 111 bytes, and row 136 wraps to
    // 32.
    for (int i = 0; i < 200; ++i)
        rows.push_back({i, 1, "e", "Author", "Subject", QDateTime(QDate(1900, 1, 1), QTime()),
                        QByteArray(i * 37 % 5000, char('a' + i % 26))});
    ASSERT_EQ(writeParadoxTable(tmp.path(), "TEXT", {ry3TableFields("TEXT"), rows}), QString());
    const QByteArray table = readFile(tmp.filePath("TEXT.DB"));
    const QByteArray memo = readFile(tmp.filePath("TEXT.MB"));
    // A fixed seed makes every run damage the same bytes, so a failing round can be repeated.
    QRandomGenerator random(1851);
    for (int round = 0; round < 200; ++round) {
        QByteArray damagedTable = table;
        QByteArray damagedMemo = memo;
        // Odd rounds damage the table and even rounds the memo file.
        QByteArray& damaged = round % 2 ? damagedTable : damagedMemo;
        // Rounds where round % 4 == 1 are odd, so they damage the table, and they confine the
        // damage to its first 0x300 bytes so the header is hit more often.
        const int headerOnly = round % 4 == 1 ? 0x300 : int(damaged.size());
        // bounded(8) gives 0 to 7, so each round overwrites between one and eight bytes.
        for (int n = 1 + int(random.bounded(8)); n > 0; --n)
            damaged[random.bounded(headerOnly)] = char(random.bounded(256));
        // Every tenth round is even, so it is a memo round, and it also cuts the file at a random
        // length.
        if (round % 10 == 0)
            damaged.truncate(random.bounded(int(damaged.size())));
        QFile::remove(tmp.filePath("TEXT.DB"));
        QFile::remove(tmp.filePath("TEXT.MB"));
        writeFile(tmp.filePath("TEXT.DB"), damagedTable);
        writeFile(tmp.filePath("TEXT.MB"), damagedMemo);
        Database db;
        openInMemory(db);
        // A successful read is allowed. A refused read must leave no table at all.
        if (!readRy3Tables(tmp.path(), {"TEXT"}, db).isEmpty()) {
            EXPECT_EQ(tablesOf(db), QStringList()) << "round " << round;
        }
    }
}

} // namespace
