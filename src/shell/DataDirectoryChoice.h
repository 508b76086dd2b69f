#pragma once

#include <QString>

struct AppState;

// The questions about the data directory, asked at start and by Reset Data Path.

// Reads the stored data directory and, when it is missing or unusable, lets the user take the
// default location or pick a folder. Sets DataDir and DataDirChoiceCancelled; stores the
// result in the settings file. When the user declines, tells them the program will end.
void ResolveDataDirectory(AppState& state);

// Stores an empty data directory, so that the next resolution asks the user. False (after
// telling the user) when the settings file cannot be written.
bool forgetDataDirectory(const AppState& state);

// The system folder picker; the chosen folder's path, or empty when cancelled.
QString BrowseForFolder(const QString& title, const QString& initialFolder = {});
