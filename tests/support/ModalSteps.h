#pragma once

#include "store/Dataset.h"
#include "support/ScriptedInteraction.h"
#include "widgets/ModalWindow.h"
#include "widgets/PickerWindow.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

// Shows a window modally in `mode`, as the program's openers do, and runs `steps` in it while
// it is shown; the window's result.
inline int runModal(ScriptedInteraction& ui, QDialog& window, int mode,
                    const std::function<void()>& steps) {
    ui.answer([steps](QDialog& shown) {
        shown.show();
        steps();
        return shown.result();
    });
    return showModalWindow(window, mode);
}

// Clicks a button, which must be enabled, as the user does.
inline void click(QPushButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    button->click();
}

// Runs `steps` in the window, of type `Window`, that `command` shows modally.
template <typename Window>
void inWindowOf(ScriptedInteraction& ui, QAction* command,
                const std::function<void(Window&)>& steps) {
    ui.answer([steps](QDialog& shown) {
        shown.show();
        steps(dynamic_cast<Window&>(shown));
        return shown.result();
    });
    command->trigger();
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

// A picker's script: moves to the row whose field holds the value, then selects it.
inline ScriptedInteraction::ModalScript pick(Dataset& rows, const QString& field,
                                             const QVariant& value) {
    return [&rows, field, value](QDialog& window) {
        window.show();
        EXPECT_TRUE(rows.locate(field, value)) << value.toString().toStdString();
        static_cast<PickerWindow&>(window).btnSelect->click();
        return window.result();
    };
}
