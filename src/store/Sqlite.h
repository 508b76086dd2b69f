#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// An error of the database engine, with SQLite's extended result code and the statement that
// failed.
class SqlError : public std::runtime_error {
public:
    SqlError(int extendedCode, const QString& message, const QString& sql = {});

    int extendedCode() const { return extendedCode_; }
    QString message() const { return message_; }
    QString sql() const { return sql_; }
    // A row would have duplicated a unique key (primary key or unique index).
    bool isDuplicateKey() const;

private:
    int extendedCode_;
    QString message_;
    QString sql_;
};

class Statement;

// One connection to an SQLite database file.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) the database file; throws SqlError.
    void open(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }

    // Runs a statement text that may hold several statements separated by semicolons.
    // Functions the program's statements use are registered on every connection:
    // casefold(text) folds case over all of Unicode, for case-insensitive comparisons.
    void exec(const QString& sql);
    // Prepares one statement and binds `values` to its parameters in order.
    Statement prepare(const QString& sql, const QVariantList& values = {});
    // Runs one statement with bound values; the number of rows it changed.
    int run(const QString& sql, const QVariantList& values = {});
    // The first column of the first row of a query, or an invalid QVariant when it has none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    qint64 lastInsertRowId() const;
    bool inTransaction() const;
    // For registering functions and tokenizers.
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString path_;
};

// A prepared statement. Values are always bound, never pasted into the statement text.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position, counting from 1; a null QVariant binds NULL.
    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const QVariantList& values);
    int parameterCount() const;
    // Steps to the next row; false when the statement is done. Throws SqlError.
    bool next();
    // Runs a statement that returns no rows; the number of rows it changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // For a result column read straight from a table: the table, the column's name there and
    // its declared type; empty for an expression.
    QString columnTable(int column) const;
    QString columnOrigin(int column) const;
    QString columnDeclaredType(int column) const;
    QVariant value(int column) const;
    qint64 int64(int column) const;
    bool isNull(int column) const;
    // The statements of the text after this one, when it held several.
    QString tail() const { return tail_; }
    QString sql() const { return sql_; }
    // The text of this statement alone, without the statements after it.
    QString text() const;

private:
    [[noreturn]] void fail() const;

    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    QString tail_;
};

// Runs the statements of its scope as one unit: rolls back unless committed. Nested
// transactions are savepoints inside the outer one.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& db_;
    QString savepoint_;
    bool done_ = false;
};
