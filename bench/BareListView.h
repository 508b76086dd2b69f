#pragma once

// The baseline of a list's first paint: a plain QTableView over a model that reads only the rows
// it shows, a page at a time from the key of the last row read (the view asks for more as it
// scrolls), from the same table, condition and order as the list measured.

#include "BenchSupport.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class KeysetPagedModel : public QAbstractTableModel {
public:
    // `columns` are shown; `keyColumns` order the rows and identify each one (the last of them
    // unique); `where` with its `values` chooses the rows.
    KeysetPagedModel(Database& db, const QString& table, const QStringList& columns,
                     const QStringList& keyColumns, const QString& where,
                     const QVariantList& values)
        : db_(db)
        , columnCount_(int(columns.size()))
        , values_(values) {
        const QString keys = keyColumns.join(QStringLiteral(", "));
        const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                   .arg(columns.join(QStringLiteral(", ")), keys, table, where);
        const QString order = QStringLiteral(" ORDER BY %1 LIMIT %2").arg(keys).arg(pageRows);
        firstPage_ = select + order;
        nextPage_ = select +
                    QStringLiteral(" AND (%1) > (%2)")
                        .arg(keys, QStringLiteral("?, ").repeated(keyColumns.size() - 1) +
                                       QLatin1Char('?')) +
                    order;
        keyCount_ = int(keyColumns.size());
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columnCount_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return rows_[std::size_t(index.row())][index.column()];
    }
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && !atEnd_;
    }
    void fetchMore(const QModelIndex&) override {
        Statement page = rows_.empty() ? db_.prepare(firstPage_, values_)
                                       : db_.prepare(nextPage_, values_ + lastKey_);
        std::vector<QVariantList> read = rowsOf(page);
        atEnd_ = read.size() < std::size_t(pageRows);
        if (read.empty())
            return;
        lastKey_ = read.back().mid(columnCount_, keyCount_);
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + read.size()) - 1);
        for (QVariantList& row : read)
            rows_.push_back(std::move(row));
        endInsertRows();
    }

private:
    static constexpr int pageRows = 64;

    Database& db_;
    int columnCount_;
    int keyCount_ = 0;
    QVariantList values_;
    QString firstPage_;
    QString nextPage_;
    QVariantList lastKey_;
    std::vector<QVariantList> rows_;
    bool atEnd_ = false;
};

// Creating the view over a new model, showing it at 1280 by 800 and painting its first screen
// of rows once. The view asks for its first page from a timer, after the paint that grab() makes
// at once; the page is read here instead, so that the paint shows rows, as the measured list's
// does.
inline void paintBareListView(Database& db, const QString& table, const QStringList& columns,
                              const QStringList& keyColumns, const QString& where,
                              const QVariantList& values) {
    KeysetPagedModel model(db, table, columns, keyColumns, where, values);
    QTableView view;
    view.setModel(&model);
    view.resize(1280, 800);
    model.fetchMore({});
    view.show();
    benchmark::DoNotOptimize(view.grab());
}
