#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct AppState;

// pelmar [--data-dir DIR] [COMMAND ...]
struct CommandLine {
    QString dataDir;       // empty: resolve it as the window does
    QString command;       // empty: open the window
    QStringList arguments; // the command's own arguments
    bool help = false;
    bool version = false;
    QString error; // wrong usage, exit code 2
};

CommandLine parseCommandLine(const QStringList& arguments);

// A command that runs headless against the data directory. It prints its result on standard
// output and returns the exit code: 0 success, 1 failure (reported on standard error),
// 2 wrong usage.
struct Command {
    QString name;
    QString usage; // the arguments after the name, e.g. "[--notebook NAME] TEXT"
    QString summary;
    std::function<int(AppState& state, const QStringList& arguments)> run;
};

const std::vector<Command>& commands();

// Whether the command reads or writes rich text, which needs a GUI application object for its
// fonts (on the offscreen platform: a command shows no window).
bool commandUsesRichText(const QString& command);

QString helpText();

// Runs the command line's command; the exit code.
int runCommand(const CommandLine& commandLine, AppState& state);
