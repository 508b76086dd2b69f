#pragma once

#include "support/ScriptedInteraction.h"
#include "widgets/ModalWindow.h"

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
