#pragma once

#include "notebook/FileNumbering.h"
#include "notebook/NotebookHost.h"
#include "widgets/DetailWindow.h"
#include "notebook/fNotebook.h"
#include "store/AppState.h"
#include "store/Schema.h"
#include "store/datamod.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The main window as the Notebook window sees it: opening a Notebook loads its row of pelcfg
// into the application state.
class FakeNotebookHost final : public NotebookHost {
public:
    FakeNotebookHost(Tdm& dm, AppState& state)
        : dm_(dm)
        , state_(state) {}

    void setNotebookCommandEnabled(bool enabled) override { notebookCommandEnabled = enabled; }
    void setNoteActions(const QList<QAction*>& actions) override { noteActions = actions; }
    bool openNotebook(qint64 notebookId) override {
        opened.push_back(notebookId);
        Statement row = dm_.dBase.prepare(
            QStringLiteral(
                "SELECT NAME, PREFIX, SUFFIX, DELIMITER, STARTNO, COUNTER, AUTOASSIGN, "
                "SNSUBJECT, SNSOURCE, SNREPOSITORY, SNFILENO FROM pelcfg WHERE NBID = ?"),
            {notebookId});
        if (!row.next())
            return false;
        const auto text = [&](int column) { return row.value(column).toString(); };
        state_.ActiveNotebookId = notebookId;
        state_.ActiveNotebookName = text(0);
        const FileNumbering numbering =
            FileNumbering::fromNotebook(text(1), text(2), text(3), row.value(4).toLongLong(),
                                        row.value(5).toLongLong(), row.value(6).toInt() == 1);
        state_.FileNoPrefix = numbering.prefix;
        state_.FileNoSuffix = numbering.suffix;
        state_.FileNoStart = numbering.start;
        state_.FileNoCounter = numbering.counter;
        state_.FileNoAutoAssign = numbering.autoAssign;
        state_.NotebookLabelSubject = text(7).isEmpty() ? QStringLiteral("Subject") : text(7);
        state_.NotebookLabelSource = text(8).isEmpty() ? QStringLiteral("Source") : text(8);
        state_.NotebookLabelRepository = text(9).isEmpty() ? QStringLiteral("Repository") : text(9);
        state_.NotebookLabelFileNo = text(10).isEmpty() ? QStringLiteral("Ref #") : text(10);
        return true;
    }
    void createNotebook(const QString& name) override {
        dm_.dBase.run(QStringLiteral("INSERT INTO pelcfg (NAME) VALUES (?)"), {name});
    }
    void showNotebookPreferences() override {}
    void openLink(const QString& link) override { links.append(link); }
    int showModal(QDialog& window, int mode) override { return showModalWindow(window, mode); }

    bool notebookCommandEnabled = false;
    QList<QAction*> noteActions;
    std::vector<qint64> opened;
    QStringList links;

private:
    Tdm& dm_;
    AppState& state_;
};

// A Notebook's numbering values as its row of pelcfg holds them.
struct Numbering {
    const char* prefix = "";
    const char* delimiter = "";
    const char* suffix = "";
    qint64 start = 0;
    qint64 counter = 0;
    int autoAssign = 1;
};

// Types into an editor as the user does, replacing its text.
inline void type(QLineEdit* editor, const QString& text) {
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
}

// A data directory with the program's tables, Notebooks and Notes written as the program
// writes them, and the Notebook window on the open Notebook.
class NotebookWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.DataDir = dir.path();
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
    }

    qint64 addNotebook(const QString& name, const Numbering& n = {}) {
        dm.dBase.run(QStringLiteral("INSERT INTO pelcfg (NAME, PREFIX, DELIMITER, SUFFIX, STARTNO, "
                                    "COUNTER, AUTOASSIGN) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {name, QString::fromLatin1(n.prefix), QString::fromLatin1(n.delimiter),
                      QString::fromLatin1(n.suffix), n.start, n.counter, n.autoAssign});
        return dm.dBase.lastInsertRowId();
    }

    qint64 addNote(qint64 notebookId, const QString& subject,
                   const QString& category = QStringLiteral("UNASSIGNED"),
                   const QString& fileNo = {}, const QString& details = {}) {
        dm.dBase.run(QStringLiteral("INSERT INTO pelmar (NBID, SUBJECT, CATEGORY, FILENO, DETAILS) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {notebookId, subject, category, fileNo, details});
        return dm.dBase.lastInsertRowId();
    }

    // Opens the Notebook and shows the window on it, as the main window does.
    TfmNotebook& show(qint64 notebookId) {
        host.openNotebook(notebookId);
        window = std::make_unique<TfmNotebook>(state, dm, host);
        window->resize(1280, 800);
        window->FormShow();
        return *window;
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        return dm.dBase.scalar(sql, values);
    }

    Dataset& notes() { return *dm.tbNote; }

    TempDir dir;
    AppState state;
    Tdm dm{state};
    ScriptedInteraction ui;
    FakeNotebookHost host{dm, state};
    std::unique_ptr<TfmNotebook> window;
};
