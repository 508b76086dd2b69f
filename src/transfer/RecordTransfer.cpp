/*
 * Copies records in both directions between master and detail tables and one flat transfer table,
 * following a TransferShape that pairs transfer columns with table columns. fillTransferTable
 * empties the transfer table. TransferFill then writes, for each master in rowid order, one
 * transfer row per detail position, repeating the master's values and padding shorter detail
 * groups with nulls. moveFromTransferTable has TransferMove read transfer rows in Key order. It
 * stores a new master whenever the master values change, and a detail row for each group that
 * holds a value, then empties the transfer table. Each direction runs in one transaction, and a
 * move ends at the first row that cannot be stored.
 */
#include "RecordTransfer.h"

#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/TableLayout.h"

namespace {

// Shapes give table and column names as Latin-1 C strings.
QString name(const char* text) {
    return QString::fromLatin1(text);
}

// Transfer-side names in the shape's order. tableColumns gives the table-side names in the same
// order, so the two lists line up index by index.
QStringList transferColumns(const RowGroup& group) {
    QStringList columns;
    for (const ColumnPair& pair : group.columns)
        columns << name(pair.transfer);
    return columns;
}

QStringList tableColumns(const RowGroup& group) {
    QStringList columns;
    for (const ColumnPair& pair : group.columns)
        columns << name(pair.table);
    return columns;
}

// 3 gives "?,?,?"; 0 gives an empty string.
QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Names are spliced into the SQL text; only the values are bound.
QString insertSql(const QString& table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QLatin1Char(',')), placeholders(columns.size()));
}

// The values of `count` result columns from `first` on.
QVariantList valuesOf(const Statement& row, int first, qsizetype count) {
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << row.value(first + i);
    return values;
}

// A detail row of each detail table after another, each filling the rows of its master.
class TransferFill {
public:
    TransferFill(Database& db, const TransferShape& shape)
        : db_(db)
        , shape_(shape) {}

    // The insert lists RecordType, then the master's transfer columns, then each detail group's
    // columns in shape order. writeRows binds its values in exactly that order.
    qint64 run() {
        QStringList columns{QStringLiteral("RecordType")};
        columns << transferColumns(shape_.master);
        for (const RowGroup& detail : shape_.details)
            columns << transferColumns(detail);
        Statement insert = db_.prepare(insertSql(transferLayout().name, columns));
        // One prepared query per detail table selects that table's rows for one master key in
        // rowid order. Each query is bound again for every master.
        std::vector<Statement> detailQueries;
        for (const RowGroup& detail : shape_.details)
            detailQueries.push_back(
                db_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                                .arg(tableColumns(detail).join(QLatin1Char(',')),
                                     name(detail.table), name(shape_.masterKey))));

        // masterCondition is spliced in as SQL, and conditionValues are bound to its placeholders.
        // An empty condition selects every master.
        const QString condition = shape_.masterCondition.isEmpty()
                                      ? QString()
                                      : QStringLiteral(" WHERE ") + shape_.masterCondition;
        // Column 0 is the master's key and is used only to look up details; the master's values
        // start at column 1.
        Statement masters = db_.prepare(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY rowid")
                                            .arg(name(shape_.masterKey),
                                                 tableColumns(shape_.master).join(QLatin1Char(',')),
                                                 name(shape_.master.table), condition),
                                        shape_.conditionValues);
        qint64 count = 0;
        while (masters.next()) {
            const QVariantList master =
                valuesOf(masters, 1, qsizetype(shape_.master.columns.size()));
            writeRows(insert, master, detailsOf(detailQueries, masters.value(0)));
            // Counts masters, not transfer rows written.
            ++count;
        }
        return count;
    }

private:
    // reset() after the rows are read lets each statement be bound again for the next master.
    std::vector<std::vector<QVariantList>> detailsOf(std::vector<Statement>& queries,
                                                     const QVariant& key) {
        std::vector<std::vector<QVariantList>> details;
        for (std::size_t d = 0; d < queries.size(); ++d) {
            Statement& query = queries[d];
            query.bind(1, key);
            std::vector<QVariantList> rows;
            while (query.next())
                rows.push_back(valuesOf(query, 0, qsizetype(shape_.details[d].columns.size())));
            query.reset();
            details.push_back(std::move(rows));
        }
        return details;
    }

    void writeRows(Statement& insert, const QVariantList& master,
                   const std::vector<std::vector<QVariantList>>& details) {
        // Writes max(1, largest detail count) rows, so a master without details still gets one.
        // For 3 pelper rows and 1 peldoc row, rows 1 and 2 carry the master, a pelper row and null
        // peldoc columns.
        std::size_t rows = 1;
        for (const auto& detail : details)
            rows = std::max(rows, detail.size());
        for (std::size_t i = 0; i < rows; ++i) {
            QVariantList values{name(shape_.recordType)};
            values << master;
            for (std::size_t d = 0; d < details.size(); ++d) {
                if (i < details[d].size())
                    values << details[d][i];
                else
                    values << QVariantList(qsizetype(shape_.details[d].columns.size()));
            }
            insert.bindAll(values);
            insert.exec();
            // Resetting lets the one prepared insert be used for the next row.
            insert.reset();
        }
    }

    Database& db_;
    const TransferShape& shape_;
};

// Why a transfer row cannot be moved.
struct MoveProblem {
    QString text;
};

// pelxfr's rows into the master and detail tables, row by row.
class TransferMove {
public:
    // firstRowNumber is the number the first transfer row gets in problem messages; each later row
    // counts up by one.
    TransferMove(Database& db, const TransferShape& shape, const MasterCompletion& complete,
                 qint64 firstRowNumber)
        : db_(db)
        , shape_(shape)
        , complete_(complete)
        , firstRowNumber_(firstRowNumber) {}

    MoveResult run() {
        // Key comes first, so master values start at column 1 in the loop below.
        QStringList columns{QStringLiteral("Key")};
        columns << transferColumns(shape_.master);
        for (const RowGroup& detail : shape_.details)
            columns << transferColumns(detail);
        Statement rows =
            db_.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY Key")
                            .arg(columns.join(QLatin1Char(',')), transferLayout().name));
        MoveResult result;
        QVariantList previous;
        qint64 masterKey = 0;
        qint64 rowNumber = firstRowNumber_ - 1;
        while (rows.next()) {
            ++rowNumber;
            int column = 1;
            const QVariantList master =
                valuesOf(rows, column, qsizetype(shape_.master.columns.size()));
            column += int(master.size());
            // Adjacent rows with equal master values form one master, as fillTransferTable writes
            // them, and the first row always stores one. Only the previous row is compared, so
            // equal values that are not adjacent in Key order store a second master.
            if (result.masters == 0 || master != previous) {
                // The new master's rowid becomes the key of the detail rows that follow.
                masterKey = storeMaster(master, rowNumber);
                previous = master;
                ++result.masters;
            }
            for (const RowGroup& detail : shape_.details) {
                const QVariantList values =
                    valuesOf(rows, column, qsizetype(detail.columns.size()));
                column += int(values.size());
                // A group of nulls, empty texts or unticked check boxes is padding from writeRows,
                // not a detail row.
                if (hasValue(detail, values)) {
                    storeDetail(detail, values, masterKey, rowNumber);
                    ++result.details;
                }
            }
        }
        // Reached only when every row was stored; a MoveProblem thrown earlier skips this delete.
        db_.run(QStringLiteral("DELETE FROM %1").arg(transferLayout().name));
        return result;
    }

private:
    // Whether a group in a transfer row holds a detail row: an unticked check box is no value.
    static bool hasValue(const RowGroup& group, const QVariantList& values) {
        // One value that is non-null, non-empty as text and, for a Boolean column, non-zero is
        // enough.
        for (qsizetype i = 0; i < values.size(); ++i) {
            const ColumnLayout* column =
                transferLayout().findColumn(name(group.columns[std::size_t(i)].transfer));
            const QVariant& value = values.at(i);
            if (value.isNull() || value.toString().isEmpty())
                continue;
            if (column->type == ColumnType::Boolean && value.toLongLong() == 0)
                continue;
            return true;
        }
        return false;
    }

    qint64 storeMaster(const QVariantList& values, qint64 rowNumber) {
        // The shape's fixed values go into every master. The shape's own columns then take their
        // places, and complete_ may add or change values before the insert.
        QVariantMap row = shape_.fixedValues;
        for (std::size_t i = 0; i < shape_.master.columns.size(); ++i)
            row.insert(name(shape_.master.columns[i].table), values.at(qsizetype(i)));
        if (complete_)
            complete_(row);
        store(shape_.master, row, rowNumber);
        return db_.lastInsertRowId();
    }

    void storeDetail(const RowGroup& detail, const QVariantList& values, qint64 masterKey,
                     qint64 rowNumber) {
        QVariantMap row = shape_.fixedValues;
        // The detail row is tied to its master through the shape's masterKey column, alongside the
        // fixed values.
        row.insert(name(shape_.masterKey), masterKey);
        for (std::size_t i = 0; i < detail.columns.size(); ++i)
            row.insert(name(detail.columns[i].table), values.at(qsizetype(i)));
        store(detail, row, rowNumber);
    }

    // Inserts a row after checking each value against its column: an empty value takes the
    // column's default, text must fit.
    void store(const RowGroup& group, QVariantMap row, qint64 rowNumber) {
        // Messages name the transfer column. A title too long in pelmar reports, for example, "Row
        // 12, column Note_Title" rather than TITLE.
        const TableLayout& layout = *findLayout(name(group.table));
        for (auto value = row.begin(); value != row.end(); ++value) {
            const ColumnLayout& column = *layout.findColumn(value.key());
            const QString where = QStringLiteral("Row %1, column %2")
                                      .arg(rowNumber)
                                      .arg(transferName(group, column.name));
            if (value->isNull() && column.defaultValue.isValid())
                *value = column.defaultValue;
            // An AutoInc column may stay null so the database assigns it.
            if (value->isNull() && column.notNull && column.type != ColumnType::AutoInc)
                throw MoveProblem{where + QStringLiteral(": a value is required.")};
            // A width of 0 or less sets no limit.
            if (column.width > 0 && characterCount(value->toString()) > column.width)
                throw MoveProblem{where + QStringLiteral(": the text is %1 characters long; %2 "
                                                         "holds %3.")
                                              .arg(characterCount(value->toString()))
                                              .arg(layout.name + QLatin1Char('.') + column.name)
                                              .arg(column.width)};
        }
        // Duplicate keys get their own wording, and any other SqlError passes on its message. Both
        // end the move as a MoveProblem.
        try {
            db_.run(insertSql(layout.name, row.keys()), row.values());
        } catch (const SqlError& error) {
            const QString why = error.isDuplicateKey()
                                    ? QStringLiteral("the row is stored already (%1).")
                                    : QStringLiteral("%1.");
            throw MoveProblem{QStringLiteral("Row %1: ").arg(rowNumber) + why.arg(error.message())};
        }
    }

    // Matches ignoring case. Fixed values and the master key column have no pair, so they keep
    // their table name.
    static QString transferName(const RowGroup& group, const QString& column) {
        for (const ColumnPair& pair : group.columns) {
            if (column.compare(name(pair.table), Qt::CaseInsensitive) == 0)
                return name(pair.transfer);
        }
        return column;
    }

    Database& db_;
    const TransferShape& shape_;
    // Held by reference, so the caller's MasterCompletion must outlive the move.
    const MasterCompletion& complete_;
    qint64 firstRowNumber_;
};

} // namespace

// Emptying first means the table holds only this fill's rows. Returns the number of masters
// written, not transfer rows.
qint64 fillTransferTable(Database& db, const TransferShape& shape) {
    ensureTransferTable(db);
    Transaction transaction(db);
    db.run(QStringLiteral("DELETE FROM %1").arg(transferLayout().name));
    const qint64 count = TransferFill(db, shape).run();
    transaction.commit();
    return count;
}

// Returns the counts of masters and details stored, or zeros with the problem's text. The
// transaction is committed only when every row was stored.
MoveResult moveFromTransferTable(Database& db, const TransferShape& shape,
                                 const MasterCompletion& complete, qint64 firstRowNumber) {
    ensureTransferTable(db);
    Transaction transaction(db);
    try {
        const MoveResult result = TransferMove(db, shape, complete, firstRowNumber).run();
        transaction.commit();
        return result;
    } catch (const MoveProblem& problem) {
        return {0, 0, problem.text};
    }
}

// Record type "N": the pelmar rows with NBID equal to notebookId, each joined by ITEM to pelper,
// peldoc and pelres rows. NBID is also set on every master and detail row stored.
TransferShape notebookShape(qint64 notebookId) {
    return {"N",
            {"pelmar",
             {{"Note_Category", "CATEGORY"},
              {"Note_Subject", "SUBJECT"},
              {"Note_Title", "TITLE"},
              {"Note_Details", "DETAILS"},
              {"Note_Date", "DATE"},
              {"Note_Source", "SOURCE"},
              {"Note_Reference", "FILENO"},
              {"Note_Repository", "REPOSITORY"}}},
            "ITEM",
            {{"pelper",
              {{"Person_IID", "RIN"},
               {"Person_Surname", "SNAME"},
               {"Person_GivenName", "GNAME"},
               {"Person_Event", "EVENT"},
               {"Person_Age", "AGE"},
               {"Person_EventDate", "DATE"},
               {"Person_Location", "LOCATION"},
               {"Person_Role", "ROLE"},
               {"Person_MID", "MARRIAGE_ID"}}},
             {"peldoc",
              {{"Docs_Title", "DOCUMENT"},
               {"Docs_FilePath", "PATHNAME"},
               {"Docs_ExtReference", "FILENO"},
               {"Docs_Format", "FORMAT"},
               {"Docs_Notes", "COMMENTS"}}},
             {"pelres",
              {{"Research_CallNo", "CALLNO"},
               {"Research_Checked", "CHECKED"},
               {"Research_CheckDate", "DATECHK"},
               {"Research_Info_Reqd", "INFO_REQUIRED"},
               {"Research_Results", "RESULTS"}}}},
            QStringLiteral("NBID = ?"),
            {notebookId},
            {{QStringLiteral("NBID"), notebookId}}};
}

// Record type "A": every peladm row, joined by CID to peladn, peladd and pelads rows, with no
// condition and no fixed values. Research_CallNo appears in both shapes, so they share that
// transfer column.
TransferShape addressBookShape() {
    return {"A",
            {"peladm",
             {{"Repository_Name1", "SNAME"},
              {"Repository_Name2", "GNAME"},
              {"Repository_NameShort", "SHORTNAME"},
              {"Repository_Address1", "ADDRESS1"},
              {"Repository_Address2", "ADDRESS2"},
              {"Repository_City", "CITY"},
              {"Repository_PostalCode", "PCODE"},
              {"Repository_State", "STATE"},
              {"Repository_Country", "COUNTRY"},
              {"Repository_Type", "TYPE"}}},
            "CID",
            {{"peladn", {{"Repository_Notes", "NOTE"}}},
             {"peladd",
              {{"Contacts_ContactPoint", "NAME"},
               {"Contacts_Method", "METHOD"},
               {"Contacts_Address", "ADDRESS"},
               {"Contacts_Notes", "NOTES"}}},
             {"pelads",
              {{"SID", "SID"},
               {"Source_Name_Full", "TITLE"},
               {"Source_Location", "LOCATION"},
               {"Source_Period", "PERIOD"},
               {"Research_CallNo", "CALLNO"},
               {"Source_Note", "NOTE"}}}},
            {},
            {},
            {}};
}
