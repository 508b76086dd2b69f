/*
 * Tests the automatic-backup helpers. autoBackupDue decides from the chosen frequency and the day
 * of the last backup. Settings are read from and written to an ini file, and values that are
 * missing or invalid fall back to defaults. Backup file names sort in time order, and
 * pruneAutoBackups and lastAutoBackupDay act only on names of that exact form.
 */
#include "store/AutoBackup.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(AutoBackupTest, DueFollowsTheChoiceAndTheDayOfTheLastBackup) {
    const QDate today(2026, 3, 14);
    struct Case {
        AutoBackupWhen when;
        QDate last;
        bool due;
    };
    // Off is never due and OnClose always is. Daily is due unless the last backup was today, so a
    // last day later than today also counts as due.
    const Case cases[] = {
        {AutoBackupWhen::Off, {}, false},
        {AutoBackupWhen::Off, today.addDays(-3), false},
        {AutoBackupWhen::OnClose, {}, true},
        {AutoBackupWhen::OnClose, today, true},
        {AutoBackupWhen::Daily, {}, true},
        {AutoBackupWhen::Daily, today, false},
        {AutoBackupWhen::Daily, today.addDays(-1), true},
        {AutoBackupWhen::Daily, today.addDays(1), true}, // the clock was put back
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoBackupDue(c.when, c.last, today), c.due)
            << int(c.when) << " last " << c.last.toString(Qt::ISODate).toStdString();
    }
}

TEST(AutoBackupTest, SettingsRoundTripBesideTheDataDirectoryAndFallBackToDefaults) {
    TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("pelmar.ini"));
    // No ini file exists yet, so every field takes its default.
    const AutoBackupSettings defaults = readAutoBackupSettings(ini);
    EXPECT_EQ(defaults.when, AutoBackupWhen::Off);
    EXPECT_EQ(defaults.keep, 10);
    EXPECT_TRUE(defaults.folder.endsWith(QStringLiteral("Pelmar Backups")));

    writeFile(ini, "[Path]\nDataDir=/data\n");
    // A result that tests false means the write succeeded.
    ASSERT_FALSE(
        writeAutoBackupSettings(ini, {AutoBackupWhen::Daily, QStringLiteral("/backups"), 3}));
    // The existing section and its keys are kept as they were, and the new section is appended
    // after them.
    EXPECT_EQ(readFile(ini),
              "[Path]\nDataDir=/data\n[AutoBackup]\nWhen=daily\nFolder=/backups\nKeep=3\n");
    const AutoBackupSettings read = readAutoBackupSettings(ini);
    EXPECT_EQ(read.when, AutoBackupWhen::Daily);
    EXPECT_EQ(read.folder, QStringLiteral("/backups"));
    EXPECT_EQ(read.keep, 3);

    // Each bad value falls back on its own: an unknown When, an empty Folder and a Keep of 0.
    writeFile(ini, "[AutoBackup]\nWhen=weekly\nFolder=\nKeep=0\n");
    const AutoBackupSettings garbled = readAutoBackupSettings(ini);
    EXPECT_EQ(garbled.when, AutoBackupWhen::Off);
    EXPECT_EQ(garbled.folder, defaults.folder);
    EXPECT_EQ(garbled.keep, 10);
}

TEST(AutoBackupTest, PruningKeepsTheNewestOwnBackupsAndNoOtherFile) {
    TempDir dir;
    // Listed oldest first; their names sort in the same order.
    const QStringList own = {
        QStringLiteral("pelmar-backup-2025-12-31-235959.zip"),
        QStringLiteral("pelmar-backup-2026-01-02-080000.zip"),
        QStringLiteral("pelmar-backup-2026-01-02-173000.zip"),
        QStringLiteral("pelmar-backup-2026-01-10-090000.zip"),
    };
    // Near misses of the backup name: an extra suffix, a missing time, or a leading prefix.
    const QStringList others = {
        QStringLiteral("pelmar-backup-2020-01-01-000000.zip.bak"),
        QStringLiteral("pelmar-backup-2020-01-01.zip"),
        QStringLiteral("my-pelmar-backup-2020-01-01-000000.zip"),
        QStringLiteral("notes.txt"),
    };
    for (const QString& name : own + others)
        writeFile(dir.filePath(name), "x");
    // A folder of the backups' form is not a backup either.
    dir.mkdir(QStringLiteral("pelmar-backup-2019-01-01-000000.zip"));

    EXPECT_EQ(lastAutoBackupDay(dir.path()), QDate(2026, 1, 10));
    // Keeping 2 of the 4 own backups deletes the two oldest and leaves the other files and the
    // folder alone.
    EXPECT_TRUE(pruneAutoBackups(dir.path(), 2).isEmpty());
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList expected = others + own.mid(2);
    expected << QStringLiteral("pelmar-backup-2019-01-01-000000.zip");
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);

    // With only 2 own backups left, a limit of 10 removes nothing.
    EXPECT_TRUE(pruneAutoBackups(dir.path(), 10).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
              expected.size());
    EXPECT_FALSE(lastAutoBackupDay(dir.filePath(QStringLiteral("missing"))).isValid());
}

TEST(AutoBackupTest, FileNamesSortInTheOrderTheBackupsWereMade) {
    const QDateTime morning(QDate(2026, 1, 2), QTime(9, 5, 7));
    // Every field is zero-padded from year down to seconds, so string order equals time order.
    EXPECT_EQ(autoBackupFileName(morning), QStringLiteral("pelmar-backup-2026-01-02-090507.zip"));
    EXPECT_LT(autoBackupFileName(morning), autoBackupFileName(morning.addSecs(3 * 3600)));
    EXPECT_LT(autoBackupFileName(morning), autoBackupFileName(morning.addDays(30)));
}

} // namespace
