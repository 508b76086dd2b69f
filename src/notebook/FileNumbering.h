#pragma once

#include <QString>

struct AppState;
class Database;

// A Notebook's file-reference numbering, as opening the Notebook loads it.
struct FileNumbering {
    QString prefix; // the Prefix followed by the Delimiter, or empty
    QString suffix; // the Delimiter followed by the Suffix, or empty
    qint64 start = 0;
    qint64 counter = 0; // the last number issued
    bool autoAssign = false;

    static FileNumbering fromNotebook(const QString& prefix, const QString& suffix,
                                      const QString& delimiter, qint64 start, qint64 counter,
                                      bool autoAssign);
    static FileNumbering of(const AppState& state);
    // As the Notebook's row of pelcfg holds it.
    static FileNumbering stored(Database& db, qint64 nbid);
};

// The outcome of saving a Note: the number used up and the file reference to give the Note
// (empty when it keeps the one it has).
struct IssuedFileNumber {
    qint64 number = 0;
    QString fileReference;
};

// Every save of a Note uses up the next number; a Note without a file reference gets it:
// prefix + (start + number) + suffix when numbers are assigned automatically, else the bare
// number.
IssuedFileNumber issueFileNumber(const FileNumbering& numbering, const QString& currentReference);
