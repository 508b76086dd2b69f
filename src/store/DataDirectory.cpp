/*
 * Places the settings file and the default data directory, reads and writes the remembered
 * data-directory path in the settings file's "Path" section, and tests whether a folder can serve
 * as the data directory. placeSettings sets state.SettingsFile, which the reading and writing
 * functions use, so it must run before them. Problems come back as text for the user, with native
 * separators, instead of being thrown; std::nullopt means success.
 */
#include "DataDirectory.h"

#include "AppState.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString settingsSection = QStringLiteral("Path");
const QString settingsKey = QStringLiteral("DataDir");

} // namespace

StoredDataDirectory readStoredDataDirectory(const AppState& state) {
    IniFile ini;
    if (!ini.load(state.SettingsFile)) {
        return {QString(),
                QStringLiteral("The settings file\r\n%1\r\ncannot be read (%2).\r\n\r\nPelmar "
                               "will ask for the data directory. Remove or repair that file so "
                               "that the choice can be remembered.")
                    .arg(QDir::toNativeSeparators(state.SettingsFile), ini.errorString())};
    }
    // A missing settings file loads without error but does not exist. The current state.DataDir is
    // then returned unchanged.
    return {ini.exists() ? ini.value(settingsSection, settingsKey) : state.DataDir, QString()};
}

std::optional<QString> writeStoredDataDirectory(const AppState& state, const QString& dir) {
    IniFile ini;
    ini.load(state.SettingsFile); // an unreadable file is rewritten whole
    ini.setValue(settingsSection, settingsKey, dir);
    if (ini.save(state.SettingsFile))
        return std::nullopt;
    return QStringLiteral("The settings file\r\n%1\r\ncannot be written (%2).\r\n\r\nThe "
                          "data directory is not remembered. Make the folder of the settings "
                          "file writable, then start Pelmar again.")
        .arg(QDir::toNativeSeparators(state.SettingsFile), ini.errorString());
}

std::optional<QString> dataDirectoryProblem(const QString& dir) {
    const QFileInfo info(dir);
    // An empty text, not std::nullopt, tells the caller that the path is empty or missing and
    // there is nothing to explain.
    if (dir.isEmpty() || !info.exists())
        return QString();
    const QString shown = QDir::toNativeSeparators(dir);
    if (!info.isDir()) {
        return QStringLiteral("The data directory\r\n%1\r\nis a file, not a folder.\r\n\r\n"
                              "Choose the default location or another folder next.")
            .arg(shown);
    }
    if (!isWritableDirectory(dir)) {
        return QStringLiteral("The data directory\r\n%1\r\ncannot be written to.\r\n\r\n"
                              "Choose another folder next, or give your user account write "
                              "access to this one and start Pelmar again.")
            .arg(shown);
    }
    return std::nullopt;
}

std::optional<QString> createDefaultDataDirectory(const QString& dir) {
    // A folder that already exists succeeds without mkpath. An existing file at that path fails
    // both tests.
    if (QFileInfo(dir).isDir() || QDir().mkpath(dir))
        return std::nullopt;
    return QStringLiteral("The default data directory\r\n%1\r\ncannot be created.\r\n\r\n"
                          "Choose a different location next.")
        .arg(QDir::toNativeSeparators(dir));
}

void placeSettings(AppState& state) {
    // Both the settings and the default data sit beside the program only when its folder can be
    // written to. Otherwise they go to the user's standard configuration and data locations.
    const bool besideProgram = isWritableDirectory(state.ProgramDir);
    const QString configDir =
        besideProgram ? state.ProgramDir
                      : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString dataDir = besideProgram
                                ? state.ProgramDir
                                : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    state.SettingsFile = QDir(configDir).filePath(QStringLiteral("pelmar.ini"));
    state.DefaultDataDir = QDir(dataDir).filePath(QStringLiteral("PelmarData"));
    // Only the configuration folder is made here, so that the settings file can be saved. The
    // default data directory is left to createDefaultDataDirectory.
    if (!besideProgram)
        QDir().mkpath(configDir);
}

std::optional<QString> useDataDirectory(AppState& state, const QString& dir) {
    // A relative dir is resolved against the current working directory. cleanPath removes "." and
    // ".." parts and doubled separators.
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("The data directory %1 is a file, not a folder.").arg(path);
    if (!info.exists() && !QDir().mkpath(path))
        return QStringLiteral("The data directory %1 cannot be created.").arg(path);
    if (!isWritableDirectory(path))
        return QStringLiteral("The data directory %1 cannot be written to.").arg(path);
    // State changes only after every check has passed, so a refused dir leaves the state as it
    // was.
    state.DataDir = path;
    state.DataDirChoiceCancelled = false;
    state.DataDirFixed = true;
    return std::nullopt;
}

bool isWritableDirectory(const QString& dir) {
    if (!QFileInfo(dir).isDir())
        return false;
    // A real file is created to test access, which also catches read-only mounts and access rules
    // that permission bits do not show. The XXXXXX becomes a unique suffix, and the probe file is
    // removed when the probe goes out of scope.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".pelmar-write-test-XXXXXX")));
    return probe.open();
}
