#pragma once

// Free of GoogleTest, so that the benchmarks build their data directories with it too.

#include "store/AppState.h"
#include "store/Schema.h"
#include "store/StoreDatabase.h"
#include "store/datamod.h"
#include "support/TempDir.h"

#include <QFile>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

// The values of a Notebook's row of pelcfg besides its name: its file numbering, and the number it
// is stored under (0 takes the next free one; a test that must tell the number from the row's place
// in the table chooses another).
struct NotebookFields {
    const char* prefix = "";
    const char* delimiter = "";
    const char* suffix = "";
    qint64 start = 0;
    qint64 counter = 0;
    int autoAssign = 1;
    qint64 id = 0;
};

// The values of a Note's row of pelmar besides its Notebook.
struct NoteFields {
    QString subject;
    QString category = QStringLiteral("UNASSIGNED");
    QString details = {};
    QString title = {};
    QString fileNo = {};
    QString source = {};
    QString repository = {};
    bool tag2 = false;
};

// The tables of a Note's sub-records, each row naming its Note and the Note's Notebook.
enum class SubRecord { Correspondence, Research, Person, Document };
inline constexpr SubRecord everySubRecord[] = {SubRecord::Correspondence, SubRecord::Research,
                                               SubRecord::Person, SubRecord::Document};

inline QString tableOf(SubRecord kind) {
    switch (kind) {
    case SubRecord::Correspondence:
        return QStringLiteral("pelcor");
    case SubRecord::Research:
        return QStringLiteral("pelres");
    case SubRecord::Person:
        return QStringLiteral("pelper");
    case SubRecord::Document:
        return QStringLiteral("peldoc");
    }
    return {};
}

// Values of a row's columns, by column name.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// A data directory of its own with the program's tables and the data module open on it, removed
// with everything in it afterwards, and the means to add rows as the program stores them. The
// state holds the program's start values; the data directory is the sub-folder data of the
// temporary folder `dir`, which stands for the program's folder too and leaves room for other
// files.
class TempDataDirectory {
public:
    TempDataDirectory() {
        state.DataDir = dir.mkdir(QStringLiteral("data"));
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
    }
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    qint64 addNotebook(const QString& name, const NotebookFields& fields = {}) {
        return insertRow(QStringLiteral("pelcfg"),
                         {{QStringLiteral("NBID"), fields.id ? QVariant(fields.id) : QVariant()},
                          {QStringLiteral("NAME"), name},
                          {QStringLiteral("PREFIX"), QString::fromLatin1(fields.prefix)},
                          {QStringLiteral("DELIMITER"), QString::fromLatin1(fields.delimiter)},
                          {QStringLiteral("SUFFIX"), QString::fromLatin1(fields.suffix)},
                          {QStringLiteral("STARTNO"), fields.start},
                          {QStringLiteral("COUNTER"), fields.counter},
                          {QStringLiteral("AUTOASSIGN"), fields.autoAssign}});
    }

    qint64 addNote(qint64 notebookId, const NoteFields& note) {
        return insertRow(QStringLiteral("pelmar"), {{QStringLiteral("NBID"), notebookId},
                                                    {QStringLiteral("SUBJECT"), note.subject},
                                                    {QStringLiteral("CATEGORY"), note.category},
                                                    {QStringLiteral("DETAILS"), note.details},
                                                    {QStringLiteral("TITLE"), note.title},
                                                    {QStringLiteral("FILENO"), note.fileNo},
                                                    {QStringLiteral("SOURCE"), note.source},
                                                    {QStringLiteral("REPOSITORY"), note.repository},
                                                    {QStringLiteral("TAG2"), note.tag2 ? 1 : 0}});
    }

    // A sub-record of the Note `item` with the given values, in the Note's Notebook; for a Note
    // that does not exist the insert fails, as the row's Notebook is then missing.
    qint64 addSubRecord(SubRecord kind, qint64 item, const ColumnValues& values = {}) {
        ColumnValues row{{QStringLiteral("NBID"),
                          scalar(QStringLiteral("SELECT NBID FROM pelmar WHERE ITEM = ?"), {item})},
                         {QStringLiteral("ITEM"), item}};
        row.insert(row.end(), values.begin(), values.end());
        return insertRow(tableOf(kind), row);
    }

    // One empty row in each of the Note's sub-record tables.
    void addSubRecordOfEachKind(qint64 item) {
        for (SubRecord kind : everySubRecord)
            addSubRecord(kind, item);
    }

    // An Address Book entry named `name`, with these values besides; its cid.
    qint64 addAddressEntry(const QString& name, const ColumnValues& values = {}) {
        ColumnValues row{{QStringLiteral("SNAME"), name}};
        row.insert(row.end(), values.begin(), values.end());
        return insertRow(QStringLiteral("peladm"), row);
    }

    // Overwrites the table's first page with noise, as a failing disk might, and opens the
    // database again.
    void damageTable(const QString& table) {
        const qint64 root = dm.dBase
                                .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                       "name = ?1"),
                                        {table})
                                .toLongLong();
        const qint64 pageSize = dm.dBase.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        dm.disconnectDatabase();
        QFile file(databaseFilePath(state.DataDir));
        if (root > 0 && file.open(QIODevice::ReadWrite) && file.seek((root - 1) * pageSize))
            file.write(QByteArray(int(pageSize), '\x5a'));
        file.close();
        dm.ConnectDatabase();
    }

    // Inserts one row and returns its row id; the column names are the test's own, the values
    // are bound.
    qint64 insertRow(const QString& table, const ColumnValues& values) {
        QStringList columns;
        QStringList placeholders;
        QVariantList bound;
        for (const auto& [column, value] : values) {
            columns << column;
            placeholders << QStringLiteral("?");
            bound << value;
        }
        dm.dBase.run(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
            bound);
        return dm.dBase.lastInsertRowId();
    }

    qint64 rowCount(const QString& table) {
        return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        return dm.dBase.scalar(sql, values);
    }

    // The values of one column of a query's rows, in order.
    QStringList column(const QString& sql, const QVariantList& values = {}) {
        QStringList result;
        Statement query = dm.dBase.prepare(sql, values);
        while (query.next())
            result << query.value(0).toString();
        return result;
    }

    TempDir dir;
    AppState state = initialAppState(dir.path());
    Tdm dm{state};
};

// A Note body as the editor stores it.
inline QString rtf(const QString& text) {
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 ") +
           text + QStringLiteral("\\par}");
}
