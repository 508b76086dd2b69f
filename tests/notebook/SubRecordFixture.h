#pragma once

#include "support/DataDirectoryFixture.h"
#include "support/ModalSteps.h"
#include "widgets/DetailWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

// A Notebook with one Note, its sub-record datasets open on that Note, and the means to drive
// the Note's modal windows as the user does.
class SubRecordTest : public DataDirectoryFixture {
protected:
    void SetUp() override {
        notebookId = addNotebook(QStringLiteral("Hawkins"));
        item = addNote(notebookId, {QStringLiteral("Births")});
        dm.TablesNB(Tdm::Tables::Open);
        ASSERT_TRUE(dm.tbNote->locate(QStringLiteral("Item"), item));
    }

    // Shows a window modally in `mode` and runs `steps` in it while it is shown.
    int runModal(QDialog& window, int mode, const std::function<void()>& steps) {
        return ::runModal(ui, window, mode, steps);
    }

    // Types into an editor as the user does, replacing its text, and leaves it with Enter.
    static void type(QLineEdit* editor, const QString& text) {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QStringList stored(const QString& sql) { return column(sql, {item}); }

    qint64 notebookId = 0;
    qint64 item = 0;
};
