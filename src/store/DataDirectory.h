#pragma once

#include <QString>

#include <optional>

struct AppState;

// Where the data directory is kept and whether a folder can serve as one. These say what they
// found; asking the user is the start-up's business.

// Sets state.SettingsFile and state.DefaultDataDir for state.ProgramDir.
void placeSettings(AppState& state);

// The data directory the settings file names: state.DataDir when there is no settings file
// yet, empty when it names none.
struct StoredDataDirectory {
    QString dir;
    QString problem; // why the settings file could not be read, for the user; empty when read
};
StoredDataDirectory readStoredDataDirectory(const AppState& state);

// Writes `dir` into the settings file; why not, for the user, when it cannot be written.
std::optional<QString> writeStoredDataDirectory(const AppState& state, const QString& dir);

// Whether `dir` can hold the program's data: nothing for a usable folder, an empty text for
// one that does not exist (nothing to explain), else why not, for the user.
std::optional<QString> dataDirectoryProblem(const QString& dir);

// Makes the default data directory; why not, for the user, when it cannot be made.
std::optional<QString> createDefaultDataDirectory(const QString& dir);

// Uses `dir` as the data directory without asking and without touching the settings file,
// creating it when missing. Returns an error message when it cannot be used.
std::optional<QString> useDataDirectory(AppState& state, const QString& dir);

// True when files can be created in `dir`, tried rather than guessed from permission bits.
bool isWritableDirectory(const QString& dir);
