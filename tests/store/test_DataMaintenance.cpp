/*
 * Tests backing up, restoring and repairing a data directory against a real store database set up
 * by DataDirectoryFixture. A backup archives the database and the program's own files, and is
 * refused if the database is damaged. A restore checks the whole archive before it changes
 * anything, and puts back what it replaced if it fails partway. Restore runs with the database
 * disconnected and then reconnects, and the refusal helper snapshots every file's contents to
 * prove nothing changed. repairTables reports progress, the tables it rebuilt, and damage it could
 * not mend.
 */
#include "store/Archive.h"
#include "store/DataMaintenance.h"
#include "store/StoreDatabase.h"
#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Every entry of a folder, hidden ones too, with the contents of its files.
QMap<QString, QByteArray> folderContents(const QString& path) {
    // Maps each entry name to readFile's result for it, so a comparison catches changed bytes as
    // well as added or removed names.
    QMap<QString, QByteArray> contents;
    const QDir folder(path);
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        contents.insert(name, readFile(folder.filePath(name)));
    return contents;
}

QStringList archivedNames(const QString& archive, const QString& scratch) {
    // Sorted, so the check does not depend on the order of entries in the archive.
    QStringList names = extractArchive(archive, scratch).files();
    names.sort();
    return names;
}

class DataMaintenanceTest : public DataDirectoryFixture {
protected:
    QString data(const QString& name) const { return QDir(state.DataDir).filePath(name); }
    QString archive(const QString& name = QStringLiteral("backup.zip")) const {
        return dir.filePath(name);
    }
    // Counts rows of the pelmar table through the fixture's open connection.
    qint64 noteCount() {
        return dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM pelmar")).toLongLong();
    }

    // Restores with the database closed, as the program does, and opens it again.
    void restore(const QString& from) {
        dm.disconnectDatabase();
        // The scope guard reconnects even when the restore throws, so later checks always run
        // against an open database.
        const auto reopen = qScopeGuard([this] { dm.ConnectDatabase(); });
        restoreDataDirectory(state.DataDir, from);
    }

    // Expects the restore of `from` to be refused with a message holding `phrase`, leaving every
    // file of the data directory as it was.
    void expectRestoreRefused(const QString& from, const QString& phrase) {
        // The database is closed before the snapshot, so its files stay still between the snapshot
        // and the comparison.
        dm.disconnectDatabase();
        const QMap<QString, QByteArray> before = folderContents(state.DataDir);
        try {
            restoreDataDirectory(state.DataDir, from);
            ADD_FAILURE() << "the archive was restored";
        } catch (const ArchiveError& error) {
            EXPECT_TRUE(error.message().contains(phrase)) << error.message().toStdString();
        }
        // Every name and every byte must match the snapshot.
        EXPECT_EQ(folderContents(state.DataDir), before);
        dm.ConnectDatabase();
    }
};

TEST_F(DataMaintenanceTest, BackupHoldsTheDatabaseAndThePelFilesButNotTheLockOrJournals) {
    addNote(addNotebook(QStringLiteral("Parish")), {.subject = QStringLiteral("Banns")});
    writeFile(data(QStringLiteral("pelmar-errors.log")), "an old error\n");
    writeFile(data(QStringLiteral("pelmar.lck")), "");
    writeFile(data(QStringLiteral("notes.txt")), "not the program's\n");

    int last = -1;
    bool forward = true;
    // The progress callback must never go backwards and must end at 100.
    backUpDataDirectory(state.DataDir, archive(), [&](int position) {
        forward = forward && position >= last;
        last = position;
    });
    EXPECT_TRUE(forward);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(archivedNames(archive(), dir.mkdir(QStringLiteral("scratch"))),
              (QStringList{QStringLiteral("pelmar-errors.log"), QStringLiteral("pelmar.db")}));
    // dir must hold only the archive, the data directory and scratch, so work files made while
    // writing the archive have to be cleaned up.
    EXPECT_EQ(folderContents(dir.path()).keys(),
              (QStringList{QStringLiteral("backup.zip"), QStringLiteral("data"),
                           QStringLiteral("scratch")}))
        << "no work files stay beside the archive";
}

TEST_F(DataMaintenanceTest, RestoreBringsBackTheDataAndKeepsFilesTheArchiveLacks) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    addNote(parish, {.subject = QStringLiteral("Banns")});
    writeFile(data(QStringLiteral("pelmar-errors.log")), "before\n");
    backUpDataDirectory(state.DataDir, archive());

    dm.dBase.run(QStringLiteral("DELETE FROM pelmar"));
    addNote(parish, {.subject = QStringLiteral("Later")});
    writeFile(data(QStringLiteral("pelmar-errors.log")), "after\n");
    writeFile(data(QStringLiteral("pelnotes.txt")), "kept\n");
    // The database and the error log come back from the archive, while pelnotes.txt, which the
    // archive lacks, stays as it is.
    restore(archive());

    EXPECT_EQ(dm.dBase.scalar(QStringLiteral("SELECT group_concat(Subject) FROM pelmar")),
              QVariant(QStringLiteral("Banns")));
    EXPECT_EQ(readFile(data(QStringLiteral("pelmar-errors.log"))), "before\n");
    EXPECT_EQ(readFile(data(QStringLiteral("pelnotes.txt"))), "kept\n");
    EXPECT_FALSE(folderContents(state.DataDir)
                     .keys()
                     .join(QLatin1Char(' '))
                     .contains(QStringLiteral(".pelmar-")))
        << "no work folders stay in the data directory";
}

TEST_F(DataMaintenanceTest, ADamagedDatabaseIsNeverPraisedAsABackup) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    for (int i = 0; i < 200; ++i)
        addNote(parish, {.subject = QStringLiteral("Note %1").arg(i)});
    // Enough rows are added first so that damageTable has table data to corrupt.
    damageTable(QStringLiteral("pelmar"));
    dm.disconnectDatabase();
    writeFile(archive(), "the previous backup\n");

    try {
        backUpDataDirectory(state.DataDir, archive());
        ADD_FAILURE() << "the backup was written";
    } catch (const ArchiveError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("damaged")))
            << error.message().toStdString();
    }
    EXPECT_EQ(folderContents(dir.path()).keys(),
              (QStringList{QStringLiteral("backup.zip"), QStringLiteral("data")}));
    // The earlier file at the destination survives byte for byte, and no new file appears beside
    // it.
    EXPECT_EQ(readFile(archive()), "the previous backup\n");
}

TEST_F(DataMaintenanceTest, ABackupThatCannotBeWrittenLeavesNothing) {
    const QString missingFolder = dir.filePath(QStringLiteral("absent/backup.zip"));
    // The destination's folder does not exist, so the write fails and nothing is created.
    EXPECT_THROW(backUpDataDirectory(state.DataDir, missingFolder), ArchiveError);
    EXPECT_FALSE(QFile::exists(missingFolder));

    const QString empty = dir.mkdir(QStringLiteral("empty"));
    try {
        // A directory with no database file is refused with "nothing to back up", not archived
        // empty.
        backUpDataDirectory(empty, archive());
        ADD_FAILURE() << "a directory without a database was backed up";
    } catch (const ArchiveError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nothing to back up")));
    }
    EXPECT_FALSE(QFile::exists(archive()));
}

TEST_F(DataMaintenanceTest, ArchivesThatAreNoSoundBackupAreRefusedBeforeAnythingChanges) {
    addNote(addNotebook(QStringLiteral("Parish")), {.subject = QStringLiteral("Banns")});
    backUpDataDirectory(state.DataDir, archive());
    const QByteArray backup = readFile(archive());
    dir.mkdir(QStringLiteral("scratch"));
    writeFile(dir.filePath(QStringLiteral("scratch/pelmar.db")),
              "These are my notes, not a database.\n");
    writeFile(dir.filePath(QStringLiteral("scratch/notes.txt")), "stray\n");

    // A backup whose database says it was written by a later Pelmar.
    const QString newer = dir.mkdir(QStringLiteral("newer"));
    {
        Database db;
        openStoreDatabase(db, state.DataDir);
        // VACUUM INTO writes a copy of the current database into the newer folder, and the copy's
        // schema version is then raised.
        db.run(QStringLiteral("VACUUM INTO ?1"), {databaseFilePath(newer)});
    }
    {
        Database db;
        openStoreDatabase(db, newer);
        // Only the row describing the pelmar table as a whole is changed, and its major version
        // becomes 99.
        db.run(QStringLiteral("UPDATE schema_metadata SET VERSION_MAJOR = 99 WHERE "
                              "TABLE_NAME = 'pelmar' AND COLUMN_NAME = ''"));
    }

    // Writes an archive holding the file `source` of the scratch folder as `name`.
    const auto holding = [&](const char* source, const char* name) {
        // Returns a writer that archives a single scratch file under a chosen entry name, so one
        // file can pose as a database, a log or a lock file.
        return [this, source, name](const QString& path) {
            createArchive(path, {{dir.filePath(QStringLiteral("scratch/") + QLatin1String(source)),
                                  QString::fromLatin1(name)}});
        };
    };
    struct Case {
        const char* what;
        std::function<void(const QString&)> write;
        const char* phrase;
    };
    // The cases cover files that are not zip archives, archives missing the database, entries
    // outside the folder, the lock file or other foreign files, a database that cannot be read,
    // and one from a later schema.
    const Case cases[] = {
        {"not a zip", [](const QString& p) { writeFile(p, "PK? no, plain text\n"); },
         "not a zip archive"},
        {"truncated", [&](const QString& p) { writeFile(p, backup.left(backup.size() / 2)); },
         "not a zip archive"},
        {"no database", holding("notes.txt", "pelmar-errors.log"), "holds no Pelmar database"},
        {"a file outside the folder", holding("notes.txt", "../pelmar.db"), "\"..\""},
        {"a file that is not the program's", holding("notes.txt", "notes.txt"),
         "not a file of a Pelmar backup"},
        {"the lock file", holding("notes.txt", "pelmar.lck"), "not a file of a Pelmar backup"},
        {"a damaged database", holding("pelmar.db", "pelmar.db"), "cannot be read"},
        {"a newer database",
         [&](const QString& p) { createArchive(p, newer, {QStringLiteral("pelmar.db")}); },
         "newer version of Pelmar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = archive(QStringLiteral("hostile.zip"));
        // Each case writes its archive from scratch, so nothing from the previous case remains.
        QFile::remove(path);
        c.write(path);
        expectRestoreRefused(path, QString::fromLatin1(c.phrase));
    }
    // After every refusal the single note added at the start is still there.
    EXPECT_EQ(noteCount(), 1);
}

TEST_F(DataMaintenanceTest, ARestoreFailingMidwayPutsBackWhatItReplaced) {
    addNote(addNotebook(QStringLiteral("Parish")), {.subject = QStringLiteral("Banns")});
    writeFile(data(QStringLiteral("pela.txt")), "archived\n");
    writeFile(data(QStringLiteral("pelb.txt")), "archived\n");
    backUpDataDirectory(state.DataDir, archive());

    dm.dBase.run(QStringLiteral("DELETE FROM pelmar"));
    writeFile(data(QStringLiteral("pela.txt")), "current\n");
    // pela.txt is replaced first; pelb.txt cannot be, since a folder holds its name.
    QFile::remove(data(QStringLiteral("pelb.txt")));
    // A non-empty folder now sits where pelb.txt would be restored.
    QDir(state.DataDir).mkpath(QStringLiteral("pelb.txt/inside"));
    // The refusal must name the file that could not be replaced.
    expectRestoreRefused(archive(), QStringLiteral("pelb.txt"));
    // pela.txt was already replaced when pelb.txt failed, and it must be back to its current
    // content.
    EXPECT_EQ(readFile(data(QStringLiteral("pela.txt"))), "current\n");
    // The database is also back to its emptied state, so it was rolled back as well, not left as
    // in the archive.
    EXPECT_EQ(noteCount(), 0);
}

TEST_F(DataMaintenanceTest, RepairChecksTheMainTablesInOrderAndSkipsMissingOnes) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    addNote(parish, {.subject = QStringLiteral("Marriage banns")});
    // Dropping pelsys checks that a missing table is skipped; emptying the full-text index checks
    // that it is rebuilt.
    dm.dBase.exec(QStringLiteral("DROP TABLE pelsys; DELETE FROM pelmar_fts"));

    std::vector<int> positions;
    const RepairReport report =
        repairTables(dm.dBase, [&](int position) { positions.push_back(position); });
    EXPECT_TRUE(report.sound()) << report.damage.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        report.repaired,
        QStringLiteral("pelmar pelcor pelres peldoc pelper pelcgy peladm peladd pelads pelsrc "
                       "pelcfg")
            .split(QLatin1Char(' ')));
    // Each of the 11 repaired tables reports 20 plus 5 per table already done, so pelcfg, the
    // eleventh, reports 70; a final 80 follows.
    EXPECT_EQ(positions, (std::vector<int>{20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 80}));
    // A match on "banns" finds the note only if the emptied index was rebuilt from the notes.
    EXPECT_EQ(dm.dBase
                  .scalar(QStringLiteral("SELECT count(*) FROM pelmar_fts WHERE pelmar_fts "
                                         "MATCH ?1"),
                          {QStringLiteral("banns")})
                  .toLongLong(),
              1)
        << "the full-text index is rebuilt from the Notes";
}

TEST_F(DataMaintenanceTest, RepairReportsDamageThatRebuildingCannotMend) {
    damageTable(QStringLiteral("pelcor"));

    const RepairReport report = repairTables(dm.dBase);
    EXPECT_FALSE(report.sound());
    EXPECT_TRUE(report.damage.join(QLatin1Char('\n')).contains(QStringLiteral("pelcor")))
        << report.damage.join(QLatin1Char('\n')).toStdString();
    // With pelsys present, 12 tables are repaired, one more than in the test that drops it; damage
    // in pelcor does not stop the others.
    EXPECT_EQ(report.repaired.size(), 12) << "the other tables are still repaired";
}

} // namespace
