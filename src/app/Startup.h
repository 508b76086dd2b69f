#pragma once

#include <optional>

struct CommandLine;
struct AppState;
class DataLock;

// Settles the data directory (the one the command line gives, else the stored one, asking the
// user when it is missing or unusable) and takes its lock, before any window or dataset uses
// it. The exit code when the program must end instead: the user declined to choose a
// directory (0), or it cannot be used or another running Pelmar holds it (1, after a message).
std::optional<int> openDataDirectory(const CommandLine& commandLine, AppState& state,
                                     DataLock& lock);

// Starts the windowed program and runs it until the main window closes; the exit code.
// Needs a ReportingApplication.
int runDesktop(const CommandLine& commandLine, AppState& state);
