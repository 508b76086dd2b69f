#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;
struct AppState;
class Tdm;

// Lets the user choose a location from the Location master: shows the Locations window in
// select mode, modally over `parent`, on the location `current` (LID; 0 or an unknown one
// starts on the first). Returns the LID of the location chosen with Select, a double-click or
// Enter; nothing when the user cancelled or closed the window, so the caller keeps what it had
// (or stores 0 where a location is optional). tbLocations is left open or closed as it was.
std::optional<qint64> pickLocation(AppState& state, Tdm& dm, QWidget* parent, qint64 current = 0);
