#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;

// A dataset handed to a report under one of its link names ("frxDBMaster", "frxDBDetail_1").
// A link over a detail dataset follows its master as the master moves, as the dataset does.
class ReportLink {
public:
    enum class Range { AllRows, CurrentRow };

    ReportLink(const QString& name, Dataset& dataset, Range range = Range::AllRows)
        : name_(name)
        , dataset_(&dataset)
        , range_(range) {}

    QString name() const { return name_; }
    Dataset& dataset() const { return *dataset_; }
    QStringList fieldNames() const;

    // The rows the report goes through: all, or the current one alone (none when the dataset is
    // empty).
    int rowCount() const;
    // Makes row `row` (0 to rowCount() - 1) the dataset's current row.
    void moveTo(int row) const;
    QVariant value(const QString& field) const;
    // The value at row `row` without moving there (details do not follow).
    QVariant valueAt(int row, const QString& field) const;

private:
    QString name_;
    Dataset* dataset_;
    Range range_;
};
