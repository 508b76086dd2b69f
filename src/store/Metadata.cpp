/*
 * Keeps table descriptions, versions and column descriptions in schema_metadata. read loads every
 * row once into a hash keyed by table name. write replaces one table's rows inside a transaction.
 * records compares a layout with what was read, so callers write only when something differs.
 * write assumes the table exists, so ensureTable comes first.
 */
#include "Metadata.h"

#include "Sqlite.h"

const QString Metadata::tableName = QStringLiteral("schema_metadata");

void Metadata::ensureTable(Database& db) {
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"schema_metadata\" (\"TABLE_NAME\" TEXT NOT NULL, "
        "\"COLUMN_NAME\" TEXT NOT NULL DEFAULT '', \"DESCRIPTION\" TEXT NOT NULL DEFAULT '', "
        "\"VERSION_MAJOR\" INTEGER, \"VERSION_MINOR\" INTEGER, "
        "PRIMARY KEY (\"TABLE_NAME\", \"COLUMN_NAME\"))"));
}

Metadata Metadata::read(Database& db) {
    Metadata result;
    // sqlite_schema is checked first, so a database without the metadata table reads as empty
    // instead of being queried for a missing table.
    const bool exists =
        db.scalar(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?"),
                  {tableName})
            .isValid();
    if (!exists)
        return result;
    Statement rows = db.prepare(
        QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DESCRIPTION, VERSION_MAJOR, VERSION_MINOR "
                       "FROM schema_metadata"));
    while (rows.next()) {
        // operator[] makes the entry the first time a table appears, so a table's column rows may
        // come before its own row.
        TableMetadata& table = result.tables_[rows.value(0).toString()];
        const QString column = rows.value(1).toString();
        if (column.isEmpty()) {
            table.description = rows.value(2).toString();
            table.version = {int(rows.int64(3)), int(rows.int64(4))};
        } else {
            table.columnDescriptions.insert(column, rows.value(2).toString());
        }
    }
    return result;
}

// All of the table's rows are deleted, then its own row and one row per described column are
// inserted. The transaction makes the replacement all or nothing. Columns with an empty
// description are not stored.
void Metadata::write(Database& db, const TableLayout& table, UserVersion version) {
    Transaction transaction(db);
    db.run(QStringLiteral("DELETE FROM schema_metadata WHERE TABLE_NAME = ?"), {table.name});
    const QString insert = QStringLiteral(
        "INSERT INTO schema_metadata (TABLE_NAME, COLUMN_NAME, DESCRIPTION, VERSION_MAJOR, "
        "VERSION_MINOR) VALUES (?, ?, ?, ?, ?)");
    db.run(insert, {table.name, QString(), table.description, version.major, version.minor});
    for (const ColumnLayout& column : table.columns) {
        if (!column.description.isEmpty())
            db.run(insert, {table.name, column.name, column.description, QVariant(), QVariant()});
    }
    transaction.commit();
}

const TableMetadata* Metadata::find(const QString& table) const {
    const auto found = tables_.constFind(table);
    return found == tables_.constEnd() ? nullptr : &*found;
}

bool Metadata::records(const TableLayout& table, UserVersion version) const {
    const TableMetadata* recorded = find(table.name);
    if (!recorded || recorded->version != version || recorded->description != table.description)
        return false;
    // Counting the described columns also catches descriptions still recorded for columns the
    // layout no longer describes. For example, if the layout describes 2 columns and the record
    // holds 3, the result is false.
    qsizetype described = 0;
    for (const ColumnLayout& column : table.columns) {
        if (column.description.isEmpty())
            continue;
        ++described;
        if (recorded->columnDescriptions.value(column.name) != column.description)
            return false;
    }
    return described == recorded->columnDescriptions.size();
}
