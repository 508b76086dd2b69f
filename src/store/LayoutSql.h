#pragma once

#include "TableLayout.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The SQLite statements that give a table its layout. The schema check compares them with the
// statements SQLite keeps in sqlite_schema, so they are generated the same way every time.
//
// - AutoInc is the row id (INTEGER PRIMARY KEY AUTOINCREMENT). A primary key of other columns
//   is the table's PRIMARY KEY, or a unique index "<table>_PrimaryKey" when the table also has
//   an AutoInc column.
// - Defaults, not-null, minimum and maximum are column constraints.
// - Widths and upper case: triggers "<table>_fit_insert" and "<table>_fit_update" rewrite a
//   row whose text is too long or not in capitals, whoever wrote it.
// - Index names are unique per database in SQLite: index "Item" of pelres is "pelres_Item". An
//   index with a condition is partial: it holds only the rows that meet it.
// - A full-text index is the FTS5 table "<table>_fts" with the tokenizer "pelmar", kept in step
//   by the triggers "<table>_fts_insert", "_fts_update" and "_fts_delete". Memo columns are
//   indexed by their plain text.

struct SchemaObject {
    QString type; // "table", "index" or "trigger"
    QString name;
    QString sql;
};

QString quoteIdentifier(const QString& name);
QString sqlLiteral(const QVariant& value);

// CREATE TABLE `tableName` with the first `columnCount` columns of the layout (all when
// negative), followed by `extraColumns`, column definitions kept from an older table.
QString createTableSql(const TableLayout& table, const QString& tableName, int columnCount = -1,
                       const QStringList& extraColumns = {});
// The unique index standing for the primary key, when the table needs one.
std::optional<SchemaObject> primaryKeyIndex(const TableLayout& table);
QString indexName(const TableLayout& table, const IndexLayout& index);
// The indexes (primary key first) and the triggers that keep the column rules.
std::vector<SchemaObject> ruleObjects(const TableLayout& table);
// The full-text table, first, and the triggers that keep it in step; none without full-text
// columns.
std::vector<SchemaObject> fullTextObjects(const TableLayout& table);

QString fullTextTableName(const TableLayout& table);
// Indexes every row of the table in its (new, empty) full-text table.
QString fillFullTextSql(const TableLayout& table);

// `source` made to fit the column's rules: a null in a not-null column becomes the default
// (or an empty value), text is cut to the width and put in capitals, numbers are held within
// minimum and maximum. Used when a table is rebuilt, so that every old row finds a place.
QString fittedValueSql(const ColumnLayout& column, const QString& source);
