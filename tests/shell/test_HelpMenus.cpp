/*
 * Tests the Internet and Help menus of the main window: which commands they show, where help pages
 * open, and which addresses the web, support, about and update commands take from the settings
 * file. Opened web pages are captured in the fixture's opened list, and the mail launcher is
 * replaced to capture mail links. Dialogs are checked through ui.answer callbacks that inspect
 * them before returning a result.
 */
#include "help/fAbout.h"
#include "help/fUpdate.h"
#include "store/IniFile.h"
#include "support/FileContents.h"
#include "support/MainWindowFixture.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class HelpMenusTest : public MainWindowFixture {
protected:
    // The main window, set to open web pages outside, with the user guide's contents page in
    // `guide`.
    TfmMain& startWithGuide() {
        // ExternalBrowser set to 1 makes help pages go to the opened list instead of the built-in
        // browser. The help page is created empty by opening it for writing, so the contents
        // command finds a file.
        writeSystemSettings({{"EXTERNALBROWSER", 1}});
        state.HtmlDir = guide.path() + '/';
        QFile page(guide.filePath("help.html"));
        page.open(QIODevice::WriteOnly);
        TfmMain& main = start();
        main.FormShow();
        return main;
    }

    // Menus are matched by their full text, mnemonic ampersand included, and only visible commands
    // are listed, in menu order.
    QStringList menuTexts(TfmMain& main, const QString& menu) {
        QStringList texts;
        for (QAction* item : main.menuBar()->actions()) {
            if (item->text() != menu)
                continue;
            for (QAction* command : item->menu()->actions()) {
                if (command->isVisible())
                    texts << command->text();
            }
        }
        return texts;
    }

    TempDir guide;
};

TEST_F(HelpMenusTest, InternetAndHelpMenusHoldTheirCommands) {
    TfmMain& main = start();
    EXPECT_EQ(menuTexts(main, "&Internet"),
              QStringList({"Check for Updates", "Pelmar on the Web", "Contact Support"}));
    // The forum command exists but is hidden, which is why it is missing from the list above.
    EXPECT_FALSE(main.aForum->isVisible());
    EXPECT_EQ(menuTexts(main, "&Help"),
              QStringList({"Pelmar Help", "Getting Started", "About . . ."}));
}

TEST_F(HelpMenusTest, HelpContentsOpenInTheBrowserTheSettingNames) {
    const QString contents = QUrl::fromLocalFile(guide.filePath("help.html")).toString();
    TfmMain& main = startWithGuide();
    main.aHelpContents->trigger();
    EXPECT_EQ(opened, QStringList{contents});

    opened.clear();
    // With ExternalBrowser at 0 nothing is opened outside; the built-in browser module becomes
    // active with the contents page as its start address.
    state.SystemSettings.ExternalBrowser = 0;
    main.aHelpContents->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(state.ActiveModule, TfmMain::WebBrowser);
    EXPECT_EQ(state.BrowserStartUrl, contents);
    EXPECT_TRUE(ui.messages().empty());

    // Help pages that were not installed are told of, not opened.
    QFile::remove(guide.filePath("help.html"));
    main.aHelpContents->trigger();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages().front().text.contains("help.html cannot be opened"));
}

TEST_F(HelpMenusTest, WebSupportUpdateAndAboutUseTheAddressesOfTheSettingsFile) {
    // The settings file's Internet section replaces the built-in addresses, and each command below
    // must use these values.
    IniFile settings;
    settings.load(state.SettingsFile);
    settings.setValue("Internet", "HomePage", "https://mirror.example.org/pelmar/");
    settings.setValue("Internet", "SupportMail", "help@example.org");
    settings.setValue("Internet", "UpdatePage", "https://mirror.example.org/update.txt");
    ASSERT_TRUE(settings.save(state.SettingsFile));
    writeSystemSettings({{"EXTERNALBROWSER", 1}});
    TfmMain& main = start();
    main.FormShow();

    main.PelmarOnTheWeb->trigger();
    EXPECT_EQ(opened, QStringList{"https://mirror.example.org/pelmar/"});

    QList<QUrl> mails;
    // The mail launcher is replaced so the support command's mail link is captured instead of
    // launched. Its path is the address, and its subject is the product name and version.
    main.MAPIMail.openUrl = [&](const QUrl& url) {
        mails << url;
        return true;
    };
    main.PelmarSupport->trigger();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.front().path(), "help@example.org");
    EXPECT_EQ(QUrlQuery(mails.front()).queryItemValue("subject", QUrl::FullyDecoded),
              state.ProductName + ' ' + state.FileVersion);

    ui.answer([&](QDialog& window) {
        auto* about = qobject_cast<TfmAbout*>(&window);
        EXPECT_TRUE(about && about->lblContact->text().contains("help@example.org"));
        return int(QDialog::Accepted);
    });
    main.AboutPelmar->trigger();
    ui.answer([&](QDialog& window) {
        auto* update = qobject_cast<TfmUpdate*>(&window);
        EXPECT_TRUE(update && update->lblCurrentVersion->text() == state.FileVersion);
        return int(QDialog::Rejected);
    });
    main.CheckforUpdates->trigger();
    // No pending answers shows that both the About and Update dialogs were opened and used their
    // queued callbacks.
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

} // namespace
