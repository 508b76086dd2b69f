#pragma once

#include "DelimitedText.h"
#include "RecordTransfer.h"

#include "store/TableLayout.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Tdm;

// The kinds of table the import and export commands offer. Notebook and Address Book rows go
// through the flat transfer table pelxfr; Sources, Categories and People (the People window's
// wizards) through their own tables; Forms has no table, and its commands do nothing.
enum class TableKind { Notebook, AddressBook, Sources, Categories, Forms, People };

// The command-line name of a kind ("notebook", "addressbook", "sources", "categories",
// "people").
QString tableKindName(TableKind kind);
std::optional<TableKind> tableKindNamed(const QString& name);

// The dataset a kind is imported into and exported from, and the columns it offers.
struct KindTable {
    QString dataset; // the data module's dataset ("tbSource")
    const TableLayout* layout = nullptr;
    std::vector<const ColumnLayout*> columns;

    QStringList columnNames() const;
};

// A fresh description on every call, so nothing of an earlier run is kept; none for Forms.
std::optional<KindTable> kindTable(TableKind kind);

// For each offered column, the file column that fills it, or -1 for none.
using ColumnMapping = std::vector<int>;

// Matches the file's column names to the offered columns: by the column's name first, then
// by its label, either without regard to case.
ColumnMapping mapColumnsByName(const QStringList& fileColumns, const KindTable& table);
// The offered columns in order, the file's first column filling the first.
ColumnMapping mapColumnsInOrder(int fileColumnCount, const KindTable& table);

using TransferProgress = std::function<void(int percent)>;

enum class TransferDirection { Import, Export };

struct ImportRequest {
    QString path;
    DelimitedFormat format;
    // Empty: by the title row's names when the file has one, else in order.
    ColumnMapping mapping;
    TransferProgress progress;
};

struct TransferResult {
    qint64 rows = 0;
    // Why the import or export stopped, naming the row and the column; empty when it did not.
    QString problem;
};

// Appends the file's rows to the kind's table through the rules of its dataset in the data
// module (a category that exists is refused with the dataset's own notice). The import stops
// at the first row that fails; the rows before it stay.
TransferResult importTable(Tdm& dm, TableKind kind, const ImportRequest& request);

struct ExportRequest {
    QString path;
    DelimitedFormat format;
    TransferProgress progress;
};

// Writes every row of the kind's table with the offered columns; the file appears whole or not
// at all.
TransferResult exportTable(Tdm& dm, TableKind kind, const ExportRequest& request);

// Notebooks and the Address Book the whole way between a file and their own tables, through
// pelxfr. Export fills pelxfr from the shape's tables, then writes it. Import empties pelxfr,
// reads the file into it and moves the rows into the shape's tables (the move in one
// transaction); a file with a bad row moves nothing.
TransferResult exportRecords(Tdm& dm, TableKind kind, const TransferShape& shape,
                             const ExportRequest& request);
TransferResult importRecords(Tdm& dm, TableKind kind, const TransferShape& shape,
                             const ImportRequest& request, const MasterCompletion& complete = {});
