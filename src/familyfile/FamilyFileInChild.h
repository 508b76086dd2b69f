#pragma once

#include "familyfile/LimitedChild.h"

#include <QString>
#include <QStringList>

class Database;

// Family files are read by a helper program beside Pelmar, so that a hostile or damaged file can
// crash or stall only the helper. Its command line is
//     pelmar-familyfile KIND FAMILY_FILE OUTPUT_DATABASE TABLE...
// where KIND names the format ("legacy", "ry3"; FAMILY_FILE is a folder for "ry3"; "ry3-first"
// copies only the first records of each table, enough for a list's first screen). It copies the
// named tables into a new SQLite file at OUTPUT_DATABASE and exits 0, or writes a message for the
// user on its standard output and exits 1.
inline const QString familyFileHelperName = QStringLiteral("pelmar-familyfile");

// The helper program beside the running program.
QString familyFileHelper();

// Reads `tables` of `familyFile` through `helper` (the family-file helper, or a stand-in in
// tests) under `limits` into `into`, in the manner of a FamilyFileReader: an empty text when
// the tables were copied, else a message for the user and `into` left as it was.
QString readFamilyFileInChild(const QString& helper, const QString& kind, const QString& familyFile,
                              const QStringList& tables, Database& into,
                              const ChildLimits& limits = {});

// The FamilyFileReader of Legacy Family Tree files (Access 2000 format databases).
QString readLegacyFamilyFile(const QString& familyFile, const QStringList& tables, Database& into);

// The FamilyFileReader of Relatively Yours 3 family folders (Paradox tables).
QString readRy3FamilyFolder(const QString& folder, const QStringList& tables, Database& into);
// The same for the first records of each table only, for the first screen of the person list.
QString readRy3FirstRecordsInChild(const QString& folder, const QStringList& tables,
                                   Database& into);
