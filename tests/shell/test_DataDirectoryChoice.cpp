/*
 * Tests where the settings file and default data directory are placed, and how
 * ResolveDataDirectory settles the data directory. ResolveDataDirectory may ask a yes/no question,
 * open a folder picker, warn, and ask again. Each test queues answers in order on a
 * ScriptedInteraction, runs the code, and checks the recorded requests, the AppState fields, and
 * the exact bytes of the settings file. forgetDataDirectory and useDataDirectory are tested too:
 * the first clears the stored choice, the second takes a directory given on the command line.
 */
#include "shell/DataDirectoryChoice.h"
#include "store/AppState.h"
#include "store/DataDirectory.h"
#include "support/FileContents.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Compared exactly, \r\n breaks and trailing spaces included.
const QString question = QStringLiteral(
    "The Pelmar data directory needs to be created \r\nor has been deleted, renamed or moved."
    "\r\n\r\nSelect YES to use the default location, \r\nor NO to select a different location.");
const QString folderTitle = QStringLiteral(
    "Please select the folder for storing the data files then click OK to continue . . .");

// The exact bytes the resolver writes: a [Path] section with \n line endings. Tests that compare
// whole files rely on this form.
QByteArray settingsWith(const QString& dir) {
    return "[Path]\nDataDir=" + dir.toUtf8() + "\n";
}

class DataDirectoryTest : public ::testing::Test {
protected:
    // program is declared before state, so it is built first; state's initialiser needs
    // program.path().
    TempDir program;
    AppState state = initialAppState(program.path());
    QString ini() const { return state.SettingsFile; }
    QString defaultDir() const { return program.filePath(QStringLiteral("PelmarData")); }
};

TEST_F(DataDirectoryTest, SettingsAndDefaultLiveBesideAWritableProgram) {
    // ProgramDir keeps a trailing slash; the settings file and the default directory sit directly
    // inside the program folder.
    EXPECT_EQ(state.ProgramDir, program.path() + QLatin1Char('/'));
    EXPECT_EQ(ini(), program.filePath(QStringLiteral("pelmar.ini")));
    EXPECT_EQ(state.DefaultDataDir, defaultDir());
}

TEST(DataDirectoryPlacement, ReadOnlyProgramFolderFallsBackToUserFolders) {
    // /proc stands for a program folder that cannot be written; the test is skipped where it can.
    if (isWritableDirectory(QStringLiteral("/proc")))
        GTEST_SKIP() << "/proc is writable here";
    const AppState state = initialAppState(QStringLiteral("/proc"));
    EXPECT_EQ(state.SettingsFile,
              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                  QStringLiteral("/pelmar.ini"));
    EXPECT_EQ(state.DefaultDataDir,
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                  QStringLiteral("/PelmarData"));
}

// With no settings file, the question is asked once; Yes creates the default directory and stores
// its path.
TEST_F(DataDirectoryTest, FirstStartYesCreatesTheDefaultAndStoresIt) {
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    ResolveDataDirectory(state);
    ASSERT_EQ(ui.messages().size(), 1u);
    const MessageRequest asked = ui.messages().front();
    EXPECT_EQ(asked.text, question);
    EXPECT_EQ(asked.icon, MessageIcon::Question);
    EXPECT_EQ(asked.buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_TRUE(QFileInfo(defaultDir()).isDir());
    EXPECT_EQ(state.DataDir, defaultDir());
    EXPECT_FALSE(state.DataDirChoiceCancelled);
    EXPECT_EQ(readFile(ini()), settingsWith(defaultDir()));
}

TEST_F(DataDirectoryTest, ExistingDefaultWithFilesIsUsedUnchanged) {
    // A default directory that already holds files is reused without touching its contents.
    program.mkdir(QStringLiteral("PelmarData"));
    writeFile(defaultDir() + QStringLiteral("/pelmar.db"), "tables");
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    ResolveDataDirectory(state);
    EXPECT_EQ(state.DataDir, defaultDir());
    EXPECT_EQ(readFile(defaultDir() + QStringLiteral("/pelmar.db")), "tables");
}

TEST_F(DataDirectoryTest, StoredExistingDirectoryIsUsedWithoutAskingAndRewritten) {
    TempDir data;
    // The stored value is read from a file with \r\n endings, and the rewrite compared below uses
    // \n, so the file is rewritten even though the path is unchanged.
    writeFile(ini(), "[Path]\r\nDataDir=" + data.path().toUtf8() + "\r\n");
    ScriptedInteraction ui;
    ResolveDataDirectory(state);
    EXPECT_TRUE(ui.requests().empty());
    EXPECT_EQ(state.DataDir, data.path());
    EXPECT_EQ(readFile(ini()), settingsWith(data.path()));
}

// No leads to the folder picker with no folder preselected, and the chosen path is kept as given,
// with nothing appended; the default directory is never created.
TEST_F(DataDirectoryTest, StoredMissingDirectoryAsksAndTakesTheChosenFolderExactly) {
    TempDir elsewhere;
    writeFile(ini(), settingsWith(program.filePath(QStringLiteral("gone"))));
    ScriptedInteraction ui;
    ui.answer(MessageButton::No);
    ui.answer(elsewhere.path());
    ResolveDataDirectory(state);
    ASSERT_EQ(ui.requests().size(), 2u);
    EXPECT_EQ(ui.requests()[1].type, ScriptedInteraction::Request::Type::Folder);
    EXPECT_EQ(ui.requests()[1].caption, folderTitle);
    EXPECT_TRUE(ui.requests()[1].text.isEmpty()) << "no preselected folder";
    EXPECT_EQ(state.DataDir, elsewhere.path());
    EXPECT_EQ(readFile(ini()), settingsWith(elsewhere.path()));
    EXPECT_FALSE(QFileInfo::exists(defaultDir()));
}

TEST_F(DataDirectoryTest, DecliningEndsWithTheNoticeAndWritesNothing) {
    const QByteArray before = settingsWith(program.filePath(QStringLiteral("gone")));
    writeFile(ini(), before);
    ScriptedInteraction ui;
    ui.answer(MessageButton::No); // then the picker is cancelled
    // Only No is queued, so the picker gets no answer. DataDir stays empty, the cancel flag is
    // set, the settings file keeps its old bytes, and the default directory is not made.
    ResolveDataDirectory(state);
    EXPECT_TRUE(state.DataDirChoiceCancelled);
    EXPECT_TRUE(state.DataDir.isEmpty());
    const MessageRequest last = ui.messages().back();
    EXPECT_EQ(last.caption, QStringLiteral("Action Cancelled"));
    EXPECT_TRUE(last.text.startsWith(QStringLiteral(
        "You have opted to cancel from selecting a folder \r\ninto which store the Pelmar "
        "files. \r\n\r\nThe application will now terminate.")));
    EXPECT_EQ(readFile(ini()), before);
    EXPECT_FALSE(QFileInfo::exists(defaultDir()));
}

// A stored path that names a file brings a warning naming it first (answered Ok), then the usual
// question.
TEST_F(DataDirectoryTest, StoredPathThatIsAFileIsNamedBeforeAsking) {
    const QString file = program.filePath(QStringLiteral("not-a-folder"));
    writeFile(file, "x");
    writeFile(ini(), settingsWith(file));
    ScriptedInteraction ui;
    ui.answer(MessageButton::Ok);
    ui.answer(MessageButton::Yes);
    ResolveDataDirectory(state);
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages[0].text.contains(file));
    EXPECT_EQ(messages[1].text, question);
    EXPECT_EQ(state.DataDir, defaultDir());
}

TEST_F(DataDirectoryTest, UnwritableChoiceIsRefusedAndAskedAgain) {
    if (isWritableDirectory(QStringLiteral("/proc")))
        GTEST_SKIP() << "/proc is writable here";
    TempDir good;
    ScriptedInteraction ui;
    // The sequence is No, the unwritable folder, Ok to the warning, then No and a good folder. The
    // refusal leads back to the question, not just to the picker.
    ui.answer(MessageButton::No);
    ui.answer(QStringLiteral("/proc"));
    ui.answer(MessageButton::Ok); // the warning
    ui.answer(MessageButton::No);
    ui.answer(good.path());
    ResolveDataDirectory(state);
    EXPECT_EQ(state.DataDir, good.path());
    bool warned = false;
    for (const MessageRequest& m : ui.messages())
        warned |= m.text.contains(QStringLiteral("/proc\r\ncannot be written to"));
    EXPECT_TRUE(warned);
}

TEST_F(DataDirectoryTest, DefaultThatCannotBeCreatedIsReportedAndAskedAgain) {
    // A file at the default path makes creating it fail. Message 0 is the question and message 1
    // is the error naming the default, after which No and a chosen folder finish the run.
    writeFile(defaultDir(), "a file where the folder should be");
    TempDir chosen;
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    ui.answer(MessageButton::Ok);
    ui.answer(MessageButton::No);
    ui.answer(chosen.path());
    ResolveDataDirectory(state);
    EXPECT_EQ(state.DataDir, chosen.path());
    EXPECT_EQ(ui.messages()[1].icon, MessageIcon::Error);
    EXPECT_TRUE(ui.messages()[1].text.contains(defaultDir()));
}

TEST_F(DataDirectoryTest, UnwritableSettingsFileIsReportedButTheChoiceHoldsForTheRun) {
    // Reading the settings file fails (message 0), the question follows (1), and writing fails
    // (2). The chosen default still becomes DataDir for this run.
    program.mkdir(QStringLiteral("pelmar.ini")); // a folder in the settings file's place
    ScriptedInteraction ui;
    ui.answer(MessageButton::Ok); // cannot be read
    ui.answer(MessageButton::Yes);
    ResolveDataDirectory(state);
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("cannot be written")));
    EXPECT_TRUE(messages[2].text.contains(ini()));
    EXPECT_EQ(state.DataDir, defaultDir());
    EXPECT_FALSE(state.DataDirChoiceCancelled);
}

TEST_F(DataDirectoryTest, ForgettingStoresAnEmptyValueSoTheNextResolutionAsks) {
    TempDir data;
    writeFile(ini(), settingsWith(data.path()));
    ScriptedInteraction ui;
    // forgetDataDirectory keeps the key with an empty value; an empty stored value is treated as
    // no choice, so the resolver asks. With no answers queued it ends cancelled and writes
    // nothing.
    ASSERT_TRUE(forgetDataDirectory(state));
    EXPECT_EQ(readFile(ini()), "[Path]\nDataDir=\n");
    ResolveDataDirectory(state); // declined: nothing written
    EXPECT_TRUE(state.DataDirChoiceCancelled);
    EXPECT_EQ(readFile(ini()), "[Path]\nDataDir=\n");
}

TEST_F(DataDirectoryTest, CommandLineDirectoryIsCreatedAndLeavesSettingsAlone) {
    const QString dir = program.filePath(QStringLiteral("given/data"));
    // useDataDirectory returns an empty optional on success. It creates the nested folder, marks
    // DataDirFixed and never writes the settings file. A path naming a file instead returns an
    // error text.
    EXPECT_FALSE(useDataDirectory(state, dir).has_value());
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(state.DataDir, dir);
    EXPECT_TRUE(state.DataDirFixed);
    EXPECT_FALSE(QFileInfo::exists(ini()));

    writeFile(program.filePath(QStringLiteral("file")), "x");
    const auto error = useDataDirectory(state, program.filePath(QStringLiteral("file")));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("is a file")));
}

} // namespace
