/*
 * Tests the backup, restore and file maintenance commands of the main window on a database seeded
 * with one notebook and one note. Each test scripts the file pickers and questions, runs a command
 * directly, then checks the last message, the active module and the number of notes. Restores and
 * repairs must leave the window on a sensible module, with the data intact or restored.
 */
#include "store/StoreDatabase.h"
#include "support/FileContents.h"
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QProgressBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class FileMaintenanceTest : public MainWindowFixture {
protected:
    void SetUp() override {
        const qint64 parish = addNotebook(QStringLiteral("Parish"));
        addNote(parish, {.subject = QStringLiteral("Banns")});
        start().FormShow();
    }
    QString archive() const { return dir.filePath(QStringLiteral("backup.zip")); }
    // Counts the rows of the notes table through the data module's open connection; the seeded
    // data gives 1.
    qint64 noteCount() {
        return dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM pelmar")).toLongLong();
    }
    MessageRequest lastMessage() const {
        // Returns an empty request when nothing was shown, so tests can compare captions without
        // calling back() on an empty list.
        return ui.messages().empty() ? MessageRequest{} : ui.messages().back();
    }
};

TEST_F(FileMaintenanceTest, BackupAndRestoreRoundTripOnTheIntroduction) {
    ui.answer(archive());
    window->BackUpNotebooksExecute();
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Action Successful"));
    EXPECT_TRUE(lastMessage().text.startsWith(QStringLiteral("Archive ") + archive() +
                                              QStringLiteral(" created")));
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction);

    // Deleting all notes between backup and restore shows that the count of 1 afterwards comes
    // from the archive.
    dm.dBase.run(QStringLiteral("DELETE FROM pelmar"));
    ui.answer(MessageButton::Yes);
    ui.answer(archive());
    window->RestoreNotebooksExecute();
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Action Successful"));
    EXPECT_TRUE(lastMessage().text.startsWith(QStringLiteral("Archive ") + archive() +
                                              QStringLiteral(" restored")));
    EXPECT_EQ(noteCount(), 1);
    EXPECT_EQ(state.ActiveModule, TfmMain::Introduction);
    // After a restore no notebook opened on the replaced data may stay active, so the notebook
    // action is disabled.
    EXPECT_FALSE(window->aNotebook->isEnabled()) << "no Notebook of the old data stays open";
}

TEST_F(FileMaintenanceTest, CancelledBackupOrRestoreDoesNothing) {
    // An empty string answers the file picker as cancelled: no message and no archive file.
    ui.answer(QString());
    window->BackUpNotebooksExecute();
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(QFile::exists(archive()));

    // Declining the confirmation, then confirming but cancelling the picker, must record only the
    // two questions and keep the note.
    ui.answer(MessageButton::No);
    window->RestoreNotebooksExecute();
    ui.answer(MessageButton::Yes);
    ui.answer(QString());
    window->RestoreNotebooksExecute();
    ASSERT_EQ(ui.messages().size(), 2u) << "only the two questions";
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("Restoring from a backup file will overwrite all existing "
                             "data\r\n\r\nAre you sure that you want to continue?"));
    EXPECT_EQ(noteCount(), 1);
}

TEST_F(FileMaintenanceTest, RestoreOfAFileThatIsNotAZipIsUnsuccessfulAndKeepsTheData) {
    // A file that is not a zip archive makes the restore fail. The database must be reopened on
    // the same data, so the count stays 1.
    writeFile(archive(), "not an archive\n");
    ui.answer(MessageButton::Yes);
    ui.answer(archive());
    window->RestoreNotebooksExecute();
    EXPECT_EQ(lastMessage().icon, MessageIcon::Error);
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Action Unsuccessful"));
    EXPECT_TRUE(lastMessage().text.startsWith(
        QStringLiteral("Your attempt to restore the file was unsuccessful. \r\n\r\nPlease refer "
                       "to the User Guide for possible solutions.")));
    EXPECT_EQ(noteCount(), 1) << "the database is open again on the same data";
}

TEST_F(FileMaintenanceTest, RepairWithoutTheSystemTableCompletesOnTheNotebookManager) {
    // With the system table dropped, maintenance still completes with exactly one success message.
    // It ends on the notebook manager and hides its progress bar.
    dm.dBase.exec(QStringLiteral("DROP TABLE pelsys"));
    window->FileMaintenanceExecute();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Action Successful"));
    EXPECT_TRUE(lastMessage().text.startsWith(QStringLiteral("File Maintenance complete.")));
    EXPECT_TRUE(window->NotebookManagerBar->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ProgressBar->isVisible());
}

TEST_F(FileMaintenanceTest, RepairOverDamageOffersTheBackupInsteadOfPraise) {
    // With a damaged table, the single message names that table and points to restoring data; No
    // declines what it offers.
    damageTable(QStringLiteral("pelcor"));
    ui.answer(MessageButton::No);
    window->FileMaintenanceExecute();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Damage Found"));
    EXPECT_TRUE(lastMessage().text.contains(QStringLiteral("pelcor")));
    EXPECT_TRUE(lastMessage().text.contains(QStringLiteral("Restore your data")));
}

} // namespace
