/*
 * Reads and writes the automatic-backup settings in the settings file's "AutoBackup" section,
 * decides when a backup is due, and names, finds, dates and prunes backups by one timestamped file
 * name. makeAutoBackup joins these steps: it creates the folder, writes a verified archive named
 * for the moment, then prunes down to settings.keep. Only files whose names match ownName() are
 * ever listed or deleted. Their fixed-width timestamps make a descending string sort give the
 * newest first, and the newest name's date gives the day of the last backup.
 */
#include "AutoBackup.h"

#include "Archive.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString section = QStringLiteral("AutoBackup");
const QString whenKey = QStringLiteral("When");
const QString folderKey = QStringLiteral("Folder");
const QString keepKey = QStringLiteral("Keep");

// The words stored for each choice, in the enumeration's order.
const QStringList whenWords = {QStringLiteral("off"), QStringLiteral("onclose"),
                               QStringLiteral("daily")};

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
// Every date and time field is zero-padded to a fixed width, from the year down to the second.
// Comparing two names character by character therefore compares their moments.
const QString fileNameFormat = QStringLiteral("'pelmar-backup-'yyyy-MM-dd-HHmmss'.zip'");

const QRegularExpression& ownName() {
    // Built once and shared. It matches exactly the names fileNameFormat produces and captures the
    // date part for lastAutoBackupDay.
    static const QRegularExpression pattern(
        QStringLiteral("^pelmar-backup-(\\d{4}-\\d{2}-\\d{2})-\\d{6}\\.zip$"));
    return pattern;
}

// The automatic backups in `folder`, newest first.
QStringList ownBackups(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeIf([](const QString& name) { return !ownName().match(name).hasMatch(); });
    // The order is descending, which puts the newest first because of the fixed-width timestamp.
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

} // namespace

QString AutoBackupSettings::defaultAutoBackupFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Pelmar Backups"));
}

AutoBackupSettings readAutoBackupSettings(const QString& settingsFile) {
    AutoBackupSettings settings;
    IniFile ini;
    if (!ini.load(settingsFile))
        return settings;
    // The word is trimmed and lowercased first, so " Daily " is accepted. An unknown word gives -1
    // and leaves the default Off. The index becomes the enumerator because whenWords follows the
    // enumeration's order.
    const int when = whenWords.indexOf(ini.value(section, whenKey).trimmed().toLower());
    if (when >= 0)
        settings.when = static_cast<AutoBackupWhen>(when);
    const QString folder = ini.value(section, folderKey).trimmed();
    if (!folder.isEmpty())
        settings.folder = folder;
    bool number = false;
    // A missing or non-numeric value, zero, or a negative number leaves the default of 10.
    const int keep = ini.value(section, keepKey).toInt(&number);
    if (number && keep > 0)
        settings.keep = keep;
    return settings;
}

std::optional<QString> writeAutoBackupSettings(const QString& settingsFile,
                                               const AutoBackupSettings& settings) {
    IniFile ini;
    ini.load(settingsFile); // an unreadable file is rewritten whole
    // at() relies on settings.when being one of the three enumerators.
    ini.setValue(section, whenKey, whenWords.at(static_cast<int>(settings.when)));
    ini.setValue(section, folderKey, settings.folder);
    ini.setValue(section, keepKey, QString::number(settings.keep));
    if (ini.save(settingsFile))
        return std::nullopt;
    return QStringLiteral("The settings file\r\n%1\r\ncannot be written (%2).\r\n\r\nThe "
                          "automatic backup settings are not saved. Make the folder of the "
                          "settings file writable, then set them again.")
        .arg(QDir::toNativeSeparators(settingsFile), ini.errorString());
}

bool autoBackupDue(AutoBackupWhen when, const QDate& lastBackupDay, const QDate& today) {
    switch (when) {
    case AutoBackupWhen::Off:
        return false;
    case AutoBackupWhen::OnClose:
        return true;
    case AutoBackupWhen::Daily:
        // A null lastBackupDay never equals a valid today. Daily is therefore due when the folder
        // holds no backup, or when the newest name's date cannot be parsed.
        return lastBackupDay != today;
    }
    return false;
}

QString autoBackupFileName(const QDateTime& moment) {
    return moment.toString(fileNameFormat);
}

QDate lastAutoBackupDay(const QString& folder) {
    const QStringList backups = ownBackups(folder);
    if (backups.isEmpty())
        return {};
    // captured(1) is the date part of the newest name. A name that passes the pattern but is no
    // real date, such as month 13, gives a null QDate.
    return QDate::fromString(ownName().match(backups.first()).captured(1), dateFormat);
}

QStringList pruneAutoBackups(const QString& folder, int keep) {
    const QDir dir(folder);
    QStringList notDeleted;
    // mid(keep) skips the keep newest names. With keep 10 and 12 backups, only the two oldest are
    // removed. With fewer than keep backups, nothing is removed.
    for (const QString& name : ownBackups(folder).mid(keep)) {
        // A failed removal is collected rather than thrown, so the remaining old backups are still
        // tried.
        if (!QFile::remove(dir.filePath(name)))
            notDeleted << QDir::toNativeSeparators(dir.filePath(name));
    }
    return notDeleted;
}

AutoBackupResult makeAutoBackup(const QString& dataDir, const AutoBackupSettings& settings,
                                const QDateTime& moment, const ProgressReport& progress) {
    if (!QDir().mkpath(settings.folder)) {
        throw ArchiveError(QStringLiteral("The backup folder %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(settings.folder)));
    }
    AutoBackupResult result;
    result.archive = QDir(settings.folder).filePath(autoBackupFileName(moment));
    // A failure throws before pruning, which leaves the older backups untouched. Two backups in
    // the same second get one name, and the later one replaces the earlier.
    backUpDataDirectory(dataDir, result.archive, progress);
    // Pruning runs after the new archive is in place, so the new archive counts as one of the keep
    // newest.
    result.notDeleted = pruneAutoBackups(settings.folder, settings.keep);
    return result;
}
