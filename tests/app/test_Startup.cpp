#include "app/CommandLine.h"
#include "app/Startup.h"
#include "shell/fMain.h"
#include "store/AppState.h"
#include "store/DataLock.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The start settles and locks the data directory before any window exists, so a refusal
// leaves no half-made window behind and ends the program with its own exit code.
class StartupTest : public ::testing::Test {
protected:
    std::optional<int> open(const QString& dataDir = {}) {
        CommandLine commandLine;
        commandLine.dataDir = dataDir;
        return openDataDirectory(commandLine, state, lock);
    }

    TempDir program;
    AppState state = initialAppState(program.path());
    DataLock lock;
    ScriptedInteraction ui;
};

TEST_F(StartupTest, TheGivenDirectoryIsMadeAndLocked) {
    const QString given = program.filePath(QStringLiteral("given"));
    EXPECT_EQ(open(given), std::nullopt);
    EXPECT_EQ(state.DataDir, given);
    EXPECT_TRUE(lock.isHeld());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(StartupTest, DecliningToChooseADirectoryEndsTheProgramQuietly) {
    EXPECT_EQ(open(), 0); // the question and the folder picker go unanswered
    EXPECT_TRUE(state.DataDirChoiceCancelled);
    EXPECT_EQ(ui.messages().back().caption, QStringLiteral("Action Cancelled"));
    EXPECT_FALSE(lock.isHeld());
}

TEST_F(StartupTest, RefusalsEndWithExitCodeOneAndSayWhy) {
    const QString shared = program.mkdir(QStringLiteral("shared"));
    DataLock otherPelmar;
    ASSERT_FALSE(otherPelmar.acquire(shared).has_value());
    const QString aFile = program.filePath(QStringLiteral("file"));
    QFile(aFile).open(QIODevice::WriteOnly);
    struct Case {
        QString dir;
        const char* caption;
    };
    const Case cases[] = {
        {shared, "Pelmar is already running"},
        {aFile + QStringLiteral("/data"), "Data Directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(open(c.dir), 1);
        EXPECT_EQ(ui.messages().back().caption, QString::fromLatin1(c.caption));
        EXPECT_FALSE(lock.isHeld());
    }
}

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
