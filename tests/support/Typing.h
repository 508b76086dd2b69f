#pragma once

#include <QLineEdit>
#include <QTest>

// Types into an editor as the user does, replacing its text.
inline void type(QLineEdit* editor, const QString& text) {
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
}
