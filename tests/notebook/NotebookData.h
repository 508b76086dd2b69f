#pragma once

#include "store/AppState.h"
#include "store/Schema.h"
#include "store/datamod.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A data directory with the program's tables, the data module on it, and helpers that add
// Notebooks and Notes the way the windows store them.
class NotebookDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.DataDir = dir.path();
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
    }

    qint64 addNotebook(const QString& name) {
        dm.dBase.run(QStringLiteral("INSERT INTO pelcfg (NAME, COUNTER) VALUES (?, 0)"), {name});
        return dm.dBase.lastInsertRowId();
    }

    struct Note {
        QString subject;
        QString category = QStringLiteral("UNASSIGNED");
        QString details = {};
        QString title = {};
        QString fileNo = {};
        QString source = {};
        QString repository = {};
        bool tag2 = false;
    };

    qint64 addNote(qint64 notebookId, const Note& note) {
        dm.dBase.run(QStringLiteral("INSERT INTO pelmar (NBID, SUBJECT, CATEGORY, DETAILS, TITLE, "
                                    "FILENO, SOURCE, REPOSITORY, TAG2) VALUES (?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?)"),
                     {notebookId, note.subject, note.category, note.details, note.title,
                      note.fileNo, note.source, note.repository, note.tag2 ? 1 : 0});
        return dm.dBase.lastInsertRowId();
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
    AppState state;
    Tdm dm{state};
    ScriptedInteraction ui;
};

// A Note body as the editor stores it.
inline QString rtf(const QString& text) {
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 ") +
           text + QStringLiteral("\\par}");
}
