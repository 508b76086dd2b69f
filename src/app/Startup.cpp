#include "Startup.h"

#include "CommandLine.h"
#include "shell/QtInteraction.h"
#include "shell/fMain.h"
#include "shell/fTitle.h"
#include "store/AppState.h"
#include "store/DataDirectory.h"
#include "store/MessageBoxes.h"
#include "store/datamod.h"

#include <QApplication>

int runDesktop(const CommandLine& commandLine, AppState& state) {
    QtInteraction interaction;
    Interaction::install(&interaction);
    // The application keeps no display name: the window system would show it after every
    // window's caption, and the captions are the program's own.
    QApplication::setWindowIcon(QIcon(programPicture(64)));

    auto* splash = new TfmTitle(state);
    splash->show();
    QApplication::processEvents();

    if (!commandLine.dataDir.isEmpty()) {
        if (const auto error = useDataDirectory(state, commandLine.dataDir)) {
            splash->close();
            ShowNotice(3, QStringLiteral("Data Directory"), *error);
            Interaction::install(nullptr);
            return 1;
        }
    }
    Tdm dm(state);
    TfmMain mainWindow(state, dm);
    splash->close();
    int exitCode = 0;
    if (!state.DataDirChoiceCancelled) {
        mainWindow.show();
        exitCode = QApplication::exec();
    }
    Interaction::install(nullptr);
    return exitCode;
}
