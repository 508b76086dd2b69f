/*
 * Stores the mode as the window's tag, then runs it modally.
 */
#include "ModalWindow.h"

#include "ui/Interaction.h"

#include <QDialog>

int showModalWindow(QDialog& window, int mode) {
    window.setProperty("tag", mode);
    return Interaction::current().runModal(window);
}
