#pragma once

#include "store/Sqlite.h"

#include <sqlite3.h>

// The database pages that `run` has the connection read, from its cache or from the file: what
// the statements cost in reading, whichever plan they follow. A Note body too long for its page
// counts every page it overflows into.
template <typename Run>
int pagesRead(Database& db, Run run) {
    const auto count = [&](int statistic, bool reset) {
        int current = 0;
        int highest = 0;
        sqlite3_db_status(db.handle(), statistic, &current, &highest, reset ? 1 : 0);
        return current;
    };
    count(SQLITE_DBSTATUS_CACHE_HIT, true);
    count(SQLITE_DBSTATUS_CACHE_MISS, true);
    run();
    return count(SQLITE_DBSTATUS_CACHE_HIT, false) + count(SQLITE_DBSTATUS_CACHE_MISS, false);
}
