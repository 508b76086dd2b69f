#include "CommandLine.h"

#include "store/AppState.h"
#include "store/DataDirectory.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

void printError(const QString& text) {
    std::fprintf(stderr, "pelmar: %s\n", text.toLocal8Bit().constData());
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Everything after the command belongs to the command, options included.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Use DIR as the data directory."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's name and version."));
    parser.addOptions({dataDir, help, version});

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    result.dataDir = parser.value(dataDir);
    result.help = parser.isSet(help);
    result.version = parser.isSet(version);
    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        result.command = positional.takeFirst();
        result.arguments = positional;
    }
    if (parser.isSet(dataDir) && result.dataDir.isEmpty())
        result.error = QStringLiteral("--data-dir needs a folder.");
    return result;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> all;
    return all;
}

QString helpText() {
    QString text = QStringLiteral(
        "Usage: pelmar [--data-dir DIR] [COMMAND ...]\n"
        "\n"
        "Without a command, Pelmar opens its window. A command runs without a window against\n"
        "the data directory, prints its result and ends.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR  Use DIR as the data directory, without asking and without changing\n"
        "                  the stored data directory. DIR is created when missing.\n"
        "  -h, --help      Show this help.\n"
        "  -v, --version   Show the program's name and version.\n");
    if (!commands().empty()) {
        text += QStringLiteral("\nCommands:\n");
        for (const Command& command : commands()) {
            text += QStringLiteral("  %1 %2\n      %3\n")
                        .arg(command.name, command.usage, command.summary);
        }
    }
    return text;
}

int runCommand(const CommandLine& commandLine, AppState& state) {
    const auto found = std::find_if(commands().begin(), commands().end(), [&](const Command& c) {
        return c.name == commandLine.command;
    });
    if (found == commands().end()) {
        printError(QStringLiteral("unknown command '%1'. Run 'pelmar --help' for the commands.")
                       .arg(commandLine.command));
        return 2;
    }
    if (!commandLine.dataDir.isEmpty()) {
        if (const auto error = useDataDirectory(state, commandLine.dataDir)) {
            printError(*error);
            return 1;
        }
    } else {
        ResolveDataDirectory(state);
        if (state.DataDirChoiceCancelled)
            return 1;
    }
    return found->run(state, commandLine.arguments);
}
