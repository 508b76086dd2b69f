#pragma once

#include "store/Sqlite.h"

#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

// An empty database in memory, as the readers are given.
inline void openInMemory(Database& db) {
    db.open(QStringLiteral(":memory:"));
}

// Every row of a query, each as a list of its values.
inline QList<QVariantList> rowsOf(Database& db, const QString& sql) {
    QList<QVariantList> rows;
    Statement query = db.prepare(sql);
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.columnCount(); ++c)
            row << query.value(c);
        rows << row;
    }
    return rows;
}

// The tables a database holds.
inline QStringList tablesOf(Database& db) {
    QStringList names;
    for (const QVariantList& row :
         rowsOf(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        names << row.value(0).toString();
    return names;
}
