#pragma once

#include "TableLayout.h"

#include <QHash>
#include <QString>

#include <optional>

class Database;

// Table descriptions, user versions and column descriptions, kept in the table
// "schema_metadata" of the database: one row per table (COLUMN_NAME empty) and one per
// described column.
struct TableMetadata {
    QString description;
    UserVersion version;
    QHash<QString, QString> columnDescriptions; // by column name
};

class Metadata {
public:
    static const QString tableName;

    // Creates the metadata table when it is missing.
    static void ensureTable(Database& db);
    // Every row of the metadata table; empty when the table does not exist.
    static Metadata read(Database& db);
    // Replaces what is recorded for the table: its layout's descriptions and `version`.
    static void write(Database& db, const TableLayout& table, UserVersion version);

    const TableMetadata* find(const QString& table) const;
    // True when the table's record holds exactly the layout's descriptions and `version`.
    bool records(const TableLayout& table, UserVersion version) const;

private:
    QHash<QString, TableMetadata> tables_;
};
