#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

class Dataset;

// A grid's view of a dataset. It asks the dataset only for the rows the view paints; sorting
// by a column reorders the dataset in the database. Boolean fields show as check boxes.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    // The fields shown, in order; without a list, the dataset's visible fields.
    void setColumns(const QStringList& fieldNames);
    // Field name of a column, or empty.
    QString fieldName(int column) const;
    int columnOf(const QString& fieldName) const;
    // Cells can be edited in place (posting each change at once) when the grid allows it.
    void setEditable(bool editable) { editable_ = editable; }
    // Only these fields can be edited in place; every field when the list is empty.
    void setEditableFields(const QStringList& fieldNames) { editableFields_ = fieldNames; }
    // A column heading of the grid's own in place of the field's display label.
    void setCaption(const QString& fieldName, const QString& caption);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void reset();
    int fieldOf(int column) const;

    Dataset* dataset_;
    QStringList requested_;
    std::vector<int> fieldIndexes_; // dataset field of each column
    int rows_ = 0;                  // rows announced to the views
    bool editable_ = false;
    QStringList editableFields_;
    QHash<QString, QString> captions_; // by lower-case field name
};
