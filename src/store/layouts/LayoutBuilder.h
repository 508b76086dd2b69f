/*
 * Gives the table layout files a chained way to write a table down. Col and Table each hold one
 * ColumnLayout or TableLayout, every setter fills one field and returns the same builder so calls
 * chain, and an implicit conversion hands over a copy wherever the plain layout is expected. Free
 * functions start a Col of each ColumnType and build IndexLayout and VersionStep values. The three
 * functions at the end return the finished layouts of each group of tables.
 */
#pragma once

// Short forms for writing the table layouts down, one line per column.

#include "store/TableLayout.h"

#include <initializer_list>

namespace layoutbuilder {

// Every name, description, label and where text passes through here, so string literals are read
// as UTF-8.
inline QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Keeps the order written, which for an index or a key is its column order; an empty list gives an
// empty QStringList.
inline QStringList names(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* name : list)
        result << text(name);
    return result;
}

class Col {
public:
    // Fields that no setter touches keep the defaults of ColumnLayout; the width is non-zero only
    // when it comes from varChar or fixedChar below.
    Col(const char* name, ColumnType type, int width, const char* description) {
        column_.name = text(name);
        column_.type = type;
        column_.width = width;
        column_.description = text(description);
    }
    Col& notNull() {
        column_.notNull = true;
        return *this;
    }
    // The separate const char* overload is needed because a string literal would otherwise convert
    // to bool and pick the bool overload. byDefault(0) on a floating column stores an integer
    // QVariant.
    Col& byDefault(int value) { return withDefault(QVariant(value)); }
    Col& byDefault(bool value) { return withDefault(QVariant(value)); }
    Col& byDefault(const char* value) { return withDefault(QVariant(text(value))); }
    Col& upper() {
        column_.upperCase = true;
        return *this;
    }
    // Limits are qint64 so they fit large-integer columns; the Notebook configuration's AUTOASSIGN
    // uses minimum(0).maximum(1).
    Col& minimum(qint64 value) {
        column_.minimum = value;
        return *this;
    }
    Col& maximum(qint64 value) {
        column_.maximum = value;
        return *this;
    }
    Col& label(const char* value) {
        column_.label = text(value);
        return *this;
    }
    operator ColumnLayout() const { return column_; }

private:
    Col& withDefault(const QVariant& value) {
        column_.defaultValue = value;
        return *this;
    }

    ColumnLayout column_;
};

// Only varChar and fixedChar take a width; every other kind is built with width 0, and the
// description defaults to empty.
inline Col largeInt(const char* name, const char* description = "") {
    return Col(name, ColumnType::LargeInt, 0, description);
}
inline Col integer(const char* name, const char* description = "") {
    return Col(name, ColumnType::Integer, 0, description);
}
inline Col autoInc(const char* name, const char* description = "") {
    return Col(name, ColumnType::AutoInc, 0, description);
}
inline Col varChar(const char* name, int width, const char* description = "") {
    return Col(name, ColumnType::VarChar, width, description);
}
inline Col fixedChar(const char* name, int width, const char* description = "") {
    return Col(name, ColumnType::Char, width, description);
}
inline Col memo(const char* name, const char* description = "") {
    return Col(name, ColumnType::Memo, 0, description);
}
inline Col date(const char* name, const char* description = "") {
    return Col(name, ColumnType::Date, 0, description);
}
inline Col boolean(const char* name, const char* description = "") {
    return Col(name, ColumnType::Boolean, 0, description);
}
inline Col floating(const char* name, const char* description = "") {
    return Col(name, ColumnType::Float, 0, description);
}
inline Col graphic(const char* name, const char* description = "") {
    return Col(name, ColumnType::Graphic, 0, description);
}

enum Compression { Uncompressed, Compressed };

// Fills IndexLayout in the order name, columns, unique, compressed, where: not unique and with no
// where text. Column entries pass through as written, so an expression such as casefold(SUBJECT)
// can stand in the list.
inline IndexLayout index(const char* name, std::initializer_list<const char*> columns,
                         Compression compression = Uncompressed) {
    return IndexLayout{text(name), names(columns), false, compression == Compressed, {}};
}
inline IndexLayout uniqueIndex(const char* name, std::initializer_list<const char*> columns,
                               Compression compression = Uncompressed) {
    IndexLayout result = index(name, columns, compression);
    result.unique = true;
    return result;
}
// An index of the rows meeting `where` only.
inline IndexLayout partialIndex(const char* name, std::initializer_list<const char*> columns,
                                const char* where) {
    IndexLayout result = index(name, columns);
    result.where = text(where);
    return result;
}

// Version steps: "when the major (minor) version is below `below`, write `writes`", and the
// special steps that set the minor version only.
inline VersionStep majorBelow(int below, UserVersion writes) {
    // Example: majorBelow(4, {3, 4}) gives {Major, 4, 3, 4}, the step most tables carry.
    return VersionStep{VersionStep::Major, below, writes.major, writes.minor};
}
inline VersionStep minorBelow(int below, UserVersion writes) {
    return VersionStep{VersionStep::Minor, below, writes.major, writes.minor};
}
// The major part is std::nullopt, so only a minor is written: minorOnly(VersionStep::Minor, 5, 5)
// gives {Minor, 5, nullopt, 5}.
inline VersionStep minorOnly(VersionStep::Part tested, int below, int writesMinor) {
    return VersionStep{tested, below, std::nullopt, writesMinor};
}

class Table {
public:
    // The columns are moved in and keep the order written; the other fields keep TableLayout
    // defaults until a setter below changes them.
    Table(const char* name, const char* description, std::vector<ColumnLayout> columns) {
        table_.name = text(name);
        table_.description = text(description);
        table_.columns = std::move(columns);
    }
    // The primary key, when it is not the hidden row id.
    Table& primaryKey(std::initializer_list<const char*> columns,
                      Compression compression = Uncompressed) {
        table_.primaryKey = names(columns);
        table_.primaryKeyCompressed = compression == Compressed;
        return *this;
    }
    Table& indexes(std::vector<IndexLayout> list) {
        table_.indexes = std::move(list);
        return *this;
    }
    Table& fullText(std::initializer_list<const char*> columns) {
        table_.fullTextColumns = names(columns);
        return *this;
    }
    // Only records the count in initialColumnCount; every table that calls it passes 2.
    Table& createdWith(int columnCount) {
        table_.initialColumnCount = columnCount;
        return *this;
    }
    Table& versionSteps(std::vector<VersionStep> steps) {
        table_.versionSteps = std::move(steps);
        return *this;
    }
    // The database refuses a second row.
    Table& singleRow() {
        table_.singleRow = true;
        return *this;
    }
    // Rows arrive only as copies of rows fitted to the same widths elsewhere.
    Table& insertsFittedCopies() {
        table_.insertsFittedCopies = true;
        return *this;
    }
    // The names are kept apart from the columns: the Sources table names TITLE_SHORT, which is not
    // one of its columns.
    Table& obsolete(std::initializer_list<const char*> columns) {
        table_.obsoleteColumns = names(columns);
        return *this;
    }
    operator TableLayout() const { return table_; }

private:
    TableLayout table_;
};

// The tables of the Notebooks, of the shared reference data, and the transfer table.
std::vector<TableLayout> notebookTables();
std::vector<TableLayout> referenceTables();
TableLayout transferTable();

} // namespace layoutbuilder
