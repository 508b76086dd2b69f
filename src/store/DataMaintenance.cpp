#include "DataMaintenance.h"

#include "Archive.h"
#include "LayoutSql.h"
#include "Metadata.h"
#include "Sqlite.h"
#include "StoreDatabase.h"
#include "TableLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>

namespace {

// A backup holds a handful of files; its database may be large.
const ArchiveLimits backupLimits{256, qint64(64) << 30};

const QString databaseName = QStringLiteral("pelmar.db");

// Passes on each new position once, so that a window that repaints for every position is not
// asked to do so thousands of times for the same one.
class ProgressSteps {
public:
    explicit ProgressSteps(const ProgressReport& report)
        : report_(report) {}
    void operator()(int position) {
        if (report_ && position != last_) {
            last_ = position;
            report_(position);
        }
    }

private:
    const ProgressReport& report_;
    int last_ = -1;
};

// The files SQLite keeps beside a database while it is in use; the snapshot stands for them.
QStringList journalSuffixes() {
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

bool isJournalOf(const QString& name, const QString& database) {
    for (const QString& suffix : journalSuffixes()) {
        if (name.compare(database + suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether a file of the data directory belongs in a backup beside the database snapshot.
bool isBackedUpBesideDatabase(const QString& name) {
    return name.startsWith(QStringLiteral("pel"), Qt::CaseInsensitive) &&
           name.compare(databaseName, Qt::CaseInsensitive) != 0 &&
           !isJournalOf(name, databaseName) &&
           !name.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive);
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes a file's data through to the disk, so that a rename that follows cannot leave an empty
// file after a power loss.
void syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw ArchiveError(
            QStringLiteral("%1 cannot be written to the disk: %2.").arg(path, systemError(error)));
}

// Renames `from` to `to`, replacing `to` in one step.
void moveReplacing(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error)
        throw ArchiveError(QStringLiteral("%1 cannot be moved to %2: %3.")
                               .arg(from, to, QString::fromStdString(error.message())));
}

// Copies the database `source` as it stands at one moment into the new file `target` with
// SQLite's online backup, page range by page range, so that progress can be shown; a write by
// another connection meanwhile makes SQLite start again from a consistent state.
void snapshotDatabase(const QString& source, const QString& target,
                      const std::function<void(double)>& progress) {
    using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
    const auto open = [](const QString& path, int flags) {
        sqlite3* db = nullptr;
        const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        Connection connection(db, sqlite3_close);
        if (code != SQLITE_OK)
            throw ArchiveError(QStringLiteral("The database %1 cannot be opened: %2.")
                                   .arg(path, QString::fromUtf8(sqlite3_errstr(code))));
        sqlite3_busy_timeout(db, 5000);
        return connection;
    };
    const Connection from = open(source, SQLITE_OPEN_READONLY);
    const Connection to = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        throw ArchiveError(QStringLiteral("The database %1 cannot be backed up: %2.")
                               .arg(source, QString::fromUtf8(sqlite3_errmsg(to.get()))));
    int code = SQLITE_OK;
    do {
        code = sqlite3_backup_step(backup, 4096);
        const int total = sqlite3_backup_pagecount(backup);
        if (total > 0)
            progress(1.0 - double(sqlite3_backup_remaining(backup)) / total);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE)
        throw ArchiveError(QStringLiteral("The database %1 cannot be backed up: %2.")
                               .arg(source, QString::fromUtf8(sqlite3_errstr(code))));
}

// The rows of an integrity check that are not "ok".
QStringList integrityProblems(Database& db, const QString& table = {}) {
    Statement check = db.prepare(
        table.isEmpty() ? QStringLiteral("PRAGMA integrity_check")
                        : QStringLiteral("PRAGMA integrity_check(%1)").arg(quoteIdentifier(table)));
    QStringList problems;
    while (check.next()) {
        const QString row = check.value(0).toString();
        if (row != QStringLiteral("ok"))
            problems << row;
    }
    return problems;
}

// A table whose recorded version is newer than this program's layout of it, or empty.
QString newerTable(Database& db) {
    const Metadata metadata = Metadata::read(db);
    for (const TableLayout& table : allLayouts()) {
        const TableMetadata* recorded = metadata.find(table.name);
        if (recorded && recorded->version > table.version())
            return table.name;
    }
    return {};
}

// Refuses a database taken from `archivePath` that is damaged, not a Pelmar database, or written
// by a newer Pelmar.
void checkArchivedDatabase(const QString& archivePath, const QString& folder) {
    const auto refuse = [&](const QString& reason) {
        return ArchiveError(
            QStringLiteral("The database in the archive %1 %2.").arg(archivePath, reason));
    };
    try {
        Database db;
        openStoreDatabase(db, folder);
        if (const QStringList problems = integrityProblems(db); !problems.isEmpty())
            throw refuse(QStringLiteral("is damaged (%1)").arg(problems.first()));
        if (const QString table = newerTable(db); !table.isEmpty())
            throw refuse(QStringLiteral("was written by a newer version of Pelmar (its table "
                                        "%1 is newer than this program knows); install that "
                                        "version to restore it")
                             .arg(table));
    } catch (const SqlError& error) {
        throw refuse(QStringLiteral("is damaged or cannot be read: %1").arg(error.message()));
    }
}

// Extracts the backup `archivePath` into a new folder inside `parentFolder` and checks that it
// holds only the files of a backup, with a sound database among them.
ExtractedArchive extractCheckedBackup(const QString& archivePath, const QString& parentFolder) {
    ExtractedArchive extracted = extractArchive(archivePath, parentFolder, backupLimits);
    for (const QString& name : extracted.files()) {
        if (name.contains(QLatin1Char('/')) ||
            (name != databaseName && !isBackedUpBesideDatabase(name))) {
            throw ArchiveError(QStringLiteral("The archive %1 holds \"%2\", which is not a file "
                                              "of a Pelmar backup.")
                                   .arg(archivePath, name));
        }
    }
    if (!extracted.files().contains(databaseName))
        throw ArchiveError(QStringLiteral("The archive %1 holds no Pelmar database (%2), so it "
                                          "is not a Pelmar backup.")
                               .arg(archivePath, databaseName));
    checkArchivedDatabase(archivePath, extracted.folder());
    return extracted;
}

// Reads the archive `written` back whole, and checks that the database in it is, byte for byte,
// the file `snapshot`; `progress` hears the share of the database compared (0 to 1).
void verifyArchivedSnapshot(const QString& written, const QString& snapshot,
                            const std::function<void(double)>& progress) {
    QFile expected(snapshot);
    if (!expected.open(QIODevice::ReadOnly))
        throw ArchiveError(
            QStringLiteral("%1 cannot be read: %2.").arg(snapshot, expected.errorString()));
    bool found = false;
    bool same = true;
    QByteArray piece;
    testArchive(written, backupLimits, [&](const QString& name, QByteArrayView data) {
        if (name != databaseName)
            return;
        found = true;
        progress(double(expected.pos()) / double(std::max<qint64>(expected.size(), 1)));
        piece.resize(data.size());
        same = same && expected.read(piece.data(), data.size()) == data.size() &&
               QByteArrayView(piece) == data;
    });
    if (!found || !same || !expected.atEnd())
        throw ArchiveError(QStringLiteral("The database in the archive %1 differs from the "
                                          "snapshot it was made of.")
                               .arg(written));
}

// A work folder inside `parent`, removed with everything in it when it goes.
std::unique_ptr<QTemporaryDir> workFolder(const QString& parent, const QString& purpose) {
    auto folder = std::make_unique<QTemporaryDir>(
        QDir(parent).filePath(QStringLiteral(".pelmar-%1-XXXXXX").arg(purpose)));
    if (!folder->isValid())
        throw ArchiveError(QStringLiteral("Pelmar cannot write in the folder %1 (%2). Choose a "
                                          "folder where you may create files, with free space.")
                               .arg(parent, folder->errorString()));
    return folder;
}

// Removes what restores that were killed left in the data directory: the archives they were
// extracting. No other restore runs while the caller holds the lock.
void removeStaleExtractions(const QString& dataDir) {
    const QDir data(dataDir);
    for (const QString& name : data.entryList({QStringLiteral(".pelmar-extract-*")},
                                              QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(data.filePath(name)).removeRecursively();
}

// Lets the database's write-ahead log into the database file, so that the file holds all the
// data and its journal files may be set aside. A database that cannot be opened has nothing to
// keep in its log.
void settleDatabase(const QString& dataDir) {
    if (!QFileInfo::exists(databaseFilePath(dataDir)))
        return;
    try {
        Database db;
        openStoreDatabase(db, dataDir);
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const SqlError&) {
    }
}

// The main tables, in the order they are repaired, with the progress position after each.
struct RepairStep {
    const char* table;
    int position;
};
constexpr RepairStep repairSteps[] = {
    {"pelmar", 20}, {"pelcor", 25}, {"pelres", 30}, {"peldoc", 35}, {"pelper", 40}, {"pelcgy", 45},
    {"peladm", 50}, {"peladd", 55}, {"pelads", 60}, {"pelsrc", 65}, {"pelcfg", 70}, {"pelsys", 80},
};

bool tableExists(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                    "name = ?1 COLLATE NOCASE"),
                     {table})
               .toInt() > 0;
}

// Rebuilds the table's indexes, and its full-text index from its rows.
void rebuildIndexes(Database& db, const QString& table) {
    Transaction transaction(db);
    db.exec(QStringLiteral("REINDEX ") + quoteIdentifier(table));
    const TableLayout* layout = findLayout(table);
    if (layout && !layout->fullTextColumns.isEmpty() &&
        tableExists(db, fullTextTableName(*layout))) {
        db.exec(QStringLiteral("DELETE FROM ") + quoteIdentifier(fullTextTableName(*layout)));
        db.exec(fillFullTextSql(*layout));
    }
    transaction.commit();
}

} // namespace

void backUpDataDirectory(const QString& dataDir, const QString& archivePath,
                         const ProgressReport& progress) {
    const QDir data(dataDir);
    const QString database = data.filePath(databaseName);
    if (!QFileInfo(database).isFile())
        throw ArchiveError(QStringLiteral("%1 holds no Pelmar database, so there is nothing to "
                                          "back up.")
                               .arg(dataDir));
    ProgressSteps step(progress);
    const QFileInfo target(archivePath);
    const auto staging = workFolder(target.absolutePath(), QStringLiteral("backup"));
    const QDir stage(staging->path());

    step(0);
    const QString snapshot = stage.filePath(databaseName);
    snapshotDatabase(database, snapshot, [&](double share) { step(int(share * 30)); });
    std::vector<ArchiveFile> files{{snapshot, databaseName}};
    for (const QString& name : data.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isBackedUpBesideDatabase(name))
            files.push_back({data.filePath(name), name});
    }

    // The archive is written on every core; then the snapshot's check runs beside the archive's
    // read-back. Both only read, and the read-back compares the archive with the snapshot byte
    // for byte, so the database in the archive is the one that passed.
    const QString written = stage.filePath(QStringLiteral("backup.zip"));
    createArchive(written, files, [&](double share) { step(30 + int(share * 50)); });
    step(80);
    std::future<void> checked = std::async(std::launch::async, [&] {
        checkArchivedDatabase(target.absoluteFilePath(), staging->path());
    });
    try {
        // Read back from the disk whole: every entry's checksum, and the database's bytes.
        verifyArchivedSnapshot(written, snapshot,
                               [&](double share) { step(80 + int(share * 15)); });
        checked.get();
    } catch (const ArchiveError& error) {
        throw ArchiveError(QStringLiteral("The new backup failed its check, so nothing was kept "
                                          "under %1. %2 If the data directory's database is "
                                          "damaged, run Repair Data Files.")
                               .arg(target.absoluteFilePath(), error.message()));
    }
    step(95);
    syncToDisk(written);
    moveReplacing(written, target.absoluteFilePath());
    step(100);
}

void restoreDataDirectory(const QString& dataDir, const QString& archivePath,
                          const ProgressReport& progress) {
    ProgressSteps step(progress);
    step(0);
    removeStaleExtractions(dataDir);
    // Extracted inside the data directory, so that moving the files in is a rename on one disk.
    const ExtractedArchive extracted = extractCheckedBackup(archivePath, dataDir);
    step(70);
    const QDir data(dataDir);
    const auto aside = workFolder(dataDir, QStringLiteral("restore"));
    const QDir kept(aside->path());

    // The other files first, each replaced in one step; the current ones are kept aside until
    // the database is in, and put back when anything fails before.
    QStringList replaced;
    QStringList added;
    const auto putBack = [&] {
        for (const QString& name : added)
            QFile::remove(data.filePath(name));
        for (const QString& name : replaced) {
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(kept.filePath(name)).toStdString(),
                                    QFile::encodeName(data.filePath(name)).toStdString(), error);
            if (error) // the file that cannot go back stays where it was kept
                aside->setAutoRemove(false);
        }
    };
    try {
        for (const QString& name : extracted.files()) {
            if (name == databaseName)
                continue;
            if (QFileInfo::exists(data.filePath(name))) {
                if (!QFile::copy(data.filePath(name), kept.filePath(name)))
                    throw ArchiveError(QStringLiteral("%1 cannot be kept aside in %2.")
                                           .arg(data.filePath(name), aside->path()));
                replaced << name;
            } else {
                added << name;
            }
            moveReplacing(extracted.filePath(name), data.filePath(name));
        }
        step(80);

        // The database's log is let into it and set aside with its other journal files, since
        // they belong to the file being replaced and would otherwise be applied to the restored
        // one. The database itself is replaced in one step: until then the current data stands.
        settleDatabase(dataDir);
        const QString restored = extracted.filePath(databaseName);
        syncToDisk(restored);
        QStringList journals;
        for (const QString& suffix : journalSuffixes()) {
            const QString journal = databaseName + suffix;
            if (QFileInfo::exists(data.filePath(journal))) {
                moveReplacing(data.filePath(journal), kept.filePath(journal));
                journals << journal;
            }
        }
        try {
            moveReplacing(restored, data.filePath(databaseName));
        } catch (const ArchiveError&) {
            for (const QString& journal : journals)
                moveReplacing(kept.filePath(journal), data.filePath(journal));
            throw;
        }
    } catch (const ArchiveError&) {
        putBack();
        throw;
    }
    step(100);
}

RepairReport repairTables(Database& db, const ProgressReport& progress) {
    RepairReport result;
    for (const RepairStep& step : repairSteps) {
        const QString table = QString::fromLatin1(step.table);
        if (tableExists(db, table)) {
            try {
                rebuildIndexes(db, table);
                for (const QString& problem : integrityProblems(db, table))
                    result.damage << QStringLiteral("%1: %2").arg(table, problem);
            } catch (const SqlError& error) {
                result.damage << QStringLiteral("%1: %2").arg(table, error.message());
            }
            result.repaired << table;
        }
        if (progress)
            progress(step.position);
    }
    return result;
}
