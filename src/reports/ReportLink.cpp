/*
 * Answers a report's questions about a linked dataset, where an AllRows link walks every record
 * and a CurrentRow link shows the dataset's current record alone.
 */
#include "ReportLink.h"

#include "store/Dataset.h"

QStringList ReportLink::fieldNames() const {
    QStringList names;
    for (const Field& field : dataset_->fields())
        names << field.name;
    return names;
}

int ReportLink::rowCount() const {
    if (!dataset_->active())
        return 0;
    if (range_ == Range::CurrentRow)
        return dataset_->recNo() >= 0 ? 1 : 0;
    return dataset_->recordCount();
}

void ReportLink::moveTo(int row) const {
    // Only an AllRows link moves the dataset, and only when `row` differs from the current record.
    if (range_ == Range::AllRows && dataset_->recNo() != row)
        dataset_->setRecNo(row);
}

QVariant ReportLink::value(const QString& field) const {
    return dataset_->value(field);
}

QVariant ReportLink::valueAt(int row, const QString& field) const {
    // A CurrentRow link has a single row, so any `row` reads the dataset's current record.
    const int datasetRow = range_ == Range::CurrentRow ? dataset_->recNo() : row;
    return dataset_->valueAt(datasetRow, dataset_->fieldIndex(field));
}
