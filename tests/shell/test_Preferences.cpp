/*
 * Tests the program-wide Options window and a notebook's Preferences window. Most tests queue a
 * script with ui.answer that fills rows of the window's property grid and picks its outcome, then
 * open the window from the main window. They then check what reached the database tables, the
 * settings loaded into state, and the widgets.
 */
#include "shell/fConfiguration.h"
#include "shell/fMain.h"
#include "shell/fNoteBookPreferences.h"
#include "support/MainWindowFixture.h"
#include "widgets/PropertyGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Drives a settings window shown modally: sets rows of its property grid, then closes it.
ScriptedInteraction::ModalScript setRows(std::vector<std::pair<QString, QVariant>> values,
                                         int result) {
    // The script is returned and run later, so values and result are captured by copy rather than
    // by reference to this call's parameters.
    return [values, result](QDialog& window) {
        auto* grid = window.findChild<PropertyGrid*>();
        for (const auto& [field, value] : values)
            grid->row(field)->setValue(value);
        return result;
    };
}

class SettingsWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override { start().FormShow(); }
};

TEST_F(SettingsWindowsTest, OptionsSavedTakeEffectAtOnce) {
    ui.answer(setRows({{QStringLiteral("CloseBox"), 1}, {QStringLiteral("ExternalBrowser"), true}},
                      QDialog::Accepted));
    window->SystemConfiguration->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLOSEBOX FROM pelsys")).toInt(), 1);
    EXPECT_EQ(state.SystemSettings.CloseBox, 1);
    EXPECT_FALSE(window->aBrowser->isVisible());
    QCloseEvent close;
    QCoreApplication::sendEvent(window.get(), &close);
    // CloseBox 1 makes closing ask first; no answer is queued for that question, and the close
    // event is left refused.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(ui.messages().back().text, QStringLiteral("Are you sure that you want to exit?"));
}

TEST_F(SettingsWindowsTest, LargeIconsEnlargeEveryToolBarAndOtherwiseTheyKeepTheirStartSize) {
    const QToolBar* bars[] = {window->ModulesBar, window->NotebookManagerBar, window->NoteBar};
    const QSize start = window->ModulesBar->iconSize();
    ui.answer(setRows({{QStringLiteral("GridLine"), 1}}, QDialog::Accepted));
    window->SystemConfigurationExecute();
    for (const QToolBar* bar : bars)
        EXPECT_EQ(bar->iconSize(), start) << bar->objectName().toStdString();

    ui.answer(setRows({{QStringLiteral("LargeFonts"), 1}}, QDialog::Accepted));
    window->SystemConfigurationExecute();
    for (const QToolBar* bar : bars)
        EXPECT_GT(bar->iconSize().height(), start.height()) << bar->objectName().toStdString();
}

TEST_F(SettingsWindowsTest, OptionsFontSizeBelowEightIsRaisedOnSave) {
    ui.answer(setRows({{QStringLiteral("DefaultFontSize"), 6}}, QDialog::Accepted));
    window->SystemConfigurationExecute();
    // A size of 6 is both stored and loaded as 8, so the minimum is applied before saving.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEFAULTFONTSIZE FROM pelsys")).toInt(), 8);
    EXPECT_EQ(state.SystemSettings.DefaultFontSize, 8);
}

TEST_F(SettingsWindowsTest, OptionsCancelledLeavesTheRestUnsavedAndUnloaded) {
    ui.answer(setRows(
        {{QStringLiteral("GridLine"), 1}, {QStringLiteral("DefaultFont"), QStringLiteral("Serif")}},
        QDialog::Rejected));
    window->SystemConfigurationExecute();
    // Cancelling the system table drops any edit still pending, so only what was already written
    // is checked: GridLine reached the table and the font name did not. The loaded settings keep
    // GridLine at 0.
    dm.tbSys->cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GRIDLINE FROM pelsys")).toInt(), 1); // ticked: saved
    EXPECT_NE(scalar(QStringLiteral("SELECT DEFAULTFONT FROM pelsys")).toString(),
              QStringLiteral("Serif"));
    EXPECT_EQ(state.SystemSettings.GridLine, 0);
}

TEST_F(SettingsWindowsTest, OptionsHideTheUserAndReportGroups) {
    // Built directly on the data module, so its grid can be inspected without a modal loop.
    TfmConfiguration window(dm);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Options"));
    EXPECT_FALSE(window.grid()->category(QStringLiteral("User Information"))->isVisible());
    EXPECT_FALSE(window.grid()->category(QStringLiteral("Reports"))->isVisible());
    EXPECT_TRUE(window.grid()->category(QStringLiteral("Miscellaneous"))->isVisible());
}

class PreferencesTest : public SettingsWindowsTest {
protected:
    void SetUp() override {
        SettingsWindowsTest::SetUp();
        addNotebook(QStringLiteral("Hawkins"));
        dm.tbConfig->open();
    }
};

TEST_F(PreferencesTest, ClosingWithEscapeStillSaves) {
    ui.answer(setRows({{QStringLiteral("Prefix"), QStringLiteral("HAW")},
                       {QStringLiteral("snSubject"), QStringLiteral("Topic")}},
                      QDialog::Rejected));
    // The script returns Rejected, as Escape would, yet both rows are stored and the table is left
    // out of edit mode.
    window->ShowNotebookPreferences();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PREFIX || '/' || SNSUBJECT FROM pelcfg")).toString(),
              QStringLiteral("HAW/Topic"));
    EXPECT_FALSE(dm.tbConfig->editing());
}

TEST_F(PreferencesTest, EnterEndsTheTypingInARowAndOnlyCloseClosesTheWindow) {
    TfmNoteBookPreferences preferences(dm, window.get());
    preferences.show();
    QWidget* prefix = preferences.grid()->row(QStringLiteral("Prefix"))->editorWidget();
    QTest::keyClicks(prefix, QStringLiteral("HAW"));
    QTest::keyClick(prefix, Qt::Key_Return);
    // Return only commits the row; the window stays open until its Close button, which closes it
    // as Accepted and leaves the typed prefix in the table.
    EXPECT_TRUE(preferences.isVisible());
    preferences.btnClose->click();
    EXPECT_FALSE(preferences.isVisible());
    EXPECT_EQ(preferences.result(), QDialog::Accepted);
    EXPECT_EQ(dm.tbConfig->text(QStringLiteral("Prefix")), QStringLiteral("HAW"));
}

TEST_F(PreferencesTest, BrowseStoresTheFolderForRy3AndTheFileForLegacy) {
    const struct {
        const char* application;
        const char* chosen;
        QString expected;
    } cases[] = {
        {"Relatively Yours 3", "ry3/INDIV.DB", dir.filePath(QStringLiteral("ry3"))},
        {"Legacy Family Tree", "legacy/family.fdb",
         dir.filePath(QStringLiteral("legacy/family.fdb"))},
        {"", "other.txt", QString()},
    };
    for (const auto& c : cases) {
        // c is captured by reference, which holds because the script runs inside
        // ShowNotebookPreferences in the same loop pass.
        ui.answer([&](QDialog& window) {
            auto& prefs = static_cast<TfmNoteBookPreferences&>(window);
            prefs.grid()
                ->row(QStringLiteral("FamilyFile"))
                ->setValue(QString::fromLatin1(c.application));
            // Queued from inside the script so the file answer is waiting when browseFamilyFile
            // asks for a file.
            ui.answer(dir.filePath(QString::fromLatin1(c.chosen)));
            prefs.browseFamilyFile(*prefs.grid()->row(QStringLiteral("FamilyPath")));
            return int(QDialog::Accepted);
        });
        window->ShowNotebookPreferences();
        // For the first application the folder of the chosen file is stored, for the second the
        // file itself, and with no application the path stays empty.
        EXPECT_EQ(scalar(QStringLiteral("SELECT FAMILYPATH FROM pelcfg")).toString(), c.expected)
            << c.application;
    }
    // The browse asks for a file, even where only that file's folder is kept.
    EXPECT_EQ(ui.requests().back().type, ScriptedInteraction::Request::Type::OpenFile);
}

} // namespace
