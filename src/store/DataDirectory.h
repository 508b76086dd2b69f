#pragma once

#include <QString>

#include <optional>

struct AppState;

// Sets state.SettingsFile and state.DefaultDataDir for state.ProgramDir.
void placeSettings(AppState& state);

// Reads the stored data directory and, when it is missing or unusable, lets the user take the
// default location or pick a folder. Sets DataDir and DataDirChoiceCancelled; stores the
// result in the settings file. When the user declines, tells them the program will end.
void ResolveDataDirectory(AppState& state);

// Stores an empty data directory, so that the next resolution asks the user. False (after
// telling the user) when the settings file cannot be written.
bool forgetDataDirectory(const AppState& state);

// The system folder picker; the chosen folder's path, or empty when cancelled.
QString BrowseForFolder(const QString& title, const QString& initialFolder = {});

// Uses `dir` as the data directory without asking and without touching the settings file,
// creating it when missing. Returns an error message when it cannot be used.
std::optional<QString> useDataDirectory(AppState& state, const QString& dir);

// True when files can be created in `dir`, tried rather than guessed from permission bits.
bool isWritableDirectory(const QString& dir);
