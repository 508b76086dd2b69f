/*
 * Settles the folder that holds the program's data. ResolveDataDirectory checks the stored
 * directory; when it is unusable, it keeps offering the default location or a chosen folder until
 * one passes the check or the user declines. It then records the choice in AppState and the
 * settings file. forgetDataDirectory stores an empty directory through the same writer, and
 * BrowseForFolder wraps the current Interaction's folder picker.
 */
#include "DataDirectoryChoice.h"

#include "store/AppState.h"
#include "store/DataDirectory.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"

#include <QDir>

namespace {

const QString dataDirCaption = QStringLiteral("Data Directory");
const QString settingsCaption = QStringLiteral("Settings File");

// A directory the program can keep its tables in; tells the user why not otherwise.
bool isUsableDataDirectory(const QString& dir) {
    // No value means usable. A problem that is present but empty rejects the directory without any
    // warning being shown.
    const std::optional<QString> problem = dataDirectoryProblem(dir);
    if (problem && !problem->isEmpty())
        ShowNotice(NoticeKind::Warning, dataDirCaption, *problem);
    return !problem;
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
    // Any answer but Yes leads to the folder picker.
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
        // An empty default location or a cancelled picker ends the loop with an empty result,
        // which the caller treats as declining.
        if (dir.isEmpty())
            return {};
        if (useDefault) {
            // The default folder is created before it is checked. When creation fails, the error
            // is shown and the question is asked again.
            if (const auto problem = createDefaultDataDirectory(dir)) {
                ShowNotice(NoticeKind::Error, dataDirCaption, *problem);
                continue;
            }
        }
        // A picked folder is only checked, never created, and an unusable one leads back to the
        // question.
        if (isUsableDataDirectory(dir))
            return dir;
    }
}

bool storeDataDirectory(const AppState& state, const QString& dir) {
    if (const auto problem = writeStoredDataDirectory(state, dir)) {
        ShowNotice(NoticeKind::Error, settingsCaption, *problem);
        return false;
    }
    return true;
}

} // namespace

void ResolveDataDirectory(AppState& state) {
    const StoredDataDirectory stored = readStoredDataDirectory(state);
    if (!stored.problem.isEmpty())
        ShowNotice(NoticeKind::Error, settingsCaption, stored.problem);
    QString dir = stored.dir;
    // A stored but unusable directory shows its warning before the user is asked.
    if (!isUsableDataDirectory(dir))
        dir = askForDataDirectory(state);
    state.DataDir = dir;
    // Cancelled means exactly an empty directory, and in that case nothing is written to the
    // settings file.
    state.DataDirChoiceCancelled = dir.isEmpty();
    if (state.DataDirChoiceCancelled) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Action Cancelled"),
                   QStringLiteral("You have opted to cancel from selecting a folder \r\ninto "
                                  "which store the Pelmar files. \r\n\r\nThe application will "
                                  "now terminate."));
        return;
    }
    // The result is not looked at here: a failed write has already been shown, and DataDir stays
    // set for this run.
    storeDataDirectory(state, dir);
}

bool forgetDataDirectory(const AppState& state) {
    return storeDataDirectory(state, QString());
}

QString BrowseForFolder(const QString& title, const QString& initialFolder) {
    const QString chosen = Interaction::current().chooseFolder(title, initialFolder);
    // Only a non-empty choice is cleaned, so that for example "C:/Data/./notes/" becomes
    // "C:/Data/notes".
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}
