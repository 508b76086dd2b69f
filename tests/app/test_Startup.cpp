#include "app/CommandLine.h"
#include "app/Startup.h"
#include "shell/fMain.h"
#include "store/AppState.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The windowed program, started as the command line starts it, on a data directory of its own.
TEST(Startup, TheMainWindowsCaptionIsTheProductNameAndVersionAlone) {
    TempDir dir;
    CommandLine commandLine;
    commandLine.dataDir = dir.path();
    AppState state = initialAppState(QCoreApplication::applicationDirPath());
    QString caption;
    QString displayName;
    // Waits for the main window, notes what it shows and closes it, which ends the program;
    // a program that never shows one is ended after a while.
    QTimer poll;
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* main = qobject_cast<TfmMain*>(window);
            if (main && main->isVisible()) {
                caption = main->windowTitle();
                displayName = QGuiApplication::applicationDisplayName();
                poll.stop();
                main->close();
                return;
            }
        }
        if (++polls == 3000)
            QCoreApplication::exit(1);
    });
    poll.start(10);
    EXPECT_EQ(runDesktop(commandLine, state), 0);
    EXPECT_EQ(caption, state.ProductName + QLatin1Char(' ') + state.FileVersion);
    // Qt appends an application display name to every caption the window system shows; with
    // none set the application's name stands in for it and nothing is appended.
    EXPECT_EQ(displayName, QCoreApplication::applicationName());
}

} // namespace
