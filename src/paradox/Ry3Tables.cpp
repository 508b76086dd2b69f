#include "Ry3Tables.h"

#include "MemoFile.h"
#include "ParadoxTable.h"
#include "store/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace {

// The fields the program uses of each table it queries.
QStringList fieldsUsed(const QString& table) {
    static const QHash<QString, const char*> fields = {
        {QStringLiteral("NAME"), "NAMEREF PERSONREF SURNAME FIRST SECOND THIRD FOURTH SEX "
                                 "BACKREF BORN_YMD DIED_YMD DECEASED"},
        {QStringLiteral("CHILDREN"), "PERSONREF FATHER MOTHER WEDKEY"},
        {QStringLiteral("MARRIAGE"), "HNAMEREF WNAMEREF MRIN"},
        {QStringLiteral("EVENTS"), "EVENTREF AGCI_CODE DATE_YMD PLACE_FMT PLACEREF COUNTRY "
                                   "STATE PLACE ADDRESS DESCR"},
        {QStringLiteral("EVENTSPL"), "PERSONREF EVENTREF"},
        {QStringLiteral("CODES"), "CODECLASS CODE DESCR AGCI_SRCE"},
        {QStringLiteral("TEXT"), "TEXTREF PERSONREF TEXTTYPE AUTHOR SUBJECT CHG_DATE TEXT"},
        {QStringLiteral("RESEARCH"), "RSCH_REF PERSONREF REPOSREF SOURCEREF STARTED UPDATED "
                                     "COMPLETED TASK NOTES"},
    };
    const char* names = fields.value(table.toUpper());
    return names ? QString::fromLatin1(names).split(QLatin1Char(' ')) : QStringList();
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

const char* sqlType(ParadoxType type) {
    switch (type) {
    case ParadoxType::Short:
    case ParadoxType::Long:
    case ParadoxType::AutoIncrement:
    case ParadoxType::Logical:
        return "INTEGER";
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Bcd:
        return "REAL";
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
    case ParadoxType::Bytes:
        return "BLOB";
    default:
        return "TEXT";
    }
}

// The file of that name in the folder, found without regard to case; empty when none.
QString fileInFolder(const QStringList& files, const QDir& folder, const QString& name) {
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

// Inserts rows through SQLite's own binding: a large table's values go in as decoded, without
// a detour through QVariant and UTF-16, and without a copy: a bound value must stay as it is
// until the row is inserted.
class RowInserter {
public:
    RowInserter(Database& db, const QString& sql)
        : db_(db) {
        const QByteArray text = sql.toUtf8();
        check(sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt_, nullptr));
    }
    ~RowInserter() { sqlite3_finalize(stmt_); }
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    void bind(int column, const ParadoxValue& value) {
        switch (value.kind) {
        case ParadoxValue::Null:
            check(sqlite3_bind_null(stmt_, column));
            break;
        case ParadoxValue::Integer:
            check(sqlite3_bind_int64(stmt_, column, value.integer));
            break;
        case ParadoxValue::Real:
            check(sqlite3_bind_double(stmt_, column, value.real));
            break;
        case ParadoxValue::Text:
            check(sqlite3_bind_text64(stmt_, column, value.bytes.constData(),
                                      sqlite3_uint64(value.bytes.size()), SQLITE_STATIC,
                                      SQLITE_UTF8));
            break;
        case ParadoxValue::Binary:
            check(sqlite3_bind_blob64(stmt_, column, value.bytes.constData(),
                                      sqlite3_uint64(value.bytes.size()), SQLITE_STATIC));
            break;
        }
    }
    void insert() {
        if (sqlite3_step(stmt_) != SQLITE_DONE)
            check(sqlite3_errcode(db_.handle()));
        check(sqlite3_reset(stmt_));
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            throw SqlError(sqlite3_extended_errcode(db_.handle()),
                           QString::fromUtf8(sqlite3_errmsg(db_.handle())));
    }

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void requireFieldsUsed(const ParadoxTable& table, const QString& tableName,
                       const QString& fileName) {
    QStringList missing;
    for (const QString& name : fieldsUsed(tableName)) {
        if (!table.field(name))
            missing << name;
    }
    if (!missing.isEmpty()) {
        throw ParadoxError(QStringLiteral("The table %1 lacks the fields %2, so it is no table "
                                          "of Relatively Yours 3 that Pelmar can read.")
                               .arg(fileName, missing.join(QStringLiteral(", "))));
    }
}

std::optional<MemoFile> memoFileOf(const ParadoxTable& table, const QString& memoPath,
                                   const QString& fileName) {
    if (!table.needsMemoFile())
        return std::nullopt;
    if (memoPath.isEmpty()) {
        throw ParadoxError(QStringLiteral("The memo file %1.MB of the table %2 is missing. Copy "
                                          "it into the folder beside the table.")
                               .arg(QFileInfo(fileName).completeBaseName(), fileName));
    }
    return MemoFile::read(memoPath);
}

void createTable(const ParadoxTable& table, const QString& tableName, Database& into) {
    QStringList columns;
    for (const ParadoxField& field : table.fields())
        columns << quoted(field.name) + QLatin1Char(' ') + QLatin1String(sqlType(field.type));
    into.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                  .arg(quoted(tableName), columns.join(QStringLiteral(", "))));
}

void copyTable(const QString& path, const QString& memoPath, const QString& tableName,
               qint64 recordLimit, Database& into) {
    const QString fileName = QFileInfo(path).fileName();
    ParadoxTable table(path);
    requireFieldsUsed(table, tableName, fileName);
    const std::optional<MemoFile> memo = memoFileOf(table, memoPath, fileName);
    createTable(table, tableName, into);
    const auto& fields = table.fields();
    QStringList places;
    for (size_t i = 0; i < fields.size(); ++i)
        places << QStringLiteral("?");
    RowInserter inserter(into, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                   .arg(quoted(tableName), places.join(QLatin1Char(','))));
    std::vector<ParadoxValue> values(fields.size());
    table.forEachRecord(recordLimit, [&](const char* record) {
        for (size_t i = 0; i < fields.size(); ++i) {
            table.decode(record, fields[i], memo ? &*memo : nullptr, values[i]);
            inserter.bind(int(i) + 1, values[i]);
        }
        inserter.insert();
    });
}

QString copyTables(const QString& folder, const QStringList& tables, qint64 recordLimit,
                   Database& into) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return QStringLiteral("The family folder %1 does not exist. Choose the folder of the "
                              "family file again in the Notebook Preferences.")
            .arg(QDir::toNativeSeparators(folder));
    }
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    try {
        Transaction transaction(into);
        bool anyFound = false;
        for (const QString& table : tables) {
            const QString path = fileInFolder(files, dir, table + QStringLiteral(".DB"));
            if (path.isEmpty())
                continue; // left out, so that a query over it says what is missing
            anyFound = true;
            copyTable(path, fileInFolder(files, dir, table + QStringLiteral(".MB")), table,
                      recordLimit, into);
        }
        if (!anyFound && !tables.isEmpty()) {
            return QStringLiteral("The folder %1 holds none of the tables of a Relatively "
                                  "Yours 3 family file that Pelmar reads (%2.DB). Choose the "
                                  "folder that holds them.")
                .arg(QDir::toNativeSeparators(folder), tables.join(QStringLiteral(".DB, ")));
        }
        transaction.commit();
    } catch (const ParadoxError& e) {
        return e.message();
    } catch (const SqlError& e) {
        return QStringLiteral("The tables of the family folder %1 cannot be copied for reading "
                              "(%2).")
            .arg(QDir::toNativeSeparators(folder), e.message());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("The tables of the family folder %1 are too large to read into "
                              "memory.")
            .arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

} // namespace

QString readRy3Tables(const QString& folder, const QStringList& tables, Database& into) {
    return copyTables(folder, tables, std::numeric_limits<qint64>::max(), into);
}

QString readRy3FirstRecords(const QString& folder, const QStringList& tables, qint64 recordLimit,
                            Database& into) {
    return copyTables(folder, tables, recordLimit, into);
}
