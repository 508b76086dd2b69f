/*
 * Writes small tables with writeParadoxTable into a temporary folder, reads them back with
 * readRy3Tables into an in-memory database, and compares the values column by column. One test
 * covers every field type, including memos of increasing size and a row left mostly blank. The
 * other test checks that text in several code pages comes back unchanged.
 */
#include "ParadoxTestSupport.h"
#include "ParadoxWriter.h"
#include "paradox/Ry3Tables.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// Field specs in "NAME type" form, one field for each type code. The three memo fields take values
// of growing size, so each one is stored differently.
const QString everyType =
    QStringLiteral("NAME A20, SMALL S, BIG I, COUNTER +, AMOUNT N, MONEY $, DONE L, BORN D, AT T, "
                   "CHANGED @, SHORTMEMO M10, SHAREDMEMO M10, OWNMEMO M10, PICTURE B10, RAW Y4");

TEST(ParadoxValues, EveryFieldTypeReadsAsWrittenAndBlankFieldsAsNull) {
    TempDir tmp;
    QByteArray longMemo;
    // The numbers 0 to 599, each followed by a space, give 20 + 270 + 2000 = 2290 bytes.
    for (int i = 0; i < 600; ++i)
        longMemo += QByteArray::number(i) + ' ';
    // The length 18 is passed explicitly because the bytes include a zero byte, and without a
    // length the char* constructor would stop at it.
    const QByteArray picture("\x00\x01\xfe\xff binary after", 18);
    // The second row gives values only for COUNTER and DONE. Every field after them and every
    // field before them must read back as null.
    ParadoxTableSpec spec{
        everyType,
        {{QStringLiteral("Müller"), -12, -100000, 7, 2.5, -3.25, true, QDate(1850, 3, 4),
          QTime(13, 14, 15), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)),
          QStringLiteral("in record"), QStringLiteral("forty bytes or so, in a shared block"),
          longMemo, picture, QByteArray("\x01\x02\x03\x04")},
         {QVariant(), QVariant(), QVariant(), 8, QVariant(), QVariant(), false}}};
    ASSERT_EQ(writeParadoxTable(tmp.path(), QStringLiteral("TYPES"), spec), QString());
    Database db;
    openInMemory(db);
    ASSERT_EQ(readRy3Tables(tmp.path(), {"TYPES"}, db), QString());

    const QList<QVariantList> rows = rowsOf(db, QStringLiteral("SELECT * FROM TYPES"));
    ASSERT_EQ(rows.size(), 2);
    const QVariantList expected = {QStringLiteral("Müller"),
                                   -12,
                                   -100000,
                                   7,
                                   2.5,
                                   -3.25,
                                   1,
                                   QStringLiteral("1850-03-04 00:00:00"),
                                   QStringLiteral("13:14:15"),
                                   QStringLiteral("1999-12-31 23:59:58"),
                                   QStringLiteral("in record"),
                                   QStringLiteral("forty bytes or so, in a shared block"),
                                   QString::fromLatin1(longMemo),
                                   picture,
                                   QByteArray("\x01\x02\x03\x04")};
    // Values are compared as strings, so integer, real and text columns need not match the
    // QVariant types exactly. The picture is then checked byte for byte.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0].value(i).toString(), expected[i].toString()) << "field " << i;
    EXPECT_EQ(rows[0].value(13).toByteArray(), picture);
    const QVariantList blank = rows[1];
    for (int i = 0; i < blank.size(); ++i) {
        // Fields 3 (COUNTER) and 6 (DONE) have values in the second row. The false logical reads
        // as 0, not as null.
        if (i == 3 || i == 6)
            continue;
        EXPECT_TRUE(blank[i].isNull()) << "field " << i;
    }
    EXPECT_EQ(blank[3].toInt(), 8);
    EXPECT_EQ(blank[6].toInt(), 0);
    // typeof shows that the columns keep integer, real, text and blob storage rather than all
    // becoming text.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT typeof(SMALL), typeof(AMOUNT), typeof(NAME), "
                                        "typeof(PICTURE) FROM TYPES LIMIT 1"))
                  .value(0),
              QVariantList({"integer", "real", "text", "blob"}));
}

// Each code page gets non-ASCII text that it can encode. The memo holds the text twice, so memo
// decoding is checked as well as alpha fields.
TEST(ParadoxValues, TextIsReadInTheCodePageOfItsTable) {
    const struct {
        int codePage;
        QString text;
    } cases[] = {
        {437, QStringLiteral("Müller Ñandú ½")}, {850, QStringLiteral("Øster Ãlvares")},
        {1250, QStringLiteral("Dvořák Łódź")},   {1251, QStringLiteral("Иванов")},
        {1252, QStringLiteral("Zoë Œuvre €")},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        const ParadoxTableSpec spec{
            QStringLiteral("NAME A30, NOTE M5"), {{c.text, c.text + c.text}}, c.codePage};
        ASSERT_EQ(writeParadoxTable(tmp.path(), QStringLiteral("CP"), spec), QString());
        Database db;
        openInMemory(db);
        ASSERT_EQ(readRy3Tables(tmp.path(), {"CP"}, db), QString()) << c.codePage;
        EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT NAME, NOTE FROM CP")).value(0),
                  QVariantList({c.text, c.text + c.text}))
            << c.codePage;
    }
}

} // namespace
