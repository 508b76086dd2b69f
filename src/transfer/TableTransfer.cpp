/*
 * Imports delimited text files into a kind's table, exports tables to such files, and carries
 * Notebooks and the Address Book through pelxfr. A kind resolves to a KindTable that holds a
 * dataset, a layout and the offered columns. For an import, importTable builds a TableImport. It
 * reads the first row to settle a ColumnMapping, prepares one INSERT for the mapped columns, and
 * binds each row through storedValue inside one transaction. exportTable selects the offered
 * columns in rowid order and writes them through a DelimitedWriter. importRecords and
 * exportRecords wrap these around pelxfr. On a successful import they refresh the datasets of the
 * shape's tables.
 */
#include "TableTransfer.h"

#include "TransferValues.h"

#include "store/Dataset.h"
#include "store/Schema.h"
#include "store/datamod.h"

namespace {

struct KindName {
    TableKind kind;
    const char* name;
};

// Each kind's command-line name; tableKindName and tableKindNamed both scan this table, the second
// without regard to case.
constexpr KindName kindNames[] = {
    {TableKind::Notebook, "notebook"}, {TableKind::AddressBook, "addressbook"},
    {TableKind::Sources, "sources"},   {TableKind::Categories, "categories"},
    {TableKind::Forms, "forms"},       {TableKind::People, "people"},
};

// A Notebook offers the Note, Person, Docs and Research groups of the transfer table: its
// columns 8 to 35, counted from 0.
constexpr int firstNotebookColumn = 8;
constexpr int lastNotebookColumn = 35;

// Takes the layout's columns from first to last inclusive, so describe(..., 8, 35) offers 28
// columns; the KindTable points into the layout rather than holding copies.
KindTable describe(const QString& dataset, const TableLayout& layout, int first, int last) {
    KindTable table{dataset, &layout, {}};
    for (int i = first; i <= last; ++i)
        table.columns.push_back(&layout.columns.at(std::size_t(i)));
    return table;
}

// Offers every column of the named layout, from 0 to its last.
KindTable wholeTable(const QString& dataset, const char* tableName) {
    const TableLayout& layout = *findLayout(QString::fromLatin1(tableName));
    return describe(dataset, layout, 0, int(layout.columns.size()) - 1);
}

// Returns the first file column whose trimmed name equals name without regard to case, so "
// Category " matches "CATEGORY". An empty name matches nothing, so a column with neither label nor
// description is never matched by label.
int findColumn(const QStringList& fileColumns, const QString& name) {
    for (int i = 0; i < fileColumns.size(); ++i) {
        if (!name.isEmpty() && fileColumns.at(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The label when there is one, else the description; mapColumnsByName tries this only after the
// column's name.
QString label(const ColumnLayout& column) {
    return column.label.isEmpty() ? column.description : column.label;
}

// The columns a failed constraint names, from the engine's message ("UNIQUE constraint failed:
// pelcgy.CATEGORY").
QString failedColumns(const SqlError& error) {
    const QString marker = QStringLiteral("constraint failed: ");
    const qsizetype at = error.message().indexOf(marker);
    if (at < 0)
        return {};
    // Keeps the text after the marker and the part after each last dot. "pelcgy.CATEGORY" becomes
    // "CATEGORY", and "t.A, t.B" becomes "A, B". A message without the marker gives empty text,
    // and rowProblem then names no column.
    QStringList columns = error.message().mid(at + marker.size()).split(QStringLiteral(", "));
    for (QString& column : columns)
        column = column.section(QLatin1Char('.'), -1);
    return columns.join(QStringLiteral(", "));
}

// Ends why with a period. rowProblem(5, "NAME", "a value is required") gives "Row 5, column NAME:
// a value is required."; an empty column leaves the column part out.
QString rowProblem(qint64 row, const QString& column, const QString& why) {
    const QString sentence = why.endsWith(QLatin1Char('.')) ? why : why + QLatin1Char('.');
    return column.isEmpty()
               ? QStringLiteral("Row %1: %2").arg(row).arg(sentence)
               : QStringLiteral("Row %1, column %2: %3").arg(row).arg(column, sentence);
}

// Progress is optional; an empty callback is skipped.
void reportProgress(const TransferProgress& progress, int percent) {
    if (progress)
        progress(percent);
}

// Progress is reported once per 4096 rows, not on every row.
constexpr qint64 rowsBetweenProgress = 4096;

// One import: the file's rows into the kind's table, row by row in one transaction.
class TableImport {
public:
    // table_ and request_ are references, so the KindTable and the request must outlive the
    // import; importTable keeps both alive across run.
    TableImport(Tdm& dm, const KindTable& table, const ImportRequest& request)
        : dm_(dm)
        , table_(table)
        , dataset_(dm.dataset(table.dataset))
        , reader_(request.path, request.format)
        , request_(request) {}

    TransferResult run() {
        dataset_.checkBrowseMode();
        TransferResult result;
        Transaction transaction(dm_.dBase);
        // Problems from preparing or inserting, including a TransferError thrown while reading,
        // become result.problem instead of escaping, so the commit below still runs.
        try {
            result.problem = prepareColumns();
            if (result.problem.isEmpty())
                result.problem = insertRows(result.rows);
        } catch (const TransferError& error) {
            result.problem = error.message();
        }
        // Rows before a failing one stay.
        transaction.commit();
        // An active dataset reads the table again to show the appended rows.
        if (dataset_.active())
            dataset_.refresh();
        reportProgress(request_.progress, 100);
        return result;
    }

private:
    // Settles which file column fills which table column; the problem when the file cannot
    // fill the table.
    QString prepareColumns() {
        std::optional<QStringList> first = reader_.next();
        if (!first)
            return {};
        // The first row's field count is the width later rows are held to in insertRows.
        fileColumnCount_ = int(first->size());
        mapping_ = request_.mapping;
        // An empty mapping from the request is settled here: by names when the first row is a
        // title row, otherwise file column i fills offered column i.
        if (mapping_.empty()) {
            mapping_ = request_.format.titleRow ? mapColumnsByName(*first, table_)
                                                : mapColumnsInOrder(fileColumnCount_, table_);
        }
        // Without a title row the first row is data; pendingRow_ hands it to nextRow so it is
        // inserted first.
        if (!request_.format.titleRow)
            pendingRow_ = first;
        return missingColumnProblem(*first);
    }

    // The first offered column that needsValue but has no file column is reported before anything
    // else. Only when no such column is missing and no column at all is mapped does this list the
    // file's names beside the table's names.
    QString missingColumnProblem(const QStringList& firstRow) const {
        bool anyMapped = false;
        for (std::size_t i = 0; i < mapping_.size(); ++i) {
            const ColumnLayout& column = *table_.columns.at(i);
            anyMapped = anyMapped || mapping_.at(i) >= 0;
            if (mapping_.at(i) < 0 && needsValue(column))
                return QStringLiteral("The file has no column for %1, which every row needs. "
                                      "Add the column to the file or choose which column fills "
                                      "it.")
                    .arg(column.name);
        }
        if (!anyMapped)
            return QStringLiteral("None of the file's columns (%1) is a column of the table "
                                  "(%2). Name the columns in the first row as the table does.")
                .arg(firstRow.join(QStringLiteral(", ")),
                     table_.columnNames().join(QStringLiteral(", ")));
        return {};
    }

    // Only a NOT NULL column without a default that is not auto-incremented needs a value from the
    // file.
    static bool needsValue(const ColumnLayout& column) {
        return column.notNull && !column.defaultValue.isValid() &&
               column.type != ColumnType::AutoInc;
    }

    // Only mapped columns appear, in the table's order, each with one '?'. bindRow walks the
    // mapping in the same order, so parameter n fills the n-th name. For mapping {2, -1, 0} over
    // columns A, B, C this gives "INSERT INTO t (A,C) VALUES (?,?)", with A taking field 2 and C
    // taking field 0.
    QString insertSql() const {
        QStringList names;
        QStringList placeholders;
        for (std::size_t i = 0; i < mapping_.size(); ++i) {
            if (mapping_.at(i) < 0)
                continue;
            names << table_.columns.at(i)->name;
            placeholders << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table_.layout->name, names.join(QLatin1Char(',')),
                 placeholders.join(QLatin1Char(',')));
    }

    // rows counts inserted rows through the reference, so after a failing row the result still
    // tells how many went in before it. A row wider than the first is refused, but a narrower one
    // is not.
    QString insertRows(qint64& rows) {
        Statement insert = dm_.dBase.prepare(insertSql());
        while (std::optional<QStringList> fields = nextRow()) {
            if (fields->size() > fileColumnCount_)
                return rowProblem(reader_.recordNumber(), {},
                                  QStringLiteral("the row has %1 fields where the first row has "
                                                 "%2. Check its delimiters and quotes.")
                                      .arg(fields->size())
                                      .arg(fileColumnCount_));
            if (QString problem = bindRow(insert, *fields); !problem.isEmpty())
                return problem;
            if (QString problem = runInsert(insert); !problem.isEmpty())
                return problem;
            if (++rows % rowsBetweenProgress == 0)
                reportProgress(request_.progress, reader_.percentRead());
        }
        return {};
    }

    std::optional<QStringList> nextRow() {
        if (pendingRow_)
            return std::exchange(pendingRow_, std::nullopt);
        return reader_.next();
    }

    // Converts each mapped field with storedValue for its column, and a conversion problem names
    // that column. A null value takes the column's default. Only when there is no default and the
    // column needsValue is the row refused. Parameters are numbered from 1 in mapping order.
    QString bindRow(Statement& insert, const QStringList& fields) const {
        int parameter = 0;
        for (std::size_t i = 0; i < mapping_.size(); ++i) {
            const int source = mapping_.at(i);
            if (source < 0)
                continue;
            const ColumnLayout& column = *table_.columns.at(i);
            // A field past the end of a narrower row reads as empty text.
            const TransferValue cell =
                storedValue(source < fields.size() ? fields.at(source) : QString(), column);
            if (!cell.problem.isEmpty())
                return rowProblem(reader_.recordNumber(), column.name, cell.problem);
            QVariant value = cell.value;
            if (value.isNull() && column.defaultValue.isValid())
                value = column.defaultValue;
            if (value.isNull() && needsValue(column))
                return rowProblem(reader_.recordNumber(), column.name,
                                  QStringLiteral("a value is required."));
            insert.bind(++parameter, value);
        }
        return {};
    }

    // Runs the insert; a refused row is told as the dataset's own rule tells it.
    QString runInsert(Statement& insert) {
        try {
            // The statement is reset on both paths before the next row binds it again.
            insert.exec();
            insert.reset();
            return {};
        } catch (const SqlError& error) {
            insert.reset();
            // The dataset's onPostError handler may throw PostRefused with its own notice, and
            // that notice is returned. If the handler is unset or returns, a duplicate key gets a
            // fixed sentence and any other failure gets the engine's message.
            try {
                if (dataset_.onPostError)
                    dataset_.onPostError(dataset_, error);
            } catch (const PostRefused& refused) {
                return rowProblem(reader_.recordNumber(), failedColumns(error), refused.message());
            }
            const QString why = error.isDuplicateKey()
                                    ? QStringLiteral("a row with the same key is already stored.")
                                    : error.message();
            return rowProblem(reader_.recordNumber(), failedColumns(error), why);
        }
    }

    Tdm& dm_;
    const KindTable& table_;
    Dataset& dataset_;
    DelimitedReader reader_;
    const ImportRequest& request_;
    // One entry per offered column: the file column filling it, or -1.
    ColumnMapping mapping_;
    int fileColumnCount_ = 0;
    std::optional<QStringList> pendingRow_; // a first row that is data, not names
};

// Notebook and Address Book kinds use the transfer layout, so pelxfr is ensured before an import
// or export touches it.
std::optional<KindTable> usableTable(Tdm& dm, TableKind kind) {
    std::optional<KindTable> table = kindTable(kind);
    if (table && table->layout == &transferLayout())
        ensureTransferTable(dm.dBase);
    return table;
}

} // namespace

QString tableKindName(TableKind kind) {
    for (const KindName& entry : kindNames) {
        if (entry.kind == kind)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

std::optional<TableKind> tableKindNamed(const QString& name) {
    for (const KindName& entry : kindNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    return std::nullopt;
}

QStringList KindTable::columnNames() const {
    QStringList names;
    for (const ColumnLayout* column : columns)
        names << column->name;
    return names;
}

// Notebook and Address Book both use dataset tbXfer; a Notebook offers only columns 8 to 35, while
// the Address Book offers every column of pelxfr. Forms falls through to no table.
std::optional<KindTable> kindTable(TableKind kind) {
    switch (kind) {
    case TableKind::Notebook:
        return describe(QStringLiteral("tbXfer"), transferLayout(), firstNotebookColumn,
                        lastNotebookColumn);
    case TableKind::AddressBook:
        return describe(QStringLiteral("tbXfer"), transferLayout(), 0,
                        int(transferLayout().columns.size()) - 1);
    case TableKind::Sources:
        return wholeTable(QStringLiteral("tbSource"), "pelsrc");
    case TableKind::Categories:
        return wholeTable(QStringLiteral("tbCgy"), "pelcgy");
    case TableKind::People:
        return wholeTable(QStringLiteral("tbIndividuals"), "pelidv");
    case TableKind::Forms:
        break;
    }
    return std::nullopt;
}

// For each offered column the name is tried before the label, so a heading "Category" fills a
// column named CATEGORY. Two offered columns may take the same file column, and a column matched
// by neither gets -1.
ColumnMapping mapColumnsByName(const QStringList& fileColumns, const KindTable& table) {
    ColumnMapping mapping;
    for (const ColumnLayout* column : table.columns) {
        const int byName = findColumn(fileColumns, column->name);
        mapping.push_back(byName >= 0 ? byName : findColumn(fileColumns, label(*column)));
    }
    return mapping;
}

// With 3 file columns and 5 offered columns the mapping is {0, 1, 2, -1, -1}; extra file columns
// stay unused.
ColumnMapping mapColumnsInOrder(int fileColumnCount, const KindTable& table) {
    ColumnMapping mapping;
    for (int i = 0; i < int(table.columns.size()); ++i)
        mapping.push_back(i < fileColumnCount ? i : -1);
    return mapping;
}

TransferResult importTable(Tdm& dm, TableKind kind, const ImportRequest& request) {
    const std::optional<KindTable> table = usableTable(dm, kind);
    // Forms has no table, so the result is zero rows and no problem.
    if (!table)
        return {};
    try {
        return TableImport(dm, *table, request).run();
    } catch (const TransferError& error) {
        return {0, error.message()};
    }
}

TransferResult exportTable(Tdm& dm, TableKind kind, const ExportRequest& request) {
    const std::optional<KindTable> table = usableTable(dm, kind);
    if (!table)
        return {};
    try {
        DelimitedWriter writer(request.path, request.format);
        // The title row carries column names, not labels, so mapColumnsByName matches them by name
        // when the file is read back.
        if (request.format.titleRow)
            writer.write(table->columnNames());
        // total serves only as the progress divisor; 8192 rows written of 20000 report 40.
        const qint64 total =
            dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table->layout->name))
                .toLongLong();
        Statement rows = dm.dBase.prepare(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                .arg(table->columnNames().join(QLatin1Char(',')), table->layout->name));
        TransferResult result;
        while (rows.next()) {
            QStringList fields;
            for (int i = 0; i < int(table->columns.size()); ++i)
                fields << transferText(rows.value(i), table->columns.at(std::size_t(i))->type);
            writer.write(fields);
            if (++result.rows % rowsBetweenProgress == 0)
                reportProgress(request.progress, int(result.rows * 100 / total));
        }
        // commit is reached only after every row was written; a thrown TransferError skips it.
        writer.commit();
        reportProgress(request.progress, 100);
        return result;
    } catch (const TransferError& error) {
        return {0, error.message()};
    }
}

TransferResult exportRecords(Tdm& dm, TableKind kind, const TransferShape& shape,
                             const ExportRequest& request) {
    // The master count that fillTransferTable returns is not used; result.rows counts pelxfr rows,
    // which exceed the masters when a master has several details.
    fillTransferTable(dm.dBase, shape);
    return exportTable(dm, kind, request);
}

namespace {

// The windows showing the moved rows read them again.
void refreshDatasetsOf(Tdm& dm, const TransferShape& shape) {
    // The master and detail tables, matched case-insensitively against each active dataset's table
    // name.
    QStringList tables{QString::fromLatin1(shape.master.table)};
    for (const RowGroup& detail : shape.details)
        tables << QString::fromLatin1(detail.table);
    for (Dataset* dataset : dm.tables()) {
        if (dataset->active() && tables.contains(dataset->tableName(), Qt::CaseInsensitive))
            dataset->refresh();
    }
}

} // namespace

TransferResult importRecords(Tdm& dm, TableKind kind, const TransferShape& shape,
                             const ImportRequest& request, const MasterCompletion& complete) {
    ensureTransferTable(dm.dBase);
    // pelxfr is emptied first because importTable appends to it.
    dm.dBase.run(QStringLiteral("DELETE FROM %1").arg(transferLayout().name));
    TransferResult result = importTable(dm, kind, request);
    const MoveResult moved =
        result.problem.isEmpty()
            ? moveFromTransferTable(dm.dBase, shape, complete, request.format.titleRow ? 2 : 1)
            : MoveResult{0, 0, result.problem};
    // A failure empties pelxfr again, including rows the import committed before a bad one. When
    // the read failed the move was never called, and a failed move moved nothing.
    if (!moved.problem.isEmpty()) {
        dm.dBase.run(QStringLiteral("DELETE FROM %1").arg(transferLayout().name));
        return {0, moved.problem + QStringLiteral(" Nothing was imported.")};
    }
    refreshDatasetsOf(dm, shape);
    // rows reports the file rows read into pelxfr, not the masters moved.
    return result;
}
