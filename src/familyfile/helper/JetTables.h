#pragma once

#include <QString>
#include <QStringList>

class Database;

// Copies the tables named in `tables` that the Access 2000 format (Jet 4) database at `path`
// holds into `out`, each under its own name, with the column types a family file reader
// promises. The database is opened for reading only. Returns an empty text, or a message for
// the user saying why the file cannot be read.
QString copyJetTables(const QString& path, const QStringList& tables, Database& out);
