/*
 * Starts the desktop program: it installs the Qt interaction for the run, shows the splash window
 * while the data directory is chosen and locked, then opens the main window and runs the event
 * loop. openDataDirectory returns an exit code when startup must stop, or nothing to go on, and
 * runDesktop holds the lock it took until the event loop ends.
 */
#include "Startup.h"

#include "CommandLine.h"
#include "shell/DataDirectoryChoice.h"
#include "shell/QtInteraction.h"
#include "shell/fMain.h"
#include "shell/fTitle.h"
#include "store/AppState.h"
#include "store/DataDirectory.h"
#include "store/DataLock.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/ErrorReport.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>

std::optional<int> openDataDirectory(const CommandLine& commandLine, AppState& state,
                                     DataLock& lock) {
    if (!commandLine.dataDir.isEmpty()) {
        if (const auto error = useDataDirectory(state, commandLine.dataDir)) {
            ShowNotice(NoticeKind::Error, QStringLiteral("Data Directory"), *error);
            return 1;
        }
    } else {
        ResolveDataDirectory(state);
        // A cancelled choice ends the program with exit code 0, not as a failure.
        if (state.DataDirChoiceCancelled)
            return 0;
    }
    if (const auto refused = lock.acquire(state.DataDir)) {
        ShowNotice(NoticeKind::Error, refused->caption(), refused->message);
        return 1;
    }
    return std::nullopt;
}

int runDesktop(const CommandLine& commandLine, AppState& state) {
    QtInteraction interaction;
    Interaction::install(&interaction);
    // Uninstalls the interaction on every return, so nothing points at the local object after it
    // is destroyed.
    const auto uninstall = qScopeGuard([] { Interaction::install(nullptr); });
    // The application keeps no display name: the window system would show it after every
    // window's caption, and the captions are the program's own.
    QApplication::setWindowIcon(QIcon(programPicture(64)));
    useProgramIconTheme();

    auto* splash = new TfmTitle(state);
    splash->show();
    // Lets the splash paint before the directory choice or lock can block.
    QApplication::processEvents();
    DataLock lock;
    const std::optional<int> refused = openDataDirectory(commandLine, state, lock);
    splash->close();
    if (refused)
        return *refused;
    // The log lives in the chosen data directory, so it is set only once the lock is held.
    setErrorLogFile(QDir(state.DataDir).filePath(QStringLiteral("pelmar-errors.log")));

    Tdm dm(state);
    TfmMain mainWindow(state, dm);
    mainWindow.show();
    return QApplication::exec();
}
