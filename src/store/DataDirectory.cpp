#include "DataDirectory.h"

#include "AppState.h"
#include "IniFile.h"
#include "Interaction.h"
#include "MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString settingsSection = QStringLiteral("Path");
const QString settingsKey = QStringLiteral("DataDir");
const QString dataDirCaption = QStringLiteral("Data Directory");
const QString settingsCaption = QStringLiteral("Settings File");

QString storedDataDirectory(const AppState& state) {
    IniFile ini;
    if (!ini.load(state.SettingsFile)) {
        ShowNotice(
            3, settingsCaption,
            QStringLiteral("The settings file\r\n%1\r\ncannot be read (%2).\r\n\r\nPelmar will "
                           "ask for the data directory. Remove or repair that file so "
                           "that the choice can be remembered.")
                .arg(QDir::toNativeSeparators(state.SettingsFile), ini.errorString()));
        return {};
    }
    return ini.exists() ? ini.value(settingsSection, settingsKey) : state.DataDir;
}

bool storeDataDirectory(const AppState& state, const QString& dir) {
    IniFile ini;
    ini.load(state.SettingsFile); // an unreadable file is rewritten whole
    ini.setValue(settingsSection, settingsKey, dir);
    if (ini.save(state.SettingsFile))
        return true;
    ShowNotice(3, settingsCaption,
               QStringLiteral("The settings file\r\n%1\r\ncannot be written (%2).\r\n\r\nThe "
                              "data directory is not remembered. Make the folder of the settings "
                              "file writable, then start Pelmar again.")
                   .arg(QDir::toNativeSeparators(state.SettingsFile), ini.errorString()));
    return false;
}

// A directory the program can keep its tables in; tells the user why not otherwise.
bool isUsableDataDirectory(const QString& dir) {
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.exists())
        return false;
    const QString shown = QDir::toNativeSeparators(dir);
    if (!info.isDir()) {
        ShowNotice(2, dataDirCaption,
                   QStringLiteral("The data directory\r\n%1\r\nis a file, not a folder.\r\n\r\n"
                                  "Choose the default location or another folder next.")
                       .arg(shown));
        return false;
    }
    if (!isWritableDirectory(dir)) {
        ShowNotice(2, dataDirCaption,
                   QStringLiteral("The data directory\r\n%1\r\ncannot be written to.\r\n\r\n"
                                  "Choose another folder next, or give your user account write "
                                  "access to this one and start Pelmar again.")
                       .arg(shown));
        return false;
    }
    return true;
}

bool createDefaultDataDirectory(const QString& dir) {
    if (QFileInfo(dir).isDir() || QDir().mkpath(dir))
        return true;
    ShowNotice(3, dataDirCaption,
               QStringLiteral("The default data directory\r\n%1\r\ncannot be created.\r\n\r\n"
                              "Choose a different location next.")
                   .arg(QDir::toNativeSeparators(dir)));
    return false;
}

bool wantsDefaultLocation() {
    const MessageRequest question{
        MessageIcon::Question,
        QStringLiteral("Confirm"),
        QStringLiteral("The Pelmar data directory needs to be created \r\nor has been deleted, "
                       "renamed or moved.\r\n\r\nSelect YES to use the default location, \r\nor "
                       "NO to select a different location."),
        MessageButton::Yes | MessageButton::No,
        MessageButton::Yes,
        true};
    return Interaction::current().showMessage(question) == MessageButton::Yes;
}

// Asks until the user gives a usable directory or declines (empty result).
QString askForDataDirectory(const AppState& state) {
    for (;;) {
        const bool useDefault = wantsDefaultLocation();
        const QString dir =
            useDefault ? state.DefaultDataDir
                       : BrowseForFolder(QStringLiteral("Please select the folder for storing "
                                                        "the data files then click OK to "
                                                        "continue . . ."));
        if (dir.isEmpty())
            return {};
        if (useDefault && !createDefaultDataDirectory(dir))
            continue;
        if (isUsableDataDirectory(dir))
            return dir;
    }
}

} // namespace

void placeSettings(AppState& state) {
    const bool besideProgram = isWritableDirectory(state.ProgramDir);
    const QString configDir =
        besideProgram ? state.ProgramDir
                      : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString dataDir = besideProgram
                                ? state.ProgramDir
                                : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    state.SettingsFile = QDir(configDir).filePath(QStringLiteral("pelmar.ini"));
    state.DefaultDataDir = QDir(dataDir).filePath(QStringLiteral("PelmarData"));
    if (!besideProgram)
        QDir().mkpath(configDir);
}

void ResolveDataDirectory(AppState& state) {
    QString dir = storedDataDirectory(state);
    if (!isUsableDataDirectory(dir))
        dir = askForDataDirectory(state);
    state.DataDir = dir;
    state.DataDirChoiceCancelled = dir.isEmpty();
    if (state.DataDirChoiceCancelled) {
        ShowNotice(1, QStringLiteral("Action Cancelled"),
                   QStringLiteral("You have opted to cancel from selecting a folder \r\ninto "
                                  "which store the Pelmar files. \r\n\r\nThe application will "
                                  "now terminate."));
        return;
    }
    storeDataDirectory(state, dir);
}

bool forgetDataDirectory(const AppState& state) {
    return storeDataDirectory(state, QString());
}

QString BrowseForFolder(const QString& title, const QString& initialFolder) {
    const QString chosen = Interaction::current().chooseFolder(title, initialFolder);
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}

std::optional<QString> useDataDirectory(AppState& state, const QString& dir) {
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("The data directory %1 is a file, not a folder.").arg(path);
    if (!info.exists() && !QDir().mkpath(path))
        return QStringLiteral("The data directory %1 cannot be created.").arg(path);
    if (!isWritableDirectory(path))
        return QStringLiteral("The data directory %1 cannot be written to.").arg(path);
    state.DataDir = path;
    state.DataDirChoiceCancelled = false;
    state.DataDirFixed = true;
    return std::nullopt;
}

bool isWritableDirectory(const QString& dir) {
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".pelmar-write-test-XXXXXX")));
    return probe.open();
}
