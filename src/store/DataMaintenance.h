#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// Backing up, restoring and repairing a data directory. These run headless and throw typed
// errors (ArchiveError for everything about an archive, SqlError from the engine); the window or
// the command that started them says what happened.

// Hears the position (0 to 100) of a long operation.
using ProgressReport = std::function<void(int position)>;

// Backs up the data directory `dataDir` into the zip archive `archivePath`: a consistent
// snapshot of its database taken with SQLite's online backup (never a copy of a file being
// written), stored as "pelmar.db", and every other file of the directory whose name begins with
// "pel", except the lock file and the database's own journal files. The archive is written under
// a temporary name beside `archivePath` and read back whole (every entry's checksum, then the
// database opened from it and checked) before it takes its name; after an error nothing is left
// under either name. Throws ArchiveError.
void backUpDataDirectory(const QString& dataDir, const QString& archivePath,
                         const ProgressReport& progress = {});

// Restores the backup `archivePath` into `dataDir`, whose database the caller has closed and
// whose lock it holds. The archive is checked whole first (only files of a backup, safe names,
// size limits, a database that passes its integrity check and is no newer than the program), and
// the restored database replaces the current one with one atomic rename, so an error or an
// interruption at any moment leaves the current data whole. Other files of the archive replace
// those of the same name; files the archive does not hold stay. Throws ArchiveError.
void restoreDataDirectory(const QString& dataDir, const QString& archivePath,
                          const ProgressReport& progress = {});

// What repairing the tables found.
struct RepairReport {
    QStringList repaired; // the tables checked and reindexed, in order
    QStringList damage;   // what is still damaged after the rebuild, one line per problem
    bool sound() const { return damage.isEmpty(); }
};

// Checks the main tables in the program's order and rebuilds their indexes (the full-text index
// of the Notes too), skipping a table the database lacks, and reports each table's progress
// position. Damage that rebuilding indexes cannot mend is reported, not thrown.
RepairReport repairTables(Database& db, const ProgressReport& progress = {});
