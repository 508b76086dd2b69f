#include "shell/fMain.h"
#include "store/AppState.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class MainWindowTest : public ::testing::Test {
protected:
    TempDir program;
    AppState state = initialAppState(program.path());
};

TEST_F(MainWindowTest, CreationResolvesTheDataDirectoryAndSetsTheCaption) {
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    TfmMain window(state);
    EXPECT_EQ(window.windowTitle(), state.ProductName + QLatin1Char(' ') + state.FileVersion);
    EXPECT_EQ(state.DataDir, state.DefaultDataDir);
    EXPECT_FALSE(state.DataDirChoiceCancelled);
}

TEST_F(MainWindowTest, DecliningAtCreationLeavesTheWindowUnshown) {
    ScriptedInteraction ui;
    TfmMain window(state); // the question and the picker go unanswered
    EXPECT_TRUE(state.DataDirChoiceCancelled);
    EXPECT_EQ(ui.messages().back().caption, QStringLiteral("Action Cancelled"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ResetDataPathStoresTheNewChoiceButKeepsNothingElse) {
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    TfmMain window(state);
    TempDir next;
    ui.answer(MessageButton::No);
    ui.answer(next.path());
    window.ResetPAth->trigger();
    EXPECT_EQ(window.ResetPAth->text(), QStringLiteral("Reset Data Path"));
    EXPECT_EQ(readAll(state.SettingsFile), "[Path]\nDataDir=" + next.path().toUtf8() + "\n");
}

TEST_F(MainWindowTest, ResetDataPathDeclinedLeavesAnEmptyStoredPath) {
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    TfmMain window(state);
    window.ResetDataDirectory(); // question and picker unanswered
    EXPECT_TRUE(state.DataDirChoiceCancelled);
    EXPECT_EQ(readAll(state.SettingsFile), "[Path]\nDataDir=\n");
}

TEST_F(MainWindowTest, DataDirectoryFromTheCommandLineIsNeitherAskedNorReset) {
    state.DataDir = program.mkdir(QStringLiteral("given"));
    state.DataDirFixed = true;
    ScriptedInteraction ui;
    TfmMain window(state);
    EXPECT_TRUE(ui.requests().empty());
    window.ResetDataDirectory();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages().front().text.contains(state.DataDir));
    EXPECT_FALSE(QFile::exists(state.SettingsFile));
}

} // namespace
