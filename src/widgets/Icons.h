#pragma once

#include <QIcon>

// Every icon of the program comes from one icon theme, Breeze, by its freedesktop name: the
// desktop's own copy of Breeze where it has one, else the copy built into the program
// (resources/icons/breeze), so the icons look alike on every desktop.

// Makes Breeze the theme icons are looked up in, and has the style keep the standard icons it
// makes; called once the application exists.
void useProgramIconTheme();

// The theme's icon `name`; a null icon for an empty name.
QIcon themeIcon(const char* name);
