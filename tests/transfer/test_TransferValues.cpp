/*
 * Checks both directions of the conversion between transfer text and stored values. storedValue
 * parses a cell, by its column's type, into a value or a problem text, and transferText writes a
 * stored value back out in the transfer format.
 */
#include "transfer/TransferValues.h"

#include <gtest/gtest.h>

namespace {

// Builds a column with only name, type and width set; the width bounds the length of VarChar text,
// which is 10 in every case below.
ColumnLayout columnOf(ColumnType type, int width = 0) {
    ColumnLayout column;
    column.name = QStringLiteral("C");
    column.type = type;
    column.width = width;
    return column;
}

TEST(TransferValues, CellsBecomeStoredValues) {
    const struct {
        const char* text;
        ColumnType type;
        QVariant expected;
    } cases[] = {
        {"5/3/1890", ColumnType::Date, QStringLiteral("1890-03-05")},
        {"05/03/1890", ColumnType::Date, QStringLiteral("1890-03-05")},
        {"29/2/1904", ColumnType::Date, QStringLiteral("1904-02-29")},
        {"True", ColumnType::Boolean, 1},
        {"false", ColumnType::Boolean, 0},
        {"", ColumnType::Boolean, 0},
        {"1,234,567", ColumnType::LargeInt, 1234567LL},
        {"-42", ColumnType::Integer, -42LL},
        {"1,234.5", ColumnType::Float, 1234.5},
        {".5", ColumnType::Float, 0.5},
        {"'=1+1", ColumnType::VarChar, QStringLiteral("=1+1")},
        {"", ColumnType::VarChar, QVariant()},
    };
    // Dates are day/month/year and are stored as year-month-day, so 5/3/1890 becomes 1890-03-05.
    // Thousands commas are ignored and a leading apostrophe is dropped. An empty Boolean becomes 0
    // while an empty VarChar becomes a null QVariant.
    for (const auto& c : cases) {
        const TransferValue value = storedValue(QString::fromUtf8(c.text), columnOf(c.type, 10));
        EXPECT_TRUE(value.problem.isEmpty()) << c.text << ": " << value.problem.toStdString();
        EXPECT_EQ(value.value, c.expected) << c.text;
    }
}

TEST(TransferValues, BadCellsSayWhy) {
    const struct {
        const char* text;
        ColumnType type;
        const char* problem;
    } cases[] = {
        {"31/02/1900", ColumnType::Date, "31/02/1900 is not a date of the calendar"},
        {"1900/02/12", ColumnType::Date, "is not a date as day/month/year"},
        {"12/3/90", ColumnType::Date, "is not a date as day/month/year"},
        {"Yes", ColumnType::Boolean, "is neither True nor False"},
        {"12,34", ColumnType::Integer, "is not a whole number"},
        {"1.5", ColumnType::LargeInt, "is not a whole number"},
        {"1.2.3", ColumnType::Float, "is not a number"},
        {"eleven chars", ColumnType::VarChar,
         "the text is 12 characters long; the column holds 10"},
    };
    // Problems are matched by containment, so the message may carry more around the quoted part.
    // "eleven chars" is 12 characters against the width 10.
    for (const auto& c : cases) {
        const TransferValue value = storedValue(QString::fromUtf8(c.text), columnOf(c.type, 10));
        EXPECT_TRUE(value.problem.contains(QString::fromUtf8(c.problem)))
            << c.text << ": " << value.problem.toStdString();
    }
}

TEST(TransferValues, StoredValuesAreWrittenInTheTransferFormats) {
    EXPECT_EQ(transferText(QStringLiteral("1890-03-05"), ColumnType::Date),
              QStringLiteral("5/3/1890"));
    EXPECT_EQ(transferText(1, ColumnType::Boolean), QStringLiteral("True"));
    EXPECT_EQ(transferText(0, ColumnType::Boolean), QStringLiteral("False"));
    EXPECT_EQ(transferText(0, ColumnType::Integer), QStringLiteral("0"));
    EXPECT_EQ(transferText(1234567.25, ColumnType::Float), QStringLiteral("1234567.25"));
    // Text starting with a dash gets a leading apostrophe on the way out, the reverse of the
    // apostrophe dropped on the way in.
    EXPECT_EQ(transferText(QStringLiteral("-dash"), ColumnType::Memo), QStringLiteral("'-dash"));
    EXPECT_EQ(transferText(QVariant(), ColumnType::Date), QString());
}

} // namespace
