#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>
#include <vector>

// The program's tables described as data: the schema check generates its statements from these
// descriptions, and the data module reads fields, defaults and rules from them.

// Column types as the program names them. How each is stored: LargeInt, Integer and Boolean
// (0/1) as INTEGER; AutoInc as the row id; VarChar, Char, Memo and Date (ISO 'YYYY-MM-DD') as
// TEXT; Float as REAL; Graphic as BLOB.
enum class ColumnType {
    LargeInt,
    Integer,
    AutoInc,
    VarChar,
    Char,
    Memo,
    Date,
    Boolean,
    Float,
    Graphic
};

// A table's user version pair, kept in the metadata table.
struct UserVersion {
    int major = 0;
    int minor = 0;

    auto operator<=>(const UserVersion&) const = default;
    QString toString() const; // "3.4"
};

struct ColumnLayout {
    QString name;
    ColumnType type = ColumnType::Integer;
    int width = 0;         // characters, for VarChar and Char (longer text is cut); else 0
    QVariant defaultValue; // invalid when the column has no default
    bool notNull = false;
    std::optional<qint64> minimum;
    std::optional<qint64> maximum;
    bool upperCase = false; // text is stored in capitals, whoever writes it
    QString description;    // the column description; empty when none
    QString label;          // the display label the layout itself gives (transfer table)

    bool isText() const;
};

// The length of a text as the database counts it against a column's width: in characters
// (code points), so a character outside the Basic Multilingual Plane counts once.
qsizetype characterCount(const QString& text);

struct IndexLayout {
    QString name;        // as the program names it; unique within its table only
    QStringList columns; // column names, or SQL expressions on them ("casefold(SUBJECT)")
    bool unique = false;
    bool compressed = false; // full index compression (kept for the record; SQLite has none)
    QString where;           // a partial index holds only the rows meeting this SQL condition
};

// One version test of the schema check: when the tested part of the table's user version is
// below `below`, the step runs and writes its version (the major part only when given).
struct VersionStep {
    enum Part { Major, Minor };
    Part tested = Major;
    int below = 0;
    std::optional<int> writesMajor;
    int writesMinor = 0;
};

struct TableLayout {
    QString name;
    QString description;
    std::vector<ColumnLayout> columns; // in table order
    QStringList primaryKey;            // empty: the hidden row id ("RecordID")
    bool primaryKeyCompressed = false;
    std::vector<IndexLayout> indexes;      // secondary indexes
    QStringList fullTextColumns;           // columns of the table's full-text index, if any
    int initialColumnCount = 1;            // the leading columns a new table is first created with
    std::vector<VersionStep> versionSteps; // the schema check's version tests, in order
    QStringList obsoleteColumns;           // columns the schema check removes when present
    bool singleRow = false;                // the table holds one row at most (settings)
    // Rows are only ever inserted as copies of rows that tables of the same widths have fitted
    // already (the search results): no trigger checks them again on insert, which would cost
    // as much as the copy itself.
    bool insertsFittedCopies = false;

    // Case-insensitive, as the program's statements spell names freely.
    const ColumnLayout* findColumn(QStringView column) const;
    // The AutoInc column, which is the table's row id; null when the table has none.
    const ColumnLayout* autoIncColumn() const;
    // The version a table at `from` has after the schema check's version steps.
    UserVersion upgradedVersion(UserVersion from) const;
    // The version of an up-to-date table: the steps applied to a new table's 1.0.
    UserVersion version() const { return upgradedVersion({1, 0}); }
};

// The 23 tables of the schema check, in the order it creates and upgrades them.
const std::vector<TableLayout>& allLayouts();
// The transfer table pelxfr, created on demand rather than by the schema check.
const TableLayout& transferLayout();
// Any table of allLayouts() or the transfer table, by case-insensitive name; null if unknown.
const TableLayout* findLayout(QStringView table);
