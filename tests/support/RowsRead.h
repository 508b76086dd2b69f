#pragma once

#include "store/Dataset.h"
#include "store/Sqlite.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <sqlite3.h>

#include <cstring>

// Counts the result rows the connection's statements give while it lives: all of them, or those
// of statements whose text contains `marker` (" t.rowid IN (" counts the rows a grid's pages
// read with their values).
class RowReadCounter {
public:
    explicit RowReadCounter(Database& db, const char* marker = nullptr)
        : db_(db)
        , marker_(marker) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_ROW, &RowReadCounter::onRow, this);
    }
    ~RowReadCounter() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    RowReadCounter(const RowReadCounter&) = delete;
    RowReadCounter& operator=(const RowReadCounter&) = delete;

    int rowsRead() const { return rows_; }
    void reset() { rows_ = 0; }

private:
    static int onRow(unsigned, void* self, void* statement, void*) {
        auto* counter = static_cast<RowReadCounter*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (!counter->marker_ || (sql && std::strstr(sql, counter->marker_)))
            ++counter->rows_;
        return 0;
    }

    Database& db_;
    const char* marker_;
    int rows_ = 0;
};

// Lets the program idle until the dataset has read the ids of all its rows, as it does after
// showing the first page.
inline bool idleUntilAllRowsRead(Dataset& dataset) {
    const QDeadlineTimer deadline(30000);
    while (!dataset.allRowsRead() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return dataset.allRowsRead();
}
