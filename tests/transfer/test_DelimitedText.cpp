/*
 * Checks the delimited-text reader and writer and the escaping of formula-like cells. Read cases
 * write exact bytes to a temporary file and drain a DelimitedReader through readAll.
 * DelimitedFiles turns a TransferError into its message, so a refusal is checked by its text.
 * Writer tests read their output back both as raw bytes and through the reader.
 */
#include "transfer/DelimitedText.h"

#include "support/FileContents.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Records = std::vector<QStringList>;

// Calls next until it returns an empty optional, so records arrive in file order; a reader error
// leaves as an exception, which readingError relies on.
Records readAll(const QString& path, const DelimitedFormat& format = {}) {
    DelimitedReader reader(path, format);
    Records records;
    while (auto record = reader.next())
        records.push_back(*record);
    return records;
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    QChar delimiter;
    Records expected;
};

class DelimitedReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DelimitedReading, ReadsTheRecordsOfTheFile) {
    TempDir dir;
    const QString path = dir.filePath(QStringLiteral("in.csv"));
    writeFile(path, GetParam().bytes);
    DelimitedFormat format;
    format.delimiter = GetParam().delimiter;
    EXPECT_EQ(readAll(path, format), GetParam().expected);
}

const QChar comma = QLatin1Char(',');

// CR, LF and CRLF each end a row, and the last row needs none. Quotes protect delimiters, doubled
// quotes and line breaks. Blank lines give no record, but a line of bare delimiters gives empty
// fields. A quote inside an unquoted field is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Files, DelimitedReading,
    ::testing::Values(
        ReadCase{"Comma", "a,b\r\nc,d\r\n", comma, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"Semicolon", "a;b,c\r\n", QLatin1Char(';'), {{"a", "b,c"}}},
        ReadCase{"Tab", "a\tb\n", QLatin1Char('\t'), {{"a", "b"}}},
        ReadCase{
            "MixedLineEndingsAndNoneAtTheEnd", "a\r\nb\nc\rd", comma, {{"a"}, {"b"}, {"c"}, {"d"}}},
        ReadCase{"QuotedDelimiterQuoteAndLineBreaks",
                 "\"x,y\",\"say \"\"hi\"\"\",\"1\r\n2\n3\"\r\n",
                 comma,
                 {{"x,y", "say \"hi\"", "1\r\n2\n3"}}},
        ReadCase{"EmptyFieldsAndBlankLines",
                 "\r\n,,\r\n\r\n\"\",x\r\n\r\n",
                 comma,
                 {{"", "", ""}, {"", "x"}}},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBFname\r\ncaf\xC3\xA9\r\n",
                 comma,
                 {{"name"}, {QString::fromUtf8("caf\xC3\xA9")}}},
        ReadCase{"Windows1252WhenNotUtf8",
                 "caf\xE9,\x80\r\n",
                 comma,
                 {{QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("\xE2\x82\xAC")}}},
        ReadCase{"QuoteInsideAnUnquotedField", "5\" disk,a\r\n", comma, {{"5\" disk", "a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

class DelimitedFiles : public ::testing::Test {
protected:
    QString file(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("file.csv"));
        writeFile(path, bytes);
        return path;
    }
    // The message of the error reading the file gives.
    QString readingError(const QByteArray& bytes, const DelimitedFormat& format = {}) {
        try {
            readAll(file(bytes), format);
        } catch (const TransferError& error) {
            return error.message();
        }
        return {};
    }
    TempDir dir;
};

// Rows count from 1, so the open quote begins row 3. The NUL case passes the length 8 explicitly,
// because the literal would otherwise end at the embedded zero. With UTF-8 forced, both a stray
// byte and a truncated sequence are refused rather than read another way. An empty file reads
// without error.
TEST_F(DelimitedFiles, BadFilesAreRefusedNamingTheRow) {
    EXPECT_TRUE(readingError("a\r\nb\r\n\"open,c\r\nd\r\n")
                    .contains(QStringLiteral("row 3: a quoted field is not closed")));
    EXPECT_TRUE(readingError(QByteArray("a\r\nb\0c\r\n", 8))
                    .contains(QStringLiteral("row 2: the file holds a NUL")));
    DelimitedFormat utf8;
    utf8.encoding = TextEncoding::Utf8;
    EXPECT_TRUE(readingError("caf\xE9\r\n", utf8).contains(QStringLiteral("not UTF-8")));
    EXPECT_TRUE(readingError("caf\xC3", utf8).contains(QStringLiteral("not UTF-8")));
    EXPECT_TRUE(readingError({}).isEmpty());
}

TEST_F(DelimitedFiles, LongFieldsAndCharactersAcrossReadChunksComeWhole) {
    const QString hundredThousand(100000, QLatin1Char('x'));
    // The 2-byte character straddles the reader's 1 MiB chunks.
    const QByteArray straddling = QByteArray((1 << 20) - 1, 'a') + "\xC3\xA9";
    // A second reader with a default format reports the encoding it chose for the file.
    const QString path =
        file("\"" + hundredThousand.toLatin1() + "\"," + straddling + "\r\nend\r\n");
    const Records records = readAll(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][0], hundredThousand);
    EXPECT_EQ(records[0][1], QString::fromUtf8(straddling));
    EXPECT_EQ(records[1], QStringList{"end"});
    DelimitedReader reader(path, {});
    EXPECT_EQ(reader.encoding(), TextEncoding::Utf8);
}

// A quote left open in a huge file would swallow the rest of it into one field: the reader
// stops at a row longer than any text it takes, whatever the file's size.
TEST_F(DelimitedFiles, AQuoteLeftOpenInAHugeFileStopsAtTheLongestRow) {
    // The title row is row 1, so the quote opened on row 2 runs 10 bytes past maxRecordLength; the
    // expected text is built from the constant, so it follows any change to the limit.
    const QByteArray huge = "title\r\n\"open\r\n" +
                            QByteArray(DelimitedReader::maxRecordLength + 10, 'x');
    EXPECT_TRUE(readingError(huge).contains(
        QStringLiteral("row 2: the row is longer than %1 characters")
            .arg(DelimitedReader::maxRecordLength)));
}

// With byteOrderMark set, the bytes begin with the mark, and fields are quoted with their inner
// quotes doubled. Every record ends in CRLF, even after an empty last field. Reading the file back
// must give the records unchanged.
TEST_F(DelimitedFiles, WrittenFieldsReadBackAsTheyWere) {
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const Records records{{"plain", "with,comma", "with \"quotes\"", "two\r\nlines", " padded "},
                          {"", "caf\xC3\xA9", "a\nb", "x", ""}};
    DelimitedFormat format;
    format.byteOrderMark = true;
    DelimitedWriter writer(path, format);
    for (const QStringList& record : records)
        writer.write(record);
    writer.commit();
    EXPECT_TRUE(
        readFile(path).startsWith("\xEF\xBB\xBFplain,\"with,comma\",\"with \"\"quotes\"\"\""));
    EXPECT_TRUE(readFile(path).endsWith(",x,\r\n"));
    EXPECT_EQ(readAll(path), records);
}

// A writer destroyed without commit leaves the earlier file as it was. A writer whose folder is
// missing throws when it is constructed.
TEST_F(DelimitedFiles, AnUncommittedExportLeavesTheEarlierFile) {
    const QString path = file("earlier\r\n");
    {
        DelimitedWriter writer(path, {});
        writer.write({"new"});
    }
    EXPECT_EQ(readFile(path), QByteArray("earlier\r\n"));
    EXPECT_THROW(DelimitedWriter(dir.filePath(QStringLiteral("missing/out.csv")), {}),
                 TransferError);
}

// A leading =, +, - or @ gains an apostrophe, and so do leading apostrophes followed by one of
// these, so unescaping removes exactly one apostrophe. The round trip through withoutFormulaEscape
// must restore every text.
TEST(FormulaEscapes, CellsThatLookLikeFormulasAreEscapedReversibly) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@cmd", "'@cmd"},
        {"'=x", "''=x"},
        {"''-y", "'''-y"},
        {"'quoted", "'quoted"},
        {"plain", "plain"},
        {"", ""},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(formulaSafe(text), QString::fromUtf8(c.written)) << c.text;
        EXPECT_EQ(withoutFormulaEscape(formulaSafe(text)), text) << c.text;
    }
}

} // namespace
