/*
 * Tests the automatic backup made when the main window closes, and the options dialog that stores
 * backup and shared-folder settings. The fixture seeds one notebook with one note and shows the
 * window, so every close has data to archive. backUpOnClose writes the settings before the close
 * under test. Tests then check the files left in the backup folder, the messages the scripted UI
 * recorded, and the database inside the archive. Options tests pass ui.answer a callback that
 * edits the modal dialog and returns its result code.
 */
#include "familybrowser/dmRy3.h"
#include "shell/fConfiguration.h"
#include "store/Archive.h"
#include "store/AutoBackup.h"
#include "store/RegistryValue.h"
#include "store/Sqlite.h"
#include "support/FileContents.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class AutoBackupCloseTest : public MainWindowFixture {
protected:
    void SetUp() override {
        // The note is added before start(), so the window opens on a database that already holds
        // it; the archive check at the end reads its subject back.
        addNote(addNotebook(QStringLiteral("Parish")), {.subject = QStringLiteral("Banns")});
        start().FormShow();
    }
    QString folder() const { return dir.filePath(QStringLiteral("backups")); }
    // writeAutoBackupSettings returns an empty result on success, so ASSERT_FALSE stops the helper
    // if the settings could not be written.
    void backUpOnClose(const QString& into, int keep = 10) {
        ASSERT_FALSE(
            writeAutoBackupSettings(state.SettingsFile, {AutoBackupWhen::OnClose, into, keep}));
    }
};

TEST_F(AutoBackupCloseTest, ClosingWritesAVerifiedArchiveAndPrunesOnlyOlderBackups) {
    // This name has the backup prefix, so with keep set to 1 it is pruned once the new backup
    // exists; letter.txt lacks the prefix and must survive.
    const QString older = QStringLiteral("pelmar-backup-2000-01-01-000000.zip");
    writeFile(QDir(folder()).filePath(older), "an older backup");
    writeFile(QDir(folder()).filePath(QStringLiteral("letter.txt")), "not a backup");
    backUpOnClose(folder(), 1);

    EXPECT_TRUE(window->close());
    EXPECT_TRUE(ui.messages().empty());
    // Sorted by name, "letter.txt" comes before any "pelmar-backup-" name, so index 0 is the kept
    // letter and index 1 is the new archive.
    const QStringList left = QDir(folder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0], QStringLiteral("letter.txt"));
    EXPECT_NE(left[1], older);
    EXPECT_TRUE(left[1].startsWith(QStringLiteral("pelmar-backup-")));

    // The archive is unpacked and its database opened; reading back "Banns" shows it holds the
    // seeded note.
    const ExtractedArchive archive = extractArchive(QDir(folder()).filePath(left[1]), dir.path());
    Database copy;
    copy.open(archive.filePath(QStringLiteral("pelmar.db")));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT subject FROM pelmar")).toString(),
              QStringLiteral("Banns"));
}

TEST_F(AutoBackupCloseTest, AFailedBackupIsToldOnceAndClosingGoesOn) {
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // A plain file at the backup path keeps the folder from being made, which forces the failure
    // branch.
    writeFile(blocked, "a file where the folder should be");
    backUpOnClose(blocked);

    EXPECT_TRUE(window->close());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("Automatic Backup"));
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("could not be made")));
    EXPECT_EQ(readFile(blocked), "a file where the folder should be");
}

TEST_F(AutoBackupCloseTest, OptionsStoreChangedSettingsInTheSettingsFile) {
    ui.answer([](QDialog&) { return int(QDialog::Accepted); });
    window->SystemConfigurationExecute();
    // Accepting with nothing changed must not create the settings file at all.
    EXPECT_FALSE(QFile::exists(state.SettingsFile)) << "nothing changed, nothing written";

    ui.answer([&](QDialog& dialog) {
        auto& options = dynamic_cast<TfmConfiguration&>(dialog);
        // The combo index is set from the enum value, so this relies on the combo's items being in
        // enum order.
        options.cbBackupWhen->setCurrentIndex(int(AutoBackupWhen::Daily));
        // The folder answer is queued before the click because the folder button opens the picker
        // that takes it.
        ui.answer(folder());
        options.btnBackupFolder->click();
        options.seBackupKeep->setValue(4);
        return int(QDialog::Accepted);
    });
    window->SystemConfigurationExecute();
    const AutoBackupSettings stored = readAutoBackupSettings(state.SettingsFile);
    EXPECT_EQ(stored.when, AutoBackupWhen::Daily);
    EXPECT_EQ(stored.folder, folder());
    EXPECT_EQ(stored.keep, 4);
}

// The shared-folder editor exists only while no shared folder is stored; once the button stores
// one under TdmRy3's key, the next dialog has edRy3Shared null.
TEST_F(AutoBackupCloseTest, OptionsAskForTheRy3SharedFolderOnlyUntilItIsSet) {
    ui.answer([&](QDialog& dialog) {
        auto& options = dynamic_cast<TfmConfiguration&>(dialog);
        EXPECT_NE(options.edRy3Shared, nullptr);
        ui.answer(folder());
        options.btnRy3Shared->click();
        return int(QDialog::Accepted);
    });
    window->SystemConfigurationExecute();
    EXPECT_EQ(ReadRegistryValue(state.SettingsFile, RegistryHive::CurrentUser,
                                TdmRy3::sharedFolderKey(), TdmRy3::sharedFolderValue()),
              QVariant(folder()));

    ui.answer([](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<TfmConfiguration&>(dialog).edRy3Shared, nullptr);
        return int(QDialog::Accepted);
    });
    window->SystemConfigurationExecute();
}

} // namespace
