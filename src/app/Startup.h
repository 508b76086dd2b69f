#pragma once

struct CommandLine;
struct AppState;

// Starts the windowed program and runs it until the main window closes; the exit code.
// Needs a QApplication.
int runDesktop(const CommandLine& commandLine, AppState& state);
