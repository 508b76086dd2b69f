#pragma once

#include <QString>

class Database;
class SqlError;

// The database file of a data directory.
QString databaseFilePath(const QString& dataDir);

// Opens the data directory's database, creating the file when it is missing, in WAL mode with
// full synchronisation (a saved Note survives a power loss), and registers the functions the
// tables rely on: textsearch, rtf_search_text, the full-text tokenizer, and an upper() that
// knows all of Unicode. Throws SqlError with a message that names the file when it cannot be
// opened or is not a database.
void openStoreDatabase(Database& db, const QString& dataDir);

// A message for an engine error on the data directory's database that names the file and
// says what to do; the engine's own message for errors that have nothing to do with the file.
QString describeStoreError(const SqlError& error, const QString& dataDir);
