/*
 * Reads a family file in a separate helper process and loads the tables it writes into a Database.
 * readFamilyFileInChild checks the path, makes a scratch folder and runs the helper under limits.
 * It then copies the helper's SQLite output into the target, and cannotRead wraps each failure
 * into one message for the user. The three readers differ only in the kind they pass.
 */
#include "familyfile/FamilyFileInChild.h"

#include "store/Sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Free functions have no QObject::tr, so their texts are translated under the FamilyFileInChild
// context.
QString tr(const char* text) {
    return QCoreApplication::translate("FamilyFileInChild", text);
}

// Copies the helper's database whole into `into` (empty, so nothing of it is lost), in one
// step so that a failure leaves `into` as it was.
QString loadCopiedTables(const QString& copiedTables, Database& into) {
    if (!QFileInfo(copiedTables).isFile())
        return tr("The reader finished without writing them.");
    Database copied;
    try {
        copied.open(copiedTables);
    } catch (const SqlError& error) {
        return error.message();
    }
    // The backup copies the copied file's main database into into's main database. A failed init
    // leaves its error on the destination handle, which is why into's message is read.
    sqlite3_backup* backup = sqlite3_backup_init(into.handle(), "main", copied.handle(), "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(into.handle()));
    // A step of -1 copies all remaining pages at once. finish is called whatever the step
    // returned, to release the backup, and only SQLITE_DONE counts as a complete copy.
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(stepped));
    return {};
}

QString cannotRead(const QString& familyFile, const QString& reason) {
    return tr("The family file %1 could not be read. %2")
        .arg(QDir::toNativeSeparators(familyFile), reason);
}

} // namespace

QString familyFileHelper() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(familyFileHelperName);
}

QString readFamilyFileInChild(const QString& helper, const QString& kind, const QString& familyFile,
                              const QStringList& tables, Database& into,
                              const ChildLimits& limits) {
    const QFileInfo file(familyFile);
    if (!file.exists())
        return cannotRead(familyFile, tr("There is no such file or folder: check the path in the "
                                         "Notebook's preferences."));
    // The scratch folder, and the copied database inside it, are removed when scratch goes out of
    // scope after loading.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return cannotRead(familyFile,
                          tr("No temporary folder could be made (%1).").arg(scratch.errorString()));
    const QString copiedTables = scratch.filePath(QStringLiteral("tables.sqlite"));
    // The helper's arguments are the kind, the absolute path and the output file, followed by each
    // table name.
    const ChildOutcome outcome = runLimitedChild(
        helper, QStringList{kind, file.absoluteFilePath(), copiedTables} + tables, limits);
    if (!outcome.succeeded())
        return cannotRead(familyFile, describeChildFailure(outcome, limits));
    // Loading happens only after the helper has succeeded, and an empty text from loadCopiedTables
    // means success.
    const QString loadError = loadCopiedTables(copiedTables, into);
    if (!loadError.isEmpty())
        return cannotRead(familyFile, tr("Its tables could not be loaded: %1").arg(loadError));
    return {};
}

QString readLegacyFamilyFile(const QString& familyFile, const QStringList& tables, Database& into) {
    return readFamilyFileInChild(familyFileHelper(), QStringLiteral("legacy"), familyFile, tables,
                                 into);
}

QString readRy3FamilyFolder(const QString& folder, const QStringList& tables, Database& into) {
    return readFamilyFileInChild(familyFileHelper(), QStringLiteral("ry3"), folder, tables, into);
}

QString readRy3FirstRecordsInChild(const QString& folder, const QStringList& tables,
                                   Database& into) {
    return readFamilyFileInChild(familyFileHelper(), QStringLiteral("ry3-first"), folder, tables,
                                 into);
}
