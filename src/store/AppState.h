#pragma once

#include <QString>
#include <QStringList>

// Application state that lives for the whole run, created by the program start and handed
// to the windows that read or change it.
struct AppState {
    // The folder of the program file, ending in '/'.
    QString ProgramDir;
    // Where the settings file and the default data directory live: beside the program when
    // that folder is writable, else in the user's configuration and data folders.
    QString SettingsFile;
    QString DefaultDataDir;

    QString DataDir;
    bool DataDirChoiceCancelled = false;
    // Set when the data directory was given on the command line: it is used without asking
    // and the settings file is left untouched.
    bool DataDirFixed = false;

    QString ProductName;
    QString FileVersion;
    QString CompanyName;
    QString LegalNotice;
    QStringList MonthNames;

    int ActiveModule = 0;
};

// The state at program start for a program file in `programDir`: version information, month
// names and the placement of the settings file and the default data directory.
AppState initialAppState(const QString& programDir);
