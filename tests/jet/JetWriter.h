#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

// Writes small Access 2000 format (Jet 4) databases for tests and benchmarks, from a description
// of their tables: the page kinds a reader meets (the database definition page, table
// definitions, data pages, long-value pages for memos that do not fit in their row, usage maps)
// and the system catalog that lists the tables. No indexes, no queries, no forms: what Legacy
// Family Tree files hold beyond their tables is of no interest to the program.
namespace jet {

enum class Type {
    Boolean,     // yes/no, kept in the row's null mask
    Byte,        // 8-bit whole number
    Integer,     // 16-bit whole number
    LongInteger, // 32-bit whole number
    Double,
    DateTime, // a QDateTime value
    Text,     // up to 255 characters
    Memo,     // long text: inline, on one long-value page row, or a chain of them
};

struct Column {
    QString name;
    Type type;
};

// Rows give one value per column: a null QVariant is NULL; booleans, numbers, QDateTime and
// QString as the column's type wants them.
struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<QVariantList> rows;
};

struct Database {
    std::vector<Table> tables;
    // Non-zero: every page after the first is RC4-encoded with this key mixed with the page's
    // number, as Access does for an encoded database.
    quint32 encodingKey = 0;
};

// The bytes of the database file. Throws std::invalid_argument for a description it cannot
// write (a row that does not fit a page, a value of the wrong kind).
QByteArray write(const Database& database);

// Writes the database to `path`; false when the file cannot be written.
bool writeFile(const Database& database, const QString& path);

} // namespace jet
