/*
 * Tests the SQLite wrapper. Database opens a file, runs and prepares statements with bound
 * QVariant parameters, and reports failures as SqlError; Statement steps through the result rows.
 * Transaction is a scope guard that rolls back unless committed, and nested guards share the outer
 * transaction. The fixture gives each test a fresh file holding table t, whose name column is
 * unique.
 */
#include "store/Sqlite.h"
#include "support/TempDir.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(tmp.filePath(QStringLiteral("t.db")));
        db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, "
                               "n INTEGER, r REAL, b BLOB, d TEXT)"));
    }
    int rows() { return db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(); }

    TempDir tmp;
    Database db;
};

TEST_F(SqliteTest, BoundValuesRoundTripAndStayValues) {
    // The quotes and SQL text in this value are bound as data, so they are stored, not run.
    const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE t; --");
    db.run(QStringLiteral("INSERT INTO t (name, n, r, b, d) VALUES (?, ?, ?, ?, ?)"),
           {hostile, 42, 2.5, QByteArray("\0\1\2", 3), QDate(1851, 3, 30)});
    Statement s =
        db.prepare(QStringLiteral("SELECT name, n, r, b, d, id FROM t WHERE name = ?"), {hostile});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toString(), hostile);
    EXPECT_EQ(s.value(1).toLongLong(), 42);
    EXPECT_DOUBLE_EQ(s.value(2).toDouble(), 2.5);
    EXPECT_EQ(s.value(3).toByteArray(), QByteArray("\0\1\2", 3));
    EXPECT_EQ(s.value(4).toString(), QStringLiteral("1851-03-30"));
    // id is the INTEGER PRIMARY KEY and so the rowid, which makes it equal lastInsertRowId.
    EXPECT_EQ(s.value(5).toLongLong(), db.lastInsertRowId());
    EXPECT_EQ(s.columnName(1), QStringLiteral("n"));
    EXPECT_FALSE(s.next());
    // A null QVariant binds SQL NULL, which the UNIQUE column accepts.
    db.run(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QVariant()});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name IS NULL")).toInt(), 1);
}

TEST_F(SqliteTest, ErrorsCarryTheCodeAndStatement) {
    db.run(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QStringLiteral("a")});
    try {
        db.run(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QStringLiteral("a")});
        FAIL() << "a duplicate was accepted";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.isDuplicateKey());
        // The error keeps the SQL text of the statement that failed.
        EXPECT_TRUE(e.sql().contains(QStringLiteral("INSERT INTO t")));
    }
    try {
        db.exec(QStringLiteral("SELECT * FROM missing"));
        FAIL() << "no error for a missing table";
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.isDuplicateKey());
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing")));
    }
}

TEST_F(SqliteTest, TransactionsRollBackUnlessCommittedAndNest) {
    try {
        // Leaving the scope of an uncommitted Transaction through an exception rolls its insert
        // back.
        Transaction outer(db);
        db.run(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows(), 0);

    {
        Transaction outer(db);
        db.run(QStringLiteral("INSERT INTO t (name) VALUES ('kept')"));
        {
            // The inner Transaction is never committed, so its insert is undone when it leaves
            // scope, while the outer transaction stays open.
            Transaction inner(db);
            db.run(QStringLiteral("INSERT INTO t (name) VALUES ('dropped')"));
        }
        EXPECT_TRUE(db.inTransaction());
        outer.commit();
    }
    EXPECT_FALSE(db.inTransaction());
    // Only 'kept' survives the outer commit.
    EXPECT_EQ(rows(), 1);
}

TEST(Sqlite, UnopenableFileIsAClearError) {
    TempDir tmp;
    Database db;
    // Missing folders are not created, so open throws and the Database stays closed.
    EXPECT_THROW(db.open(tmp.filePath(QStringLiteral("no/such/folder/x.db"))), SqlError);
    EXPECT_FALSE(db.isOpen());
    // Using a Database that is not open throws as well.
    EXPECT_THROW(db.exec(QStringLiteral("SELECT 1")), SqlError);
}

} // namespace
