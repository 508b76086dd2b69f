// Writes the sample Notebook's archive at build time:
//
//     make_sample SOURCE.sql ARCHIVE.zip
//
// runs the SQL source into a fresh SQLite file "sample.db", checks it against the program's
// table layouts (every text fits the column it is loaded into, every detail row names a
// sample Note) and zips it. A check that fails names the rows and fails the build, so the
// sample never loads with a text cut short or a detail row lost.
#include "store/Archive.h"
#include "store/Sqlite.h"
#include "store/TableLayout.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const sampleTables[] = {"xpelmar", "xpelcor", "xpelres", "xpelper", "xpeldoc"};

QStringList columnsOf(Database& db, const QString& table) {
    QStringList columns;
    for (Statement info =
             db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
         info.next();)
        columns << info.value(0).toString();
    return columns;
}

// The texts longer than the column of the program's table they are copied into.
QStringList overlongTexts(Database& db, const QString& table) {
    const TableLayout* layout = findLayout(table.mid(1));
    QStringList problems;
    for (const QString& column : columnsOf(db, table)) {
        const ColumnLayout* target = layout ? layout->findColumn(column) : nullptr;
        if (!target || target->width == 0)
            continue;
        const QString sql =
            QStringLiteral("SELECT rowid, %1 FROM %2 WHERE length(%1) > ?").arg(column, table);
        for (Statement rows = db.prepare(sql, {target->width}); rows.next();) {
            problems << QStringLiteral("%1 row %2: %3 has more than %4 characters: %5")
                            .arg(table)
                            .arg(rows.int64(0))
                            .arg(column)
                            .arg(target->width)
                            .arg(rows.value(1).toString());
        }
    }
    return problems;
}

QStringList unlinkedDetails(Database& db, const QString& table) {
    QStringList problems;
    for (Statement rows = db.prepare(
             QStringLiteral("SELECT rowid, item FROM %1 WHERE item NOT IN (SELECT Item FROM "
                            "xpelmar)")
                 .arg(table));
         rows.next();) {
        problems << QStringLiteral("%1 row %2 names the Note %3, which the sample does not have")
                        .arg(table)
                        .arg(rows.int64(0))
                        .arg(rows.int64(1));
    }
    return problems;
}

QStringList checkSample(Database& db) {
    QStringList problems;
    for (const char* name : sampleTables) {
        const QString table = QString::fromLatin1(name);
        problems << overlongTexts(db, table);
        if (table != QStringLiteral("xpelmar"))
            problems << unlinkedDetails(db, table);
    }
    return problems;
}

int fail(const QString& message) {
    std::fprintf(stderr, "make_sample: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail(QStringLiteral("usage: make_sample SOURCE.sql ARCHIVE.zip"));
    const QString sourcePath = QFile::decodeName(argv[1]);
    const QString archivePath = QFile::decodeName(argv[2]);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));

    const QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(work.errorString()));
    try {
        {
            Database db;
            db.open(work.filePath(QStringLiteral("sample.db")));
            db.exec(QString::fromUtf8(source.readAll()));
            if (const QStringList problems = checkSample(db); !problems.isEmpty())
                return fail(sourcePath + QStringLiteral(":\n  ") +
                            problems.join(QStringLiteral("\n  ")));
            // One self-contained file: no write-ahead log beside it.
            db.exec(QStringLiteral("PRAGMA journal_mode = DELETE; VACUUM"));
        }
        createArchive(archivePath, work.path(), {QStringLiteral("sample.db")});
    } catch (const SqlError& error) {
        return fail(sourcePath + QStringLiteral(": ") + error.message());
    } catch (const ArchiveError& error) {
        return fail(error.message());
    }
    return 0;
}
