#pragma once

class QDialog;

// Shows a window modally with its mode number, as the main window's openers do: the mode is
// the window's "tag" property, read when the window is shown. The window's result.
int showModalWindow(QDialog& window, int mode);
