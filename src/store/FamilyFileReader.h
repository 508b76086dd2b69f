#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// Reads tables of a family file (a Legacy Family Tree database or a folder of Relatively Yours 3
// tables) into `into`, an open and empty database, usually in memory, where the program runs its
// queries; the family file itself is only ever opened for reading.
//
// Each table named in `tables` that the family file holds is copied whole under its own name
// (without a file extension), with its columns under their own names: text and memo columns as
// TEXT, whole numbers and yes/no columns as INTEGER, other numbers as REAL, date-times as TEXT
// "yyyy-MM-dd HH:mm:ss", binary columns as BLOB; tables the file lacks are left out, so a query
// over them reports what is missing.
//
// Returns an empty text when the tables were read, else a message for the user saying why the
// family file could not be read (nothing is left half copied in `into` then).
using FamilyFileReader =
    std::function<QString(const QString& familyFile, const QStringList& tables, Database& into)>;
