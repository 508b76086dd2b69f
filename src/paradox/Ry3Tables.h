#pragma once

#include "store/FamilyFileReader.h"

// Reads the tables of a Relatively Yours 3 family folder, in the shape of a FamilyFileReader:
// each table named in `tables` ("NAME", "CHILDREN", ...) from its Paradox file in `folder`
// (NAME.DB, its memo values from NAME.MB), table and field names matched without regard to
// case as the Paradox engine matches them. The tables the program queries must have the fields
// it uses. Memo fields are copied as TEXT in the table's code page; formatted memos, binary,
// OLE and graphic fields as BLOB; dates and times as TEXT.
QString readRy3Tables(const QString& folder, const QStringList& tables, Database& into);

// The same for the first `recordLimit` records of each table, in the order of its file (the
// order of its primary key): enough for a list's first screen long before a large table is
// read whole.
QString readRy3FirstRecords(const QString& folder, const QStringList& tables, qint64 recordLimit,
                            Database& into);
