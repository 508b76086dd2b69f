#include "Dataset.h"

#include "TableLayout.h"

#include <QDate>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

FieldType typeOfColumn(ColumnType type) {
    switch (type) {
    case ColumnType::LargeInt:
    case ColumnType::Integer:
    case ColumnType::AutoInc:
        return FieldType::Integer;
    case ColumnType::Boolean:
        return FieldType::Boolean;
    case ColumnType::Date:
        return FieldType::Date;
    case ColumnType::Float:
        return FieldType::Float;
    case ColumnType::Graphic:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

// The program's own layout knows what the database's column types do not: booleans, dates,
// widths and the labels a layout gives.
void describeFromLayout(Field& field, const TableLayout& layout) {
    const ColumnLayout* column = layout.findColumn(field.name);
    if (!column)
        return;
    field.type = typeOfColumn(column->type);
    field.size = column->width;
    field.displayLabel = column->label;
    field.notNull = column->notNull;
}

QString quoted(const QString& identifier) {
    return QLatin1Char('"') +
           QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

FieldType typeOfDeclaration(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QStringLiteral("BOOL")))
        return FieldType::Boolean;
    if (t.contains(QStringLiteral("DATE")))
        return FieldType::Date;
    if (t.contains(QStringLiteral("INT")) || t.contains(QStringLiteral("AUTOINC")))
        return FieldType::Integer;
    if (t.contains(QStringLiteral("REAL")) || t.contains(QStringLiteral("FLOA")) ||
        t.contains(QStringLiteral("DOUB")))
        return FieldType::Float;
    if (t.contains(QStringLiteral("BLOB")) || t.contains(QStringLiteral("GRAPHIC")))
        return FieldType::Blob;
    return FieldType::Text;
}

// A query's column read straight from a table shows as that table's field does (a tick, a
// date, its width); an expression is text.
void describeFromOrigin(Field& field, const Statement& statement, int column) {
    const TableLayout* layout = findLayout(statement.columnTable(column));
    const ColumnLayout* origin =
        layout ? layout->findColumn(statement.columnOrigin(column)) : nullptr;
    if (!origin) {
        field.type = typeOfDeclaration(statement.columnDeclaredType(column));
        return;
    }
    field.type = typeOfColumn(origin->type);
    field.size = origin->width;
}

int sizeOfDeclaration(const QString& declared) {
    static const QRegularExpression width(QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto match = width.match(declared);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool isMissing(const QVariant& value) {
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The value as the table stores it. A text emptied in an editor is no value at all, so that it
// neither collides in a unique index with the next empty one nor escapes an "is null" test.
QVariant storedValue(const QVariant& value, const Field& field) {
    if (value.isNull())
        return value;
    switch (field.type) {
    case FieldType::Text:
        return !field.notNull && isMissing(value) ? QVariant() : value;
    case FieldType::Boolean:
        return QVariant(value.toBool() ? 1 : 0);
    case FieldType::Date:
        return value.typeId() == QMetaType::QDate ? QVariant(value.toDate().toString(Qt::ISODate))
                                                  : value;
    default:
        return value;
    }
}

// The smallest text after every text that begins with `prefix`, in code point order (as SQLite
// compares UTF-8 text); empty when there is none.
QString textAfterPrefix(const QString& prefix) {
    QList<uint> codePoints = prefix.toUcs4();
    while (!codePoints.isEmpty() && codePoints.last() >= 0x10FFFF)
        codePoints.removeLast();
    if (codePoints.isEmpty())
        return {};
    uint& last = codePoints.last();
    last = last == 0xD7FF ? 0xE000 : last + 1; // surrogates are no characters
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()),
                             codePoints.size());
}

// Where each row id of a page sits on it: by its offset from the first for a run of ids, else
// looked up among the page's ids sorted.
class PagePlaces {
public:
    PagePlaces(std::vector<qint64>::const_iterator ids, int count, bool oneRun)
        : first_(*ids) {
        if (oneRun)
            return;
        sorted_.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            sorted_.emplace_back(ids[i], i);
        std::sort(sorted_.begin(), sorted_.end());
    }

    // The place of `id` on the page; -1 when it is not one of the page's ids.
    int of(qint64 id) const {
        if (sorted_.empty())
            return int(id - first_);
        const auto found = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair(id, 0));
        return found != sorted_.end() && found->first == id ? found->second : -1;
    }

private:
    qint64 first_;
    std::vector<std::pair<qint64, int>> sorted_;
};

} // namespace

Filter Filter::equals(const QString& column, const QVariant& value, Qt::CaseSensitivity cs) {
    if (cs == Qt::CaseInsensitive)
        return {QStringLiteral("casefold(%1) = casefold(?)").arg(quoted(column)), {value}};
    return {QStringLiteral("%1 = ?").arg(quoted(column)), {value}};
}

// A range of the column's values, so that an index on the column (or on its folded case) finds
// them without reading the others.
Filter Filter::startsWith(const QString& column, const QString& prefix, Qt::CaseSensitivity cs) {
    const QString expr = cs == Qt::CaseInsensitive
                             ? QStringLiteral("casefold(%1)").arg(quoted(column))
                             : quoted(column);
    const QString from = cs == Qt::CaseInsensitive ? prefix.toCaseFolded() : prefix;
    const QString to = textAfterPrefix(from);
    if (to.isEmpty())
        return {QStringLiteral("%1 >= ?").arg(expr), {from}};
    return {QStringLiteral("%1 >= ? AND %1 < ?").arg(expr), {from, to}};
}

Filter Filter::textSearch(const QString& text, const QStringList& columns) {
    QStringList anyColumn;
    QVariantList values;
    for (const QString& column : columns) {
        anyColumn << QStringLiteral("(textsearch(?, %1))").arg(quoted(column));
        values << text;
    }
    return {anyColumn.join(QStringLiteral(" or ")), values};
}

Filter Filter::operator&&(const Filter& other) const {
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return {QLatin1Char('(') + condition + QStringLiteral(") AND (") + other.condition +
                QLatin1Char(')'),
            values + other.values};
}

Dataset::Dataset(Database& db, const QString& name, QObject* parent)
    : QObject(parent)
    , db_(db) {
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setTable(const QString& table, const QStringList& orderColumns) {
    close();
    table_ = table;
    sql_.clear();
    order_ = orderColumns;
    descending_ = false;
}

void Dataset::setOrder(const QStringList& orderColumns, bool descending) {
    order_ = orderColumns;
    descending_ = descending;
    if (active())
        refresh();
}

void Dataset::setSql(const QString& sql, const QVariantList& values) {
    close();
    table_.clear();
    sql_ = sql;
    sqlValues_ = values;
}

void Dataset::setFields(const std::vector<FieldDef>& fields) {
    fieldDefs_ = fields;
}

void Dataset::setHiddenFields(const QStringList& names) {
    hidden_ = names;
}

void Dataset::setRequiredFields(const QStringList& names) {
    required_ = names;
}

// The edit buffer must never land on another row: it is posted or dropped before the row is
// left, and a post that fails throws, which stops the move.
void Dataset::checkBrowseMode() {
    for (Dataset* detail : details())
        detail->checkBrowseMode();
    if (!editing())
        return;
    updateRecord();
    if (modified())
        post();
    else
        cancel();
}

void Dataset::updateRecord() {
    if (editing())
        Q_EMIT recordUpdateRequested();
}

bool Dataset::modified() const {
    if (!editing())
        return false;
    for (int i = 0; i < buffer_.size(); ++i) {
        const bool bothMissing = isMissing(buffer_[i]) && isMissing(original_[i]);
        if (!bothMissing && buffer_[i] != original_[i])
            return true;
    }
    return false;
}

void Dataset::setFilter(const Filter& filter) {
    checkBrowseMode();
    filter_ = filter;
    if (active() && filtered_) {
        reloadRows();
        Q_EMIT rowsReset();
        moveTo(0);
    }
}

void Dataset::setFiltered(bool on) {
    if (filtered_ == on)
        return;
    checkBrowseMode();
    filtered_ = on;
    if (active() && !filter_.isEmpty()) {
        reloadRows();
        Q_EMIT rowsReset();
        moveTo(0);
    }
}

void Dataset::setMaster(Dataset* master, const QString& masterField, const QString& detailField) {
    if (master_) {
        disconnect(master_, nullptr, this, nullptr);
        master_->details_.removeAll(this);
    }
    master_ = master;
    masterField_ = masterField;
    detailField_ = detailField;
    if (master_) {
        connect(master_, &Dataset::dataChanged, this, &Dataset::masterChanged);
        master_->details_.append(this);
    }
}

QList<Dataset*> Dataset::details() const {
    QList<Dataset*> live;
    for (const QPointer<Dataset>& detail : details_) {
        if (detail)
            live.append(detail);
    }
    return live;
}

void Dataset::masterChanged() {
    if (!active())
        return;
    if (editing()) {
        // A pending row is posted before the rows follow the master, as when it is left in
        // any other way; one that cannot be posted stays pending, and so do its rows.
        try {
            checkBrowseMode();
        } catch (const std::runtime_error&) {
            return;
        }
    }
    if (current_ >= 0 && activeCondition() == loadedCondition_)
        return; // the master moved within the same key
    current_ = -1;
    reloadRows();
    Q_EMIT rowsReset();
    moveTo(0);
}

void Dataset::open() {
    if (active())
        return;
    loadFields();
    reloadRows();
    setState(State::Browse);
    Q_EMIT rowsReset();
    moveTo(0);
}

void Dataset::close() {
    if (!active())
        return;
    buffer_.clear();
    original_.clear();
    rowIds_.clear();
    ++loadGeneration_;
    queryRows_.clear();
    clearCache();
    statements_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    setState(State::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT dataChanged();
}

void Dataset::refresh() {
    if (!active())
        return;
    checkBrowseMode();
    const int before = current_;
    const qint64 currentId = before >= 0 && !isQuery() ? rowIdAt(before) : -1;
    reloadRows();
    Q_EMIT rowsReset();
    const int found = currentId >= 0 ? positionOfRowId(currentId) : -1;
    if (found >= 0)
        moveTo(found);
    else
        moveTo(hasRow(before) ? before : readRecordCount() - 1);
}

// Fields -------------------------------------------------------------------------------------

void Dataset::loadFields() {
    fields_.clear();
    rowIdAlias_ = -1;
    if (isQuery())
        return; // known once the query has run
    std::vector<Field> columns;
    int keyColumns = 0;
    Statement info = db_.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                "FROM pragma_table_info(?)"),
                                 {table_});
    while (info.next()) {
        Field f;
        f.name = info.value(0).toString();
        const QString declared = info.value(1).toString();
        f.type = typeOfDeclaration(declared);
        f.size = sizeOfDeclaration(declared);
        f.notNull = info.value(2).toBool();
        if (!info.isNull(3)) // a default of the program's own layout
            f.defaultValue = db_.scalar(QStringLiteral("SELECT ") + info.value(3).toString());
        if (info.value(4).toInt() > 0) {
            ++keyColumns;
            f.autoIncrement = declared.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        if (const TableLayout* layout = findLayout(table_))
            describeFromLayout(f, *layout);
        columns.push_back(f);
    }
    if (columns.empty())
        throw DatasetError(QStringLiteral("The table %1 does not exist.").arg(table_));
    if (keyColumns != 1) {
        for (Field& f : columns)
            f.autoIncrement = false;
    }
    const auto column = [&](const QString& name) -> const Field& {
        for (const Field& f : columns) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        }
        throw DatasetError(
            QStringLiteral("%1: the table %2 has no column %3.").arg(objectName(), table_, name));
    };
    if (fieldDefs_.empty()) {
        fields_ = columns;
    } else {
        for (const FieldDef& def : fieldDefs_) {
            Field f;
            if (def.lookup) {
                f.name = def.name;
                f.lookup = def.lookup;
            } else {
                f = column(def.name);
            }
            if (!def.label.isEmpty())
                f.displayLabel = def.label;
            fields_.push_back(f);
        }
    }
    for (int i = 0; i < int(fields_.size()); ++i) {
        Field& f = fields_[i];
        f.visible = !hidden_.contains(f.name, Qt::CaseInsensitive);
        f.required = required_.contains(f.name, Qt::CaseInsensitive);
        if (f.autoIncrement)
            rowIdAlias_ = i;
    }
}

int Dataset::fieldIndex(const QString& name) const {
    for (int i = 0; i < int(fields_.size()); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Dataset::existingFieldIndex(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found.").arg(objectName(), name));
    return i;
}

const Field& Dataset::field(const QString& name) const {
    return fields_[existingFieldIndex(name)];
}

QVariant Dataset::value(const QString& name) const {
    const int i = existingFieldIndex(name);
    if (editing())
        return buffer_[i];
    return current_ >= 0 ? valueAt(current_, i) : QVariant();
}

void Dataset::setValue(const QString& name, const QVariant& value) {
    const int i = existingFieldIndex(name);
    if (!editing()) {
        if (!autoEdit_ || !active())
            throw DatasetError(
                QStringLiteral("%1: Dataset not in edit or insert mode.").arg(objectName()));
        edit();
    }
    if (fields_[i].lookup)
        throw DatasetError(QStringLiteral("%1: Field '%2' cannot be modified.")
                               .arg(objectName(), fields_[i].name));
    buffer_[i] = value;
    Q_EMIT dataChanged();
}

// Rows ---------------------------------------------------------------------------------------

QString Dataset::selectList() const {
    QStringList columns{QStringLiteral("t.rowid")};
    for (const Field& f : fields_) {
        if (f.lookup) {
            columns << QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = t.%4 LIMIT 1)")
                           .arg(quoted(f.lookup->resultColumn), quoted(f.lookup->table),
                                quoted(f.lookup->keyColumn), quoted(f.lookup->sourceField));
        } else {
            columns << QStringLiteral("t.") + quoted(f.name);
        }
    }
    return columns.join(QStringLiteral(", "));
}

Filter Dataset::activeCondition() const {
    Filter condition;
    if (master_) {
        // A master row being edited keeps its details; a new one has no key and so none.
        const QVariant key = master_->active() && (!master_->isEmpty() || master_->editing())
                                 ? master_->value(masterField_)
                                 : QVariant();
        condition =
            key.isNull() ? Filter{QStringLiteral("0"), {}} : Filter::equals(detailField_, key);
    }
    if (filtered_)
        condition = condition && filter_;
    return condition;
}

QString Dataset::whereClause(const Filter& condition) const {
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.condition;
}

QString Dataset::orderClause() const {
    const QString direction = descending_ ? QStringLiteral(" DESC") : QString();
    QStringList terms;
    for (const QString& column : order_) {
        const int i = fieldIndex(column);
        const bool lookup = i >= 0 && fields_[i].lookup;
        terms << (lookup ? QString::number(i + 2) : QStringLiteral("t.") + quoted(column)) +
                     direction;
    }
    terms << QStringLiteral("t.rowid") + direction;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// The first page of row ids; the rest are read while the program is idle, or as soon as a
// command needs them (hasRow(), readAllRows()). Whoever calls this announces rowsReset next.
void Dataset::loadRows() {
    clearCache();
    rowIds_.clear();
    lastKey_.clear();
    allRowsRead_ = false;
    current_ = -1;
    ++loadGeneration_;
    loadedCondition_ = activeCondition();
    rowIds_ = readRowIds(firstRowIds);
    if (!allRowsRead_)
        readRemainingRowsLater();
}

// The row id first, then what the order needs: sorting by a lookup needs the looked-up values
// (the order names them by their place in the select list); every other order reads row ids only.
QString Dataset::rowIdColumns() const {
    const bool byLookup = std::any_of(order_.begin(), order_.end(), [&](const QString& c) {
        const int i = fieldIndex(c);
        return i >= 0 && fields_[i].lookup;
    });
    return byLookup ? selectList() : QStringLiteral("t.rowid");
}

// Whether the rows after a given one can be found by comparing row values, which an index on the
// order serves: no term of the order may be NULL or looked up.
bool Dataset::orderIsKeyed() const {
    return std::all_of(order_.begin(), order_.end(), [this](const QString& column) {
        const int i = fieldIndex(column);
        return i >= 0 && !fields_[i].lookup && (fields_[i].notNull || fields_[i].autoIncrement);
    });
}

// The rows that come after the row whose order values and rowid are `key`.
Filter Dataset::rowsAfter(const QVariantList& key) const {
    QStringList terms;
    for (const QString& column : order_)
        terms << QStringLiteral("t.") + quoted(column);
    terms << QStringLiteral("t.rowid");
    return {QStringLiteral("(%1) %2 (%3)")
                .arg(terms.join(QStringLiteral(", ")),
                     descending_ ? QStringLiteral("<") : QStringLiteral(">"),
                     QStringLiteral("?, ").repeated(key.size() - 1) + QLatin1Char('?')),
            key};
}

// Up to `limit` (all when negative) row ids after those read: from the last row's key where the
// order allows it, else by skipping the rows read. Marks all rows read when fewer come.
std::vector<qint64> Dataset::readRowIds(int limit) {
    const bool keyed = orderIsKeyed();
    Filter condition = loadedCondition_;
    if (keyed && !lastKey_.isEmpty())
        condition = condition && rowsAfter(lastKey_);
    Statement& select =
        cached(QStringLiteral("SELECT ") + rowIdColumns() + QStringLiteral(" FROM ") +
               quoted(table_) + QStringLiteral(" t") + whereClause(condition) + orderClause() +
               (keyed ? QStringLiteral(" LIMIT ?") : QStringLiteral(" LIMIT ? OFFSET ?")));
    QVariantList values = condition.values;
    values << limit;
    if (!keyed)
        values << qint64(rowIds_.size());
    select.bindAll(values);
    std::vector<qint64> ids;
    while (select.next())
        ids.push_back(select.int64(0));
    select.reset();
    if (keyed && !ids.empty())
        lastKey_ = keyOf(ids.back());
    if (limit < 0 || int(ids.size()) < limit)
        allRowsRead_ = true;
    return ids;
}

// The values of the order's columns of a row, and its rowid.
QVariantList Dataset::keyOf(qint64 rowId) const {
    QStringList columns;
    for (const QString& column : order_)
        columns << quoted(column);
    columns << QStringLiteral("rowid");
    return rowValues(QStringLiteral("SELECT %1 FROM %2 t WHERE t.rowid = ?")
                         .arg(columns.join(QStringLiteral(", ")), quoted(table_)),
                     rowId, 0);
}

void Dataset::readMoreRows(int limit) {
    const std::vector<qint64> ids = readRowIds(limit);
    const int first = readRecordCount();
    if (!ids.empty()) {
        forgetPage(first / pageSize); // a page cut short by the last read
        Q_EMIT rowsAboutToBeInserted(first, first + int(ids.size()) - 1);
        rowIds_.insert(rowIds_.end(), ids.begin(), ids.end());
        Q_EMIT rowsInserted(first, readRecordCount() - 1);
    }
    if (allRowsRead_ && current_ == readRecordCount() - 1)
        eof_ = true;
}

void Dataset::readAllRows() {
    if (!allRowsRead())
        readMoreRows(-1);
}

// Reads on as far as the row, if there is one.
bool Dataset::hasRow(int row) {
    while (row >= readRecordCount() && !allRowsRead())
        readMoreRows(std::max(rowIdsPerStep, row + 1 - readRecordCount()));
    return row < readRecordCount();
}

// One step of the row ids not read yet each time the program is idle, so that the rows shown
// paint first and the list grows without holding up the user.
void Dataset::readRemainingRowsLater() {
    QTimer::singleShot(0, this, [this, generation = loadGeneration_] {
        if (generation != loadGeneration_ || !active() || allRowsRead())
            return;
        readMoreRows(rowIdsPerStep);
        readRemainingRowsLater();
    });
}

// The position of a row, reading on in growing steps while it is not among the ids read, so
// that finding a row costs what lies before it; -1 when the dataset does not hold it.
int Dataset::positionOfRowId(qint64 rowId) {
    std::size_t searched = 0;
    int step = rowIdsPerStep;
    for (;;) {
        const auto found =
            std::find(rowIds_.begin() + std::ptrdiff_t(searched), rowIds_.end(), rowId);
        if (found != rowIds_.end())
            return int(found - rowIds_.begin());
        if (allRowsRead())
            return -1;
        searched = rowIds_.size();
        readMoreRows(step);
        step = std::min(step * 2, 1 << 24);
    }
}

// The statements run in turn; the last one gives the rows, filtered and ordered as the dataset
// says by reading it as a subquery.
void Dataset::loadQueryRows() {
    queryRows_.clear();
    loadedCondition_ = activeCondition();
    QString text = sql_;
    int nextValue = 0;
    while (!text.isEmpty()) {
        Statement statement(db_, text);
        text = statement.tail();
        const QVariantList values = sqlValues_.mid(nextValue, statement.parameterCount());
        nextValue += int(values.size());
        statement.bindAll(values);
        if (!text.isEmpty()) {
            statement.exec();
            continue;
        }
        const Filter condition = activeCondition();
        if (condition.isEmpty() && order_.isEmpty()) {
            readQueryResult(statement);
            continue;
        }
        QString inner = statement.text().trimmed();
        while (inner.endsWith(QLatin1Char(';')))
            inner.chop(1);
        Statement selection =
            db_.prepare(QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") AS q") +
                            whereClause(condition) + queryOrderClause(),
                        values + condition.values);
        readQueryResult(selection);
    }
}

void Dataset::reloadRows() {
    if (isQuery())
        loadQueryRows();
    else
        loadRows();
}

QString Dataset::queryOrderClause() const {
    if (order_.isEmpty())
        return {};
    QStringList terms;
    for (const QString& column : order_)
        terms << quoted(column) + (descending_ ? QStringLiteral(" DESC") : QString());
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

void Dataset::readQueryResult(Statement& statement) {
    const int columnCount = statement.columnCount();
    fields_.clear();
    for (int c = 0; c < columnCount; ++c) {
        Field f;
        f.name = statement.columnName(c);
        describeFromOrigin(f, statement, c);
        for (const FieldDef& def : fieldDefs_) {
            if (def.name.compare(f.name, Qt::CaseInsensitive) == 0)
                f.displayLabel = def.label;
        }
        f.visible = !hidden_.contains(f.name, Qt::CaseInsensitive);
        fields_.push_back(f);
    }
    while (statement.next()) {
        Row row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row << statement.value(c);
        queryRows_.push_back(std::move(row));
    }
}

int Dataset::recordCount() {
    readAllRows();
    return readRecordCount();
}

int Dataset::readRecordCount() const {
    return isQuery() ? int(queryRows_.size()) : int(rowIds_.size());
}

qint64 Dataset::rowIdAt(int row) const {
    return isQuery() ? row : rowIds_.at(std::size_t(row));
}

QVariant Dataset::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= readRecordCount() || fieldIndex < 0 || fieldIndex >= int(fields_.size()))
        return {};
    if (editing() && row == current_ && state_ == State::Edit)
        return buffer_[fieldIndex];
    return rowAt(row)[fieldIndex];
}

const Dataset::Row& Dataset::rowAt(int row) const {
    if (isQuery())
        return queryRows_[std::size_t(row)];
    const int page = row / pageSize;
    auto cachedPage = pages_.find(page);
    if (cachedPage == pages_.end()) {
        if (pageOrder_.size() >= maxCachedPages) {
            pages_.erase(pageOrder_.front());
            pageOrder_.pop_front();
        }
        pageOrder_.push_back(page);
        cachedPage = pages_.emplace(page, readPage(page)).first;
    }
    return cachedPage->second[std::size_t(row - page * pageSize)];
}

std::vector<Dataset::Row> Dataset::readPage(int page) const {
    const int firstRow = page * pageSize;
    const int count = std::min(pageSize, readRecordCount() - firstRow);
    const auto ids = rowIds_.begin() + firstRow;
    // Rows in the table's own order (a freshly filled table, search results) are one run of
    // row ids, read by a single range; any other page names its ids.
    const bool oneRun = std::adjacent_find(ids, ids + count, [](qint64 id, qint64 next) {
                            return next != id + 1;
                        }) == ids + count;
    const QString select =
        QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + quoted(table_);
    Statement& read =
        oneRun ? cached(select + QStringLiteral(" t WHERE t.rowid BETWEEN ? AND ?"))
               : cached(select + QStringLiteral(" t WHERE t.rowid IN (") +
                        QStringLiteral("?,").repeated(pageSize - 1) + QStringLiteral("?)"));
    if (oneRun) {
        read.bind(1, ids[0]);
        read.bind(2, ids[count - 1]);
    } else {
        for (int i = 0; i < pageSize; ++i)
            read.bind(i + 1, i < count ? QVariant(ids[i]) : QVariant());
    }
    const PagePlaces places(ids, count, oneRun);
    std::vector<Row> rows(static_cast<std::size_t>(count));
    const int columnCount = read.columnCount();
    while (read.next()) {
        const int place = places.of(read.int64(0));
        if (place < 0 || place >= count)
            continue;
        Row& values = rows[std::size_t(place)];
        values.reserve(columnCount - 1);
        for (int c = 1; c < columnCount; ++c)
            values << read.value(c);
    }
    // A row deleted behind the dataset's back reads as empty until the next refresh.
    for (Row& row : rows) {
        if (row.isEmpty())
            row = Row(int(fields_.size()));
    }
    return rows;
}

Dataset::Row Dataset::readRow(qint64 rowId) const {
    return rowValues(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") +
                         quoted(table_) + QStringLiteral(" t WHERE t.rowid = ?"),
                     rowId, 1);
}

// The values from column `firstColumn` on of the one row `sql` selects by its rowid; empty when
// the row is gone.
QVariantList Dataset::rowValues(const QString& sql, qint64 rowId, int firstColumn) const {
    Statement& select = cached(sql);
    select.bind(1, rowId);
    QVariantList values;
    if (select.next()) {
        for (int c = firstColumn; c < select.columnCount(); ++c)
            values << select.value(c);
    }
    // A statement left on a row keeps a read open, which blocks DROP TABLE, DETACH and VACUUM
    // on the connection until the dataset next uses it.
    select.reset();
    return values;
}

// Puts the stored values of one row, just written, into its cached page: a page that ends just
// before the row (an appended row) grows by it.
void Dataset::refreshCachedRow(int row) const {
    const int page = row / pageSize;
    const auto cachedPage = pages_.find(page);
    if (cachedPage == pages_.end())
        return;
    auto& rows = cachedPage->second;
    const auto offset = std::size_t(row - page * pageSize);
    Row values = readRow(rowIdAt(row));
    if (values.isEmpty() || offset > rows.size()) {
        forgetPage(page);
    } else if (offset == rows.size()) {
        rows.push_back(std::move(values));
    } else {
        rows[offset] = std::move(values);
    }
}

void Dataset::forgetPage(int page) const {
    if (pages_.erase(page) != 0)
        pageOrder_.erase(std::find(pageOrder_.begin(), pageOrder_.end(), page));
}

void Dataset::clearCache() const {
    pages_.clear();
    pageOrder_.clear();
}

Statement& Dataset::cached(const QString& sql) const {
    auto found = statements_.find(sql);
    if (found == statements_.end())
        found = statements_.emplace(sql, Statement(db_, sql)).first;
    found->second.reset();
    return found->second;
}

// Navigation ---------------------------------------------------------------------------------

void Dataset::moveTo(int row) {
    hasRow(row);
    const int count = readRecordCount();
    current_ = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    bof_ = current_ <= 0;
    eof_ = count == 0 || (current_ == count - 1 && allRowsRead());
    Q_EMIT dataChanged();
}

void Dataset::setRecNo(int row) {
    checkBrowseMode();
    moveTo(row);
}

void Dataset::first() {
    setRecNo(0);
}

void Dataset::last() {
    setRecNo(recordCount() - 1);
}

void Dataset::next() {
    checkBrowseMode();
    if (!hasRow(current_ + 1)) {
        eof_ = true;
        return;
    }
    moveTo(current_ + 1);
    eof_ = false;
}

void Dataset::prior() {
    checkBrowseMode();
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    moveTo(current_ - 1);
    bof_ = false;
}

bool Dataset::locate(const QString& fieldName, const QVariant& value) {
    const int i = fieldIndex(fieldName);
    if (i < 0 || !active())
        return false;
    checkBrowseMode();
    if (isQuery()) {
        for (int row = 0; row < recordCount(); ++row) {
            if (queryRows_[std::size_t(row)][i] == value) {
                moveTo(row);
                return true;
            }
        }
        return false;
    }
    return locate(Filter::equals(fields_[i].name, value));
}

bool Dataset::locate(const Filter& wanted) {
    if (!active() || isQuery())
        return false;
    checkBrowseMode();
    // The rows at the top of the list are looked at first: what many rows begin with is found
    // there at once, and only what is rarer needs the whole table, which an index on the
    // condition serves where there is one.
    std::optional<qint64> found = firstRowMeeting(wanted, rowsLookedAtFirst);
    if (!found)
        found = firstRowMeeting(wanted, -1);
    const int row = found ? positionOfRowId(*found) : -1;
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

// The first row in the dataset's order that meets `wanted`, among the first `amongFirst` rows
// or, when that is negative, among all.
std::optional<qint64> Dataset::firstRowMeeting(const Filter& wanted, int amongFirst) {
    const Filter listed = activeCondition();
    const QString rows = QStringLiteral(" FROM ") + quoted(table_) + QStringLiteral(" t");
    Filter condition = listed && wanted;
    if (amongFirst >= 0) {
        condition =
            Filter{QStringLiteral("t.rowid IN (SELECT t.rowid FROM (SELECT ") + rowIdColumns() +
                       rows + whereClause(listed) + orderClause() + QStringLiteral(" LIMIT ") +
                       QString::number(amongFirst) + QStringLiteral(") t)"),
                   listed.values} &&
            wanted;
    }
    Statement find =
        db_.prepare(QStringLiteral("SELECT ") + rowIdColumns() + rows + whereClause(condition) +
                        orderClause() + QStringLiteral(" LIMIT 1"),
                    condition.values);
    if (!find.next())
        return std::nullopt;
    return find.int64(0);
}

// Editing ------------------------------------------------------------------------------------

void Dataset::requireTable(const char* operation) const {
    if (!active())
        throw DatasetError(QStringLiteral("%1: Cannot perform this operation on a closed dataset.")
                               .arg(objectName()));
    if (isQuery())
        throw DatasetError(QStringLiteral("%1: a query result cannot be changed (%2).")
                               .arg(objectName(), QLatin1String(operation)));
}

void Dataset::setState(State state) {
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

Dataset::Row Dataset::newRecord() const {
    Row row;
    for (const Field& f : fields_)
        row << (f.lookup ? QVariant() : f.defaultValue);
    return row;
}

void Dataset::insert(const QVariantMap& initialValues) {
    requireTable("insert");
    checkBrowseMode();
    if (copyOnAppend_ && current_ >= 0) {
        buffer_ = rowAt(current_);
        if (rowIdAlias_ >= 0)
            buffer_[rowIdAlias_] = QVariant();
    } else {
        buffer_ = newRecord();
    }
    copyOnAppend_ = false;
    if (master_) {
        const int detail = fieldIndex(detailField_);
        if (detail >= 0 && master_->active() && !master_->isEmpty())
            buffer_[detail] = master_->value(masterField_);
    }
    setState(State::Insert);
    if (onNewRecord)
        onNewRecord(*this);
    for (auto value = initialValues.cbegin(); value != initialValues.cend(); ++value)
        buffer_[existingFieldIndex(value.key())] = value.value();
    // What the program filled in is where the row starts; only the user's changes make it
    // worth keeping when it is left.
    original_ = buffer_;
    Q_EMIT dataChanged();
}

void Dataset::edit() {
    requireTable("edit");
    if (editing())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    buffer_ = original_ = rowAt(current_);
    setState(State::Edit);
}

void Dataset::cancel() {
    if (!editing())
        return;
    buffer_.clear();
    original_.clear();
    setState(State::Browse);
    Q_EMIT dataChanged();
}

void Dataset::checkRequired() const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].required && !fields_[i].autoIncrement && isMissing(buffer_[int(i)]))
            throw DatasetError(
                QStringLiteral("Field '%1' must have a value").arg(fields_[i].label()));
    }
}

qint64 Dataset::writeRow() {
    QStringList columns;
    QVariantList values;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        const QVariant& v = buffer_[int(i)];
        const bool changed = state_ == State::Insert || v != original_[int(i)] ||
                             v.isNull() != original_[int(i)].isNull();
        if (f.lookup || !changed || (f.autoIncrement && v.isNull()))
            continue;
        columns << quoted(f.name);
        values << storedValue(v, f);
    }
    if (state_ == State::Insert) {
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(table_), columns.join(QStringLiteral(", ")),
                           QStringLiteral("?, ").repeated(columns.size() - 1) + QLatin1Char('?'));
        cached(sql).bindAll(values).exec();
        return db_.lastInsertRowId();
    }
    const qint64 rowId = rowIdAt(current_);
    if (!columns.isEmpty()) {
        cached(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                   .arg(quoted(table_), columns.join(QStringLiteral(" = ?, "))))
            .bindAll(values << rowId)
            .exec();
    }
    return rowId;
}

void Dataset::post() {
    if (!editing())
        return;
    updateRecord();
    if (beforePost)
        beforePost(*this);
    checkRequired();
    const bool inserted = state_ == State::Insert;
    bool orderChanged = inserted;
    for (const QString& column : order_) {
        const int i = fieldIndex(column);
        orderChanged |= i >= 0 && buffer_[i] != original_[i];
    }
    qint64 rowId = 0;
    try {
        rowId = writeRow();
    } catch (const SqlError& error) {
        if (onPostError)
            onPostError(*this, error); // the row stays in edit for the user to correct
        throw;
    }
    buffer_.clear();
    original_.clear();
    setState(State::Browse);
    const int row = positionOf(rowId, inserted, orderChanged);
    moveTo(row);
    if (afterPost)
        afterPost(*this);
}

// Where a row written by post() stands now, keeping the row list current: a new row that sorts
// last is appended and a row whose order did not change stays, without reading the list anew.
int Dataset::positionOf(qint64 rowId, bool inserted, bool orderChanged) {
    const bool visible = matchesCondition(rowId);
    if (!inserted && visible && !orderChanged) {
        refreshCachedRow(current_);
        Q_EMIT rowChanged(current_);
        return current_;
    }
    if (inserted && !visible)
        return current_;
    if (!inserted && !visible) {
        const int row = current_;
        Q_EMIT rowAboutToBeRemoved(row);
        rowIds_.erase(rowIds_.begin() + row);
        clearCache();
        Q_EMIT rowRemoved(row);
        return row;
    }
    if (inserted && visible && allRowsRead() &&
        (rowIds_.empty() || sortsAfter(rowId, rowIds_.back()))) {
        const int row = readRecordCount();
        Q_EMIT rowsAboutToBeInserted(row, row);
        rowIds_.push_back(rowId);
        refreshCachedRow(row);
        Q_EMIT rowsInserted(row, row);
        return row;
    }
    const int before = current_;
    loadRows();
    Q_EMIT rowsReset();
    const int found = positionOfRowId(rowId);
    return found >= 0 ? found : before;
}

bool Dataset::sortsAfter(qint64 rowId, qint64 otherRowId) {
    QStringList a, b;
    for (const QString& column : order_) {
        const int i = fieldIndex(column);
        if (i >= 0 && fields_[i].lookup)
            return false;
        a << QStringLiteral("a.") + quoted(column);
        b << QStringLiteral("b.") + quoted(column);
    }
    a << QStringLiteral("a.rowid");
    b << QStringLiteral("b.rowid");
    Statement& compare = cached(
        QStringLiteral("SELECT (%1) %2 (%3) FROM %4 a, %4 b WHERE a.rowid = ? AND b.rowid = ?")
            .arg(a.join(QStringLiteral(", ")),
                 descending_ ? QStringLiteral("<") : QStringLiteral(">"),
                 b.join(QStringLiteral(", ")), quoted(table_)));
    compare.bind(1, rowId).bind(2, otherRowId);
    const bool after = compare.next() && !compare.isNull(0) && compare.int64(0) == 1;
    compare.reset();
    return after;
}

bool Dataset::matchesCondition(qint64 rowId) {
    const Filter condition = activeCondition();
    Statement& probe = cached(
        QStringLiteral("SELECT 1 FROM %1 t WHERE t.rowid = ?%2")
            .arg(quoted(table_), condition.isEmpty() ? QString()
                                                     : QStringLiteral(" AND (") +
                                                           condition.condition + QLatin1Char(')')));
    probe.bind(1, rowId);
    for (int i = 0; i < condition.values.size(); ++i)
        probe.bind(i + 2, condition.values[i]);
    const bool matches = probe.next();
    probe.reset();
    return matches;
}

void Dataset::deleteRecord() {
    requireTable("delete");
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (editing())
        cancel();
    if (isEmpty())
        throw DatasetError(QStringLiteral("%1: Cannot perform this operation on an empty dataset.")
                               .arg(objectName()));
    const int row = current_;
    cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(table_)))
        .bind(1, rowIdAt(row))
        .exec();
    Q_EMIT rowAboutToBeRemoved(row);
    rowIds_.erase(rowIds_.begin() + row);
    clearCache();
    Q_EMIT rowRemoved(row);
    moveTo(row);
}
