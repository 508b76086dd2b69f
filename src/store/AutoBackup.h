#pragma once

#include "DataMaintenance.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Automatic backups: verified archives of the data directory made as the program closes, into
// a folder of their own, of which only the newest few are kept. The settings live in the
// settings file beside the data directory's location, not in the database, so restoring a
// backup never changes them.

enum class AutoBackupWhen {
    Off,
    OnClose, // every time the main window closes
    Daily,   // as the main window closes, unless an automatic backup was made that day
};

struct AutoBackupSettings {
    AutoBackupWhen when = AutoBackupWhen::Off;
    QString folder = defaultAutoBackupFolder();
    int keep = 10;

    static QString defaultAutoBackupFolder();
    bool operator==(const AutoBackupSettings&) const = default;
};

// The settings stored in `settingsFile`; the defaults for a missing file, a missing or
// unreadable value.
AutoBackupSettings readAutoBackupSettings(const QString& settingsFile);
// Stores `settings` in `settingsFile`, keeping everything else in it; why not, for the user,
// when it cannot be written.
std::optional<QString> writeAutoBackupSettings(const QString& settingsFile,
                                               const AutoBackupSettings& settings);

// Whether closing on `today` makes an automatic backup. `lastBackupDay` is the day of the newest
// automatic backup, null when there is none; one dated on another day, even a later one after
// the clock was put back, does not count as today's.
bool autoBackupDue(AutoBackupWhen when, const QDate& lastBackupDay, const QDate& today);

// The name the program gives an automatic backup made at `moment`; names of this form sort in
// the order the backups were made.
QString autoBackupFileName(const QDateTime& moment);
// The day of the newest automatic backup in `folder`; null when it holds none.
QDate lastAutoBackupDay(const QString& folder);
// Deletes all but the `keep` newest automatic backups in `folder`, touching no file of any
// other name. Returns the files that could not be deleted.
QStringList pruneAutoBackups(const QString& folder, int keep);

struct AutoBackupResult {
    QString archive;        // the verified backup made
    QStringList notDeleted; // older backups that should have gone but could not be deleted
};

// Backs up `dataDir` into settings.folder (made when missing) under the name for `moment`,
// then prunes the older ones. Throws ArchiveError when no verified backup could be made; the
// older backups are then left as they are.
AutoBackupResult makeAutoBackup(const QString& dataDir, const AutoBackupSettings& settings,
                                const QDateTime& moment, const ProgressReport& progress = {});
