// The family-file helper: reads the tables of a family file into a new SQLite file, in a
// process of its own so that the libraries that parse the file cannot take Pelmar down with
// them. See familyfile/FamilyFileInChild.h for its command line.

#include "JetTables.h"
#include "paradox/Ry3Tables.h"

#include "store/Sqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>

#include <sqlite3.h>

namespace {

using TableCopier = std::function<QString(const QString&, const QStringList&, Database&)>;

// The records of each table the first screen of a list needs, with room for rows it leaves out.
constexpr qint64 firstScreenRecords = 1000;

// The formats the helper reads, by the kind named on its command line.
const std::map<QString, TableCopier>& copiers() {
    static const std::map<QString, TableCopier> kinds{
        {QStringLiteral("legacy"), copyJetTables},
        {QStringLiteral("ry3"), readRy3Tables},
        {QStringLiteral("ry3-first"),
         [](const QString& folder, const QStringList& tables, Database& into) {
             return readRy3FirstRecords(folder, tables, firstScreenRecords, into);
         }},
    };
    return kinds;
}

int refuse(const QString& message) {
    std::fputs(message.toUtf8().constData(), stdout);
    return 1;
}

QString copyInto(const TableCopier& copy, const QString& familyFile, const QString& output,
                 const QStringList& tables) {
    Database out;
    out.open(output);
    // A scratch file read once by the parent: no journal and no waiting for the disk.
    out.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                            "PRAGMA cache_size = -65536"));
    return copy(familyFile, tables, out);
}

} // namespace

int main(int argc, char* argv[]) {
    // One thread: SQLite need not lock anything.
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3)
        return refuse(QStringLiteral("Usage: pelmar-familyfile KIND FAMILY_FILE OUTPUT TABLE..."));
    const auto copier = copiers().find(arguments[0]);
    if (copier == copiers().end())
        return refuse(QStringLiteral("Unknown kind of family file: %1").arg(arguments[0]));
    const QString output = arguments[2];
    QString message;
    try {
        message = copyInto(copier->second, arguments[1], output, arguments.mid(3));
    } catch (const SqlError& error) {
        message =
            QStringLiteral("The copy of its tables could not be written: %1").arg(error.message());
    }
    if (message.isEmpty())
        return 0;
    QFile::remove(output);
    return refuse(message);
}
