/*
 * Chooses how the program runs from the parsed command line. A parse error prints to stderr and
 * exits with 2. Help or version prints to stdout and exits with 0. A named command runs without
 * windows, and otherwise the desktop starts. Each path after the error check creates its Qt
 * application object before it calls initialAppState with the executable's folder.
 */
#include "CommandLine.h"
#include "Startup.h"
#include "store/AppState.h"
#include "widgets/ErrorReport.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Pelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelmar"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const CommandLine commandLine = parseCommandLine(arguments);
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "pelmar: %s\nRun 'pelmar --help' for the usage.\n",
                     commandLine.error.toLocal8Bit().constData());
        return 2;
    }
    // The QCoreApplication exists only so that applicationDirPath can answer. The version line is
    // ProductName, a space, FileVersion and a newline.
    if (commandLine.help || commandLine.version) {
        QCoreApplication app(argc, argv);
        const AppState state = initialAppState(QCoreApplication::applicationDirPath());
        const QString text = commandLine.help ? helpText()
                                              : state.ProductName + QLatin1Char(' ') +
                                                    state.FileVersion + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!commandLine.command.isEmpty()) {
        std::unique_ptr<QCoreApplication> app;
        // Commands that need rich text get a QGuiApplication on the offscreen platform, so they
        // run without a display. The variable is set before the application object reads it.
        if (commandUsesRichText(commandLine.command)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        AppState state = initialAppState(QCoreApplication::applicationDirPath());
        return runCommand(commandLine, state);
    }
    // runDesktop needs a ReportingApplication, so the desktop path makes one instead of a plain
    // application.
    ReportingApplication app(argc, argv);
    AppState state = initialAppState(QCoreApplication::applicationDirPath());
    return runDesktop(commandLine, state);
}
