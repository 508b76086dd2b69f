/*
 * Tests the import and export wizard reached from the File menu. The helpers find actions and
 * menus by object name and read the wizard's mapping table, whose rows pair a table column in the
 * first cell with a combo box of file columns in the second. Each test writes a delimited file
 * into the fixture's folder and opens the wizard through an action with inWindowOf. It then fills
 * the wizard's fields, runs it, and checks the message shown, the rows written or the file
 * produced.
 */
#include "shell/TransferWizard.h"
#include "support/FileContents.h"
#include "support/MainWindowFixture.h"
#include "support/ModalSteps.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableWidget>

namespace {

class TransferWizardTest : public MainWindowFixture {
protected:
    void SetUp() override { start().FormShow(); }

    QAction* command(const char* name) {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    QStringList captions(const char* menu) {
        QStringList result;
        for (QAction* action : window->findChild<QMenu*>(QString::fromLatin1(menu))->actions())
            result << action->text();
        return result;
    }
    // The file column that fills a table column, as the wizard shows it.
    static QString fileColumnOf(TransferWizard& wizard, const QString& column) {
        for (int row = 0; row < wizard.tvMapping->rowCount(); ++row) {
            if (wizard.tvMapping->item(row, 0)->text() == column)
                return static_cast<QComboBox*>(wizard.tvMapping->cellWidget(row, 1))->currentText();
        }
        // An empty string means no row names that table column.
        return {};
    }
    MessageRequest lastMessage() const {
        // With no message shown, a default MessageRequest is returned, so later checks fail
        // instead of reading from an empty list.
        return ui.messages().empty() ? MessageRequest{} : ui.messages().back();
    }

    QString path = dir.filePath(QStringLiteral("table.csv"));
};

TEST_F(TransferWizardTest, TheFileMenuShowsTheImportAndExportSubmenus) {
    // Import names the source table Sources while export names it Source.
    EXPECT_EQ(captions("mnuImport"),
              QStringList({"Notebook", "Address Book", "Sources", "Categories", "Forms"}));
    EXPECT_EQ(captions("mnuExport"),
              QStringList({"Notebook", "Address Book", "Source", "Categories", "Forms"}));
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("mnuImport"))->menuAction()->isVisible());
    // Forms does nothing: no window, no message.
    const std::size_t requests = ui.requests().size();
    command("aImpForms")->trigger();
    command("aExportForms")->trigger();
    EXPECT_EQ(ui.requests().size(), requests);
}

TEST_F(TransferWizardTest, ImportShowsTheFileMatchesColumnsByNameAndRuns) {
    writeFile(path, "Description;category\r\nProbate;wills\r\nDeeds;land\r\n");
    inWindowOf<TransferWizard>(ui, command("aImportCtgy"), [&](TransferWizard& wizard) {
        // The title row box starts ticked for an import.
        EXPECT_TRUE(wizard.chkTitleRow->isChecked());
        wizard.edFile->setText(path);
        wizard.cbDelimiter->setCurrentText(QStringLiteral("Semicolon"));
        // Two rows are previewed because the title row is left out, and semicolons split each into
        // two columns.
        EXPECT_EQ(wizard.tvPreview->rowCount(), 2);
        EXPECT_EQ(wizard.tvPreview->item(0, 1)->text(), QStringLiteral("wills"));
        // File columns are matched to table columns by name regardless of case, and a table column
        // with no match is mapped to (none).
        EXPECT_EQ(fileColumnOf(wizard, QStringLiteral("CATEGORY")), QStringLiteral("category"));
        EXPECT_EQ(fileColumnOf(wizard, QStringLiteral("DEFINITION")), QStringLiteral("(none)"));
        click(wizard.btnRun);
        EXPECT_EQ(wizard.ProgressBar->value(), 100);
    });
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Import Complete"));
    EXPECT_EQ(
        column(QStringLiteral("SELECT CATEGORY || '=' || DESCRIPTION FROM pelcgy ORDER BY rowid")),
        QStringList({"WILLS=Probate", "LAND=Deeds"}));

    // The same file again stops at its first row with the duplicate message.
    inWindowOf<TransferWizard>(ui, command("aImportCtgy"), [&](TransferWizard& wizard) {
        wizard.edFile->setText(path);
        wizard.cbDelimiter->setCurrentText(QStringLiteral("Semicolon"));
        click(wizard.btnRun);
    });
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Import Error"));
    // Row 2 is the first data row, since the title row counts as row 1.
    EXPECT_TRUE(lastMessage().text.startsWith(
        QStringLiteral("Row 2, column CATEGORY: The Category entered already exists.")));
}

TEST_F(TransferWizardTest, SettingsAreSavedLoadedAndDeleted) {
    writeFile(path, "a\tb\r\nx\ty\r\n");
    const QString settings = dir.filePath(QStringLiteral("SMImport.SMI"));
    const auto mapping = [](TransferWizard& wizard, int row) {
        return static_cast<QComboBox*>(wizard.tvMapping->cellWidget(row, 1));
    };
    inWindowOf<TransferWizard>(ui, command("aImportSrc"), [&](TransferWizard& wizard) {
        wizard.edFile->setText(path);
        wizard.cbDelimiter->setCurrentText(QStringLiteral("Tab"));
        wizard.chkTitleRow->setChecked(false);
        mapping(wizard, 0)->setCurrentIndex(0); // SID: none
        // With no title row the file columns are offered as Column 1, Column 2 and so on, after
        // (none) at index 0.
        mapping(wizard, 1)->setCurrentIndex(1); // TITLE_FULL: the first column
        ui.answer(settings);
        click(wizard.btnSaveSettings);
    });
    EXPECT_EQ(ui.requests().back().type, ScriptedInteraction::Request::Type::SaveFile);
    // The save dialog is offered SMImport.SMI as its file name.
    EXPECT_TRUE(ui.requests().back().directory.endsWith(QStringLiteral("/SMImport.SMI")));

    inWindowOf<TransferWizard>(ui, command("aImportSrc"), [&](TransferWizard& wizard) {
        ui.answer(settings);
        click(wizard.btnLoadSettings);
        EXPECT_EQ(wizard.edFile->text(), path);
        EXPECT_EQ(wizard.cbDelimiter->currentText(), QStringLiteral("Tab"));
        EXPECT_FALSE(wizard.chkTitleRow->isChecked());
        EXPECT_EQ(mapping(wizard, 0)->currentText(), QStringLiteral("(none)"));
        EXPECT_EQ(mapping(wizard, 1)->currentText(), QStringLiteral("Column 1"));
        ui.answer(settings);
        // Deleting asks for the file and then for confirmation, so both answers are queued in that
        // order.
        ui.answer(MessageButton::Yes);
        click(wizard.btnDeleteSettings);
    });
    EXPECT_FALSE(QFile::exists(settings));

    // Settings of another kind are refused.
    TransferSettings categories;
    categories.kind = TableKind::Categories;
    // An empty result from writeTransferSettings means the file was written.
    EXPECT_TRUE(writeTransferSettings(settings, categories).isEmpty());
    inWindowOf<TransferWizard>(ui, command("aImportSrc"), [&](TransferWizard& wizard) {
        ui.answer(settings);
        click(wizard.btnLoadSettings);
        // The file field stays empty because the settings were refused.
        EXPECT_TRUE(wizard.edFile->text().isEmpty());
    });
    EXPECT_TRUE(lastMessage().text.startsWith(QStringLiteral("These settings are for Categories, "
                                                             "not for Sources.")));
}

TEST_F(TransferWizardTest, ANotebookIsImportedIntoANewNotebookAndExported) {
    writeFile(path, "Note_Subject,Person_Surname\r\nBaptism,Smith\r\nBaptism,Jones\r\n");
    inWindowOf<TransferWizard>(ui, command("aImportNB"), [&](TransferWizard& wizard) {
        wizard.edFile->setText(path);
        // The delimiter is left unchanged here, so the preview is refreshed directly before
        // running.
        wizard.RefreshPreview();
        // Typing a name not yet listed imports into a new notebook of that name.
        wizard.cbNotebook->setEditText(QStringLiteral("From the spreadsheet"));
        click(wizard.btnRun);
    });
    EXPECT_EQ(lastMessage().caption, QStringLiteral("Import Complete"));
    EXPECT_EQ(
        column(QStringLiteral("SELECT c.NAME || '|' || m.SUBJECT || '|' || "
                              "(SELECT group_concat(SNAME) FROM pelper p WHERE p.ITEM = m.ITEM) "
                              "FROM pelmar m JOIN pelcfg c ON c.NBID = m.NBID")),
        QStringList{"From the spreadsheet|Baptism|Smith,Jones"});

    const QString exported = dir.filePath(QStringLiteral("out.csv"));
    inWindowOf<TransferWizard>(ui, command("aExportNB"), [&](TransferWizard& wizard) {
        // Unlike an import, an export starts with the title row box unticked and the imported
        // notebook chosen.
        EXPECT_FALSE(wizard.chkTitleRow->isChecked());
        EXPECT_EQ(wizard.cbNotebook->currentText(), QStringLiteral("From the spreadsheet"));
        wizard.edFile->setText(exported);
        click(wizard.btnRun);
    });
    EXPECT_TRUE(lastMessage().text.startsWith(QStringLiteral("2 rows were exported.")));
    // The file starts with the UTF-8 byte order mark and no title row.
    EXPECT_TRUE(readFile(exported).startsWith("\xEF\xBB\xBFUNASSIGNED,Baptism,"));
}

} // namespace
