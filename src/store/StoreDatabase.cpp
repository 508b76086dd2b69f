#include "StoreDatabase.h"

#include "Sqlite.h"
#include "TextSearch.h"

#include <QDir>

#include <sqlite3.h>

namespace {

// Upper case over all of Unicode, for the upper-case columns; SQLite's own upper() knows ASCII
// only. Values that are not text pass unchanged.
void upperFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray upper =
        QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

void registerUpper(Database& db) {
    const int rc =
        sqlite3_create_function_v2(db.handle(), "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, upperFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw SqlError(rc, QStringLiteral("Cannot register the function upper."));
}

} // namespace

QString databaseFilePath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("pelmar.db"));
}

void openStoreDatabase(Database& db, const QString& dataDir) {
    try {
        db.open(databaseFilePath(dataDir));
        // The file is the program's own: its triggers keep the full-text indexes, which SQLite
        // allows only in a trusted schema, whatever the library's default.
        db.exec(QStringLiteral("PRAGMA synchronous = FULL; PRAGMA trusted_schema = ON"));
        registerUpper(db);
        registerTextSearch(db);
        // Reading the schema proves that the file is a database.
        db.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    } catch (const SqlError& error) {
        db.close();
        throw SqlError(error.extendedCode(), describeStoreError(error, dataDir), error.sql());
    }
}

QString describeStoreError(const SqlError& error, const QString& dataDir) {
    const QString file = QDir::toNativeSeparators(databaseFilePath(dataDir));
    switch (error.extendedCode() & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("The database file %1 is damaged or is not a Pelmar database (%2). "
                              "Pelmar has left it unchanged. Restore it from a backup, or move it "
                              "away to start with empty tables.")
            .arg(file, error.message());
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return QStringLiteral("The database file %1 cannot be opened or written (%2). Check that "
                              "the data directory exists, can be written to and has free space.")
            .arg(file, error.message());
    default:
        return error.message();
    }
}
