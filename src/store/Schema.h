#pragma once

#include "TableLayout.h"

#include <QString>

#include <vector>

class Database;

// Brings the database to the program's table layouts, table by table in the order of
// allLayouts(): a missing table is created (first with its leading columns at user version 1.0,
// then completed); a table whose columns, rules or indexes differ from its layout is rebuilt
// inside the same transaction keeping every row; each table's version steps then set its user
// version. Everything runs in one transaction: an error leaves the database as it was.
// Running it again changes nothing, and on an up-to-date database it only reads the schema and
// the metadata. The connection must carry the program's functions (openStoreDatabase).
void UpgradeSchema(Database& db);

// Creates a table as a first start does before its upgrade: its leading columns, its primary
// key, its description and user version 1.0.
void createInitialTable(Database& db, const TableLayout& table);

// Creates the transfer table pelxfr when it is missing.
void ensureTransferTable(Database& db);

struct TableSummary {
    QString name;
    QString description;
    UserVersion version;
    qint64 rows = 0;
};

// The program's tables that the database holds, in the schema check's order and then the
// transfer table, with the description and version the metadata records.
std::vector<TableSummary> summarizeTables(Database& db);
