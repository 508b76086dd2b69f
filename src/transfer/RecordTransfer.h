#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class Database;

// How the rows of a master table (Notes, Address Book entries) and of its detail tables lie in
// the flat rows of the transfer table pelxfr: a master row takes as many transfer rows as its
// longest list of details (at least one), each repeating the master's columns, the i-th row
// carrying the i-th row of every detail table. Reading back, consecutive transfer rows with the
// same master columns make one master row; a detail group with a value in a row is a detail
// row of it.

struct ColumnPair {
    const char* transfer; // column of pelxfr
    const char* table;    // column of the master or detail table
};

struct RowGroup {
    const char* table;
    std::vector<ColumnPair> columns;
};

struct TransferShape {
    const char* recordType; // what pelxfr's RecordType says of the rows
    RowGroup master;
    const char* masterKey; // the master's key column, which its details carry under that name
    std::vector<RowGroup> details;
    // The master rows taken (an SQL condition with '?' placeholders), and the columns every
    // master and detail row moved in gets (the Notebook's NBID); both may be empty.
    QString masterCondition;
    QVariantList conditionValues;
    QVariantMap fixedValues;
};

// Empties pelxfr and fills it with the shape's master rows and their details; the number of
// master rows.
qint64 fillTransferTable(Database& db, const TransferShape& shape);

struct MoveResult {
    qint64 masters = 0;
    qint64 details = 0;
    QString problem; // names the transfer row and column; nothing was moved then
};

// Before each master row is stored, the caller may complete its values (a Note's file
// reference, say); they are keyed by the table's column names.
using MasterCompletion = std::function<void(QVariantMap& values)>;

// Moves pelxfr's rows into the shape's tables and empties pelxfr, all in one transaction: a
// problem (text too long for its column, a refused row) moves nothing. Problems count pelxfr's
// rows from `firstRowNumber`, so that they name the rows of the file they came from.
MoveResult moveFromTransferTable(Database& db, const TransferShape& shape,
                                 const MasterCompletion& complete = {}, qint64 firstRowNumber = 1);

// A Notebook: its Notes (pelmar) with their included persons (pelper), documents (peldoc) and
// research items (pelres). Moved rows take the Notebook's number.
TransferShape notebookShape(qint64 notebookId);

// The Address Book: entries (peladm) with their note (peladn), contact points (peladd) and
// resources (pelads).
TransferShape addressBookShape();
