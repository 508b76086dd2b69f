/*
 * Exposes a Dataset as a flat Qt table model whose columns map to dataset field indexes, rebuilt
 * by reset(), and whose row count is kept in rows_. rows_ changes only between the begin/end calls
 * driven by the dataset's insert and remove signals, so views always hear a matched pair. Cells
 * are read row by row through valueAt, and each in-place edit moves the dataset's current record,
 * edits it and posts it at once. Sorting is handed to the dataset's own ordering.
 */
#include "DatasetModel.h"

#include "Dataset.h"

#include <QDate>

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , dataset_(dataset) {
    // A whole reset of the dataset may change its fields as well as its rows, so the column map is
    // rebuilt too.
    connect(dataset_, &Dataset::rowsReset, this, &DatasetModel::reset);
    connect(dataset_, &Dataset::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    // rows_ grows only once the dataset holds the new rows, just before endInsertRows; for example
    // first 3 and last 5 add 3 rows.
    connect(dataset_, &Dataset::rowsInserted, this, [this](int first, int last) {
        rows_ += last - first + 1;
        endInsertRows();
    });
    connect(dataset_, &Dataset::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    // Removals always come one row at a time, matching the single-row beginRemoveRows above.
    connect(dataset_, &Dataset::rowRemoved, this, [this] {
        --rows_;
        endRemoveRows();
    });
    // The range check keeps out rows the views were never told about, and columnCount() > 0 avoids
    // asking for index(row, -1).
    connect(dataset_, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rows_ && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // This signal carries no row, so it is taken to mean the dataset's current record.
    connect(dataset_, &Dataset::dataChanged, this, [this] {
        const int row = dataset_->recNo();
        if (row >= 0 && row < rows_ && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    reset();
}

// An empty list makes the model fall back to the dataset's visible fields.
void DatasetModel::setColumns(const QStringList& fieldNames) {
    requested_ = fieldNames;
    reset();
}

void DatasetModel::reset() {
    beginResetModel();
    fieldIndexes_.clear();
    const auto& fields = dataset_->fields();
    if (requested_.isEmpty()) {
        for (int i = 0; i < int(fields.size()); ++i) {
            if (fields[std::size_t(i)].visible)
                fieldIndexes_.push_back(i);
        }
    } else {
        // Names the dataset lacks are skipped, so requesting {"A", "X", "B"} with no X gives two
        // columns, A and B.
        for (const QString& name : requested_) {
            const int i = dataset_->fieldIndex(name);
            if (i >= 0)
                fieldIndexes_.push_back(i);
        }
    }
    // An inactive dataset shows its columns but no rows.
    rows_ = dataset_->active() ? dataset_->readRecordCount() : 0;
    endResetModel();
}

// Any column outside the map, including negative ones, gives -1.
int DatasetModel::fieldOf(int column) const {
    return column >= 0 && column < int(fieldIndexes_.size()) ? fieldIndexes_[std::size_t(column)]
                                                             : -1;
}

QString DatasetModel::fieldName(int column) const {
    const int field = fieldOf(column);
    return field < 0 ? QString() : dataset_->fields()[std::size_t(field)].name;
}

// The map only ever holds field indexes of zero or more, so a negative field index matches no
// column and yields -1.
int DatasetModel::columnOf(const QString& fieldName) const {
    const int field = dataset_->fieldIndex(fieldName);
    for (int c = 0; c < int(fieldIndexes_.size()); ++c) {
        if (fieldIndexes_[std::size_t(c)] == field)
            return c;
    }
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fieldIndexes_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    const int field = fieldOf(index.column());
    // fieldOf() gives -1 for an invalid index's column too, so the check order is harmless.
    if (!index.isValid() || field < 0 || index.row() >= rows_)
        return {};
    const Field& f = dataset_->fields()[std::size_t(field)];
    const bool isBoolean = f.type == FieldType::Boolean;
    // A boolean cell reports its check state, gives its raw value only for editing, and shows no
    // text, so only the box is painted.
    if (role == Qt::CheckStateRole && isBoolean)
        return dataset_->valueAt(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (isBoolean)
        return role == Qt::EditRole ? dataset_->valueAt(index.row(), field) : QVariant();
    const QVariant value = dataset_->valueAt(index.row(), field);
    // Dates are held as ISO text; handing them on as QDate lets the view treat them as dates.
    if (f.type == FieldType::Date && !value.isNull())
        return QDate::fromString(value.toString(), Qt::ISODate);
    return value;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Row headings count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const int field = fieldOf(section);
    if (field < 0)
        return {};
    const Field& f = dataset_->fields()[std::size_t(field)];
    // Captions are keyed by lower-case name, so the field name's case does not matter; without one
    // the field's label is shown.
    return captions_.value(f.name.toLower(), f.label());
}

void DatasetModel::setCaption(const QString& fieldName, const QString& caption) {
    // The caption is kept even when no column shows the field, and it applies once a later
    // setColumns shows it.
    captions_.insert(fieldName.toLower(), caption);
    const int column = columnOf(fieldName);
    if (column >= 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    const int field = fieldOf(index.column());
    if (!index.isValid() || field < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const Field& f = dataset_->fields()[std::size_t(field)];
    // Each editing rule must pass: the model is editable, the field is listed (case-insensitively)
    // or no list is set, it is not a lookup, and the dataset is not a query.
    const bool editableField =
        editableFields_.isEmpty() || editableFields_.contains(f.name, Qt::CaseInsensitive);
    if (editable_ && editableField && !f.lookup && !dataset_->isQuery()) {
        // Booleans are toggled through the check box rather than an editor.
        result |= f.type == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return result;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Checking flags first also guarantees below that the column has a field.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int field = fieldOf(index.column());
    const Field& f = dataset_->fields()[std::size_t(field)];
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    // This mirrors data(): a QDate from an editor is turned back into ISO text before it is
    // stored.
    if (f.type == FieldType::Date && value.typeId() == QMetaType::QDate)
        stored = value.toDate().toString(Qt::ISODate);
    // Each edit selects its row as the current record, then edits, sets and posts, so the change
    // is saved before the call returns.
    dataset_->setRecNo(index.row());
    dataset_->edit();
    dataset_->setValue(f.name, stored);
    dataset_->post();
    return true;
}

void DatasetModel::sort(int column, Qt::SortOrder order) {
    const QString name = fieldName(column);
    // A column with no field is ignored; otherwise the dataset reorders by that one field.
    if (!name.isEmpty())
        dataset_->setOrder({name}, order == Qt::DescendingOrder);
}
