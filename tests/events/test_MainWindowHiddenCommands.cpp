/*
 * Checks that Events, People and the Date Calculator are hidden from the main window's menus and
 * tool bars but can still be reached by keyboard shortcuts. Each hidden action is matched to a
 * QShortcut child named after it with a "Key" suffix. Firing those shortcuts switches the module
 * window, or in the case of the calculator, shows it as a modal dialog.
 */
#include "events/fDateCalculator.h"
#include "events/fEvents.h"
#include "people/fPeople.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

namespace {

class MainWindowHiddenCommandsTest : public MainWindowFixture {};

// Events, People and the Date Calculator stay out of the menus and tool bars; their keys reach
// them.
TEST_F(MainWindowHiddenCommandsTest, HiddenCommandsAreReachedFromTheKeyboard) {
    TfmMain& main = start();
    main.FormShow();
    for (QAction* hidden : {main.aEvents, main.aPeople, main.aDateCalculator})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // Looks up the shortcut by the action's object name plus "Key", so renaming an action also
    // needs its shortcut renamed to match.
    const auto shortcut = [&](QAction* command) {
        auto* key = main.findChild<QShortcut*>(command->objectName() + "Key");
        EXPECT_NE(key, nullptr) << command->objectName().toStdString();
        return key;
    };
    EXPECT_EQ(shortcut(main.aEvents)->key(), QKeySequence("Ctrl+Shift+E"));
    EXPECT_EQ(shortcut(main.aPeople)->key(), QKeySequence("Ctrl+Shift+P"));
    EXPECT_EQ(shortcut(main.aDateCalculator)->key(), QKeySequence("Ctrl+Shift+D"));

    // Emitting activated stands in for pressing the keys. The module window then switches to the
    // matching module.
    Q_EMIT shortcut(main.aEvents)->activated();
    EXPECT_NE(qobject_cast<TfmEvents*>(main.moduleWindow()), nullptr);
    Q_EMIT shortcut(main.aPeople)->activated();
    EXPECT_NE(qobject_cast<TfmPeople*>(main.moduleWindow()), nullptr);

    bool calculated = false;
    // The queued answer receives the modal dialog before it would run, records whether it is the
    // calculator, and returns 0 as the dialog's result.
    ui.answer([&](QDialog& shown) {
        calculated = dynamic_cast<TfmDateCalculator*>(&shown) != nullptr;
        return 0;
    });
    Q_EMIT shortcut(main.aDateCalculator)->activated();
    EXPECT_TRUE(calculated);
}

} // namespace
