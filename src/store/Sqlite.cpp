/*
 * Wraps the SQLite C API in three owning types: Database holds one connection, Statement holds one
 * prepared statement tied to a Database, and Transaction holds a named savepoint. Every engine
 * failure becomes an SqlError that carries the extended result code, the engine's message and the
 * statement text. Database::prepare, run and scalar build a Statement, bind the values in order
 * and step it, while Database::exec passes a whole multi-statement text to sqlite3_exec. A
 * Statement keeps a pointer to its Database and uses it for errors and change counts, so it must
 * not outlive that Database.
 */
#include "Sqlite.h"

#include <QByteArray>
#include <QDate>

#include <sqlite3.h>

#include <atomic>

namespace {

QString lastMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// NULL stays NULL. Any other value is read as UTF-8 text, so numbers arrive in their text form,
// and is folded with Qt's full Unicode case folding.
void casefoldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before the byte count, so the count is that of the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded =
        QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toCaseFolded().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because `folded` is destroyed when the
    // function returns.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

// what() is the message followed by the statement in brackets when one is given, for example "no
// such table: x [SELECT * FROM x]".
SqlError::SqlError(int extendedCode, const QString& message, const QString& sql)
    : std::runtime_error(
          (message + (sql.isEmpty() ? QString() : QStringLiteral(" [") + sql + QLatin1Char(']')))
              .toStdString())
    , extendedCode_(extendedCode)
    , message_(message)
    , sql_(sql) {}

// The full extended code is compared, so NOT NULL or CHECK violations, which share the primary
// code SQLITE_CONSTRAINT, do not count as duplicates.
bool SqlError::isDuplicateKey() const {
    return extendedCode_ == SQLITE_CONSTRAINT_UNIQUE ||
           extendedCode_ == SQLITE_CONSTRAINT_PRIMARYKEY;
}

Database::~Database() {
    close();
}

void Database::open(const QString& path) {
    close();
    // sqlite3_open_v2 can hand back a handle even when it fails. The message and code are then
    // read from that handle before it is closed; without a handle, the generic text of the result
    // code is used.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db_ ? lastMessage(db_) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(code, QStringLiteral("Cannot open %1: %2").arg(path, message));
    }
    path_ = path;
    // Extended codes let SqlError tell a unique-key violation apart from other constraint
    // failures.
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 5000 ms for a lock held by another connection before failing with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    // Registered as deterministic, which lets SQLite use casefold in index expressions such as
    // "casefold(SUBJECT)".
    sqlite3_create_function_v2(db_, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               casefoldFunction, nullptr, nullptr, nullptr);
    exec(QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA journal_mode = WAL; "
                        "PRAGMA synchronous = NORMAL;"));
}

void Database::close() {
    if (!db_)
        return;
    // sqlite3_close_v2 defers the real close until every statement still open on the connection
    // has been finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

void Database::exec(const QString& sql) {
    if (!db_)
        throw SqlError(SQLITE_MISUSE, QStringLiteral("The database is not open."), sql);
    char* error = nullptr;
    // sqlite3_exec runs the statements one after another and stops at the first error; the
    // statements before it keep their effect.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message that sqlite3_exec allocated is preferred and must be released with
        // sqlite3_free.
        const QString message = error ? QString::fromUtf8(error) : lastMessage(db_);
        sqlite3_free(error);
        throw SqlError(sqlite3_extended_errcode(db_), message, sql);
    }
}

Statement Database::prepare(const QString& sql, const QVariantList& values) {
    Statement statement(*this, sql);
    statement.bindAll(values);
    return statement;
}

int Database::run(const QString& sql, const QVariantList& values) {
    // The temporary Statement is finalized at the end of this full expression, after exec has
    // reset it.
    return prepare(sql, values).exec();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    Statement statement = prepare(sql, values);
    // Only the first row is stepped. An SQL NULL and an empty result both give an invalid
    // QVariant, so callers cannot tell them apart.
    return statement.next() ? statement.value(0) : QVariant();
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

// Autocommit is off while a BEGIN or an outermost SAVEPOINT is open.
bool Database::inTransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}

Statement::Statement(Database& db, const QString& sql)
    : db_(&db)
    , sql_(sql) {
    if (!db.isOpen())
        throw SqlError(SQLITE_MISUSE, QStringLiteral("The database is not open."), sql);
    const QByteArray utf8 = sql.toUtf8();
    const char* rest = nullptr;
    // Only the first statement of the text is compiled, and `rest` points just past it. A text of
    // only blanks or comments returns SQLITE_OK and leaves stmt_ null.
    const int rc =
        sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt_, &rest);
    if (rc != SQLITE_OK)
        fail();
    // For "SELECT 1; SELECT 2" the tail is "SELECT 2"; it is empty when nothing follows.
    if (rest)
        tail_ = QString::fromUtf8(rest, utf8.constData() + utf8.size() - rest).trimmed();
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_)
    , stmt_(other.stmt_)
    , sql_(std::move(other.sql_))
    , tail_(std::move(other.tail_)) {
    // The moved-from object's destructor then finalizes a null handle, which does nothing.
    other.stmt_ = nullptr;
}

void Statement::fail() const {
    throw SqlError(sqlite3_extended_errcode(db_->handle()), lastMessage(db_->handle()), sql_);
}

Statement& Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // Nullness is tested before the type, so a null QVariant of any type binds NULL.
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
            // Booleans bind as 0 or 1, the way Boolean columns are stored.
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // Dates bind as ISO 'YYYY-MM-DD' text, the form Date columns store. The temporary byte
            // array lives until the end of this expression, and SQLITE_TRANSIENT copies it.
            rc = sqlite3_bind_text(stmt_, index,
                                   value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        // Every other type, QString included, binds as the UTF-8 text of QVariant::toString().
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    // Element i of the list goes to parameter i + 1. A bind that the engine rejects throws through
    // fail().
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

int Statement::parameterCount() const {
    return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0;
}

bool Statement::next() {
    if (!stmt_) // the text held only blanks or comments
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is captured before sqlite3_reset, which readies the statement to run again after
    // the failure.
    const SqlError error(sqlite3_extended_errcode(db_->handle()), lastMessage(db_->handle()), sql_);
    sqlite3_reset(stmt_);
    throw error;
}

int Statement::exec() {
    // Steps through every row and discards them.
    while (next()) {
    }
    // sqlite3_changes reports the connection's most recent INSERT, UPDATE or DELETE; for a
    // statement that changes nothing, that may be an earlier statement's count.
    const int changed = sqlite3_changes(db_->handle());
    // The reset keeps the bindings, so the same values can run again. On a statement that was
    // never compiled, this reset does nothing.
    sqlite3_reset(stmt_);
    return changed;
}

// Also clears the bindings, so every parameter is NULL until it is bound again.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::text() const {
    return QString::fromUtf8(sqlite3_sql(stmt_));
}

QString Statement::columnTable(int column) const {
    // SQLite returns NULL for an expression column, which becomes an empty QString here.
    return QString::fromUtf8(sqlite3_column_table_name(stmt_, column));
}

QString Statement::columnOrigin(int column) const {
    return QString::fromUtf8(sqlite3_column_origin_name(stmt_, column));
}

QString Statement::columnDeclaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, column));
}

QVariant Statement::value(int column) const {
    // The result follows the storage class of the current row's value, not the declared type: a
    // Date column comes back as a QString and a Boolean column as a qlonglong.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                              sqlite3_column_bytes(stmt_, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column)));
    default:
        return QVariant();
    }
}

// SQLite's conversion rules apply, so NULL reads as 0.
qint64 Statement::int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db)
    : db_(db) {
    // The process-wide counter gives each Transaction its own savepoint name, so a nested one
    // rolls back or releases only its own work.
    static std::atomic<int> counter{0};
    savepoint_ = QStringLiteral("pelmar_tx_%1").arg(++counter);
    // A SAVEPOINT outside a transaction starts one, and releasing that outermost savepoint commits
    // it.
    db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
}

Transaction::~Transaction() {
    if (done_)
        return;
    try {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE follows to close
        // it. Errors are swallowed because a destructor must not throw.
        db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_ + QStringLiteral("; RELEASE ") +
                 savepoint_);
    } catch (const SqlError&) {
        // The connection already rolled back (a failed COMMIT or a closed database).
    }
}

void Transaction::commit() {
    // If RELEASE throws, done_ stays false and the destructor still tries to roll back.
    db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
}
