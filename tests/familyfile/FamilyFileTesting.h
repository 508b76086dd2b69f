#pragma once

#include "JetWriter.h"
#include "store/Sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// A program built beside the test program (the family-file helper and its stand-ins).
inline QString programBeside(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The standard output of a command-line tool, failing the test when it does not succeed.
inline QByteArray toolOutput(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

inline QStringList tablesIn(Database& db) {
    QStringList names;
    Statement query(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "ORDER BY name"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// A table of every kind of column with the values that matter to each: nulls, extremes, dates
// before 1900 and with times, text in Latin-1 and beyond, an empty text, memos kept in the row,
// on one long-value row and on a chain of them.
inline jet::Table everyKindOfColumn() {
    using jet::Type;
    jet::Table table{QStringLiteral("Kinds"),
                     {{"Id", Type::LongInteger},
                      {"Flag", Type::Boolean},
                      {"Small", Type::Byte},
                      {"Whole", Type::Integer},
                      {"Number", Type::Double},
                      {"At", Type::DateTime},
                      {"Name", Type::Text},
                      {"Story", Type::Memo}},
                     {}};
    table.rows = {
        {1, true, 7, -32768, 2.5, QDateTime(QDate(1901, 2, 3), QTime(4, 5, 6)), "Smith", "short"},
        {2, false, 255, 32767, -1.25, QDateTime(QDate(1850, 1, 1), QTime(18, 0, 0)),
         QString::fromUtf8("Ærø Ωμέγα"), QString(3000, QLatin1Char('m')) + "|"},
        {3, false, QVariant(), QVariant(), QVariant(), QVariant(), "", QVariant()},
        {2147483647, true, 0, 0, 1e300, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
         QVariant(), QString::fromUtf8("Мир ") + QString(9000, QLatin1Char('y')) + "|"},
        {5, false, 1, 1, 0.1, QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)), "Jones",
         QString(500, QLatin1Char('s')) + "|"},
    };
    return table;
}
