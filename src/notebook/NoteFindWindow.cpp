/*
 * Find and Replace dialog that works on a QTextEdit's document through the editor's own text
 * cursor. The replacing flag picks the form: the Find form shows the Up/Down choice, while the
 * Replace form adds the replacement field and the Replace and Replace All buttons and hides the
 * direction. findNext searches from the editor's cursor and selects the match, so each call
 * continues after the last one. The methods tell the two forms apart by whether edReplaceWith is
 * null.
 */
#include "NoteFindWindow.h"

#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

NoteFindWindow::NoteFindWindow(QTextEdit* editor, bool replacing, QWidget* parent)
    : QDialog(parent)
    , edReplaceWith(nullptr)
    , btnReplace(nullptr)
    , btnReplaceAll(nullptr)
    , editor_(editor) {
    setObjectName(replacing ? QStringLiteral("fmReplace") : QStringLiteral("fmFind"));
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // Prefilled with the editor's selection, so selecting a word and opening the dialog searches
    // for it.
    edFindWhat = new QLineEdit(editor_->textCursor().selectedText());
    edFindWhat->setObjectName(QStringLiteral("edFindWhat"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fi&nd what:"), edFindWhat);
    if (replacing) {
        edReplaceWith = new QLineEdit;
        edReplaceWith->setObjectName(QStringLiteral("edReplaceWith"));
        form->addRow(QStringLiteral("Re&place with:"), edReplaceWith);
    }
    cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"));
    rbUp = new QRadioButton(QStringLiteral("&Up"));
    rbDown = new QRadioButton(QStringLiteral("&Down"));
    rbDown->setChecked(true);
    auto* directions = new QHBoxLayout(direction);
    directions->addWidget(rbUp);
    directions->addWidget(rbDown);
    // The direction is hidden in the Replace form, and findNext ignores rbUp there too, so
    // replacing always searches forward.
    direction->setVisible(!replacing);

    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    btnFindNext = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    // As the default button, Find Next is what Enter triggers.
    btnFindNext->setDefault(true);
    connect(btnFindNext, &QPushButton::clicked, this, &NoteFindWindow::findNext);
    if (replacing) {
        btnReplace = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole);
        btnReplaceAll =
            buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole);
        connect(btnReplace, &QPushButton::clicked, this, &NoteFindWindow::replace);
        connect(btnReplaceAll, &QPushButton::clicked, this, &NoteFindWindow::replaceAll);
    }
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* options = new QVBoxLayout;
    options->addLayout(form);
    options->addWidget(cbWholeWord);
    options->addWidget(cbMatchCase);
    options->addWidget(direction);
    options->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(options, 1);
    layout->addWidget(buttons);
}

bool NoteFindWindow::findNext() {
    const QString text = edFindWhat->text();
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags = findFlags();
    // Backward search is allowed only in the Find form, which has no edReplaceWith.
    if (rbUp->isChecked() && edReplaceWith == nullptr)
        flags |= QTextDocument::FindBackward;
    // Passing the cursor instead of a position makes a forward search start after the current
    // selection and a backward one before it, so repeated calls step through the matches instead
    // of finding the same one again.
    const QTextCursor found = editor_->document()->find(text, editor_->textCursor(), flags);
    if (found.isNull()) {
        reportNotFound();
        return false;
    }
    editor_->setTextCursor(found);
    return true;
}

QTextDocument::FindFlags NoteFindWindow::findFlags() const {
    QTextDocument::FindFlags flags;
    if (cbMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (cbWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

bool NoteFindWindow::selectionMatches() const {
    const Qt::CaseSensitivity sensitivity =
        cbMatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QTextCursor cursor = editor_->textCursor();
    // Only case sensitivity is applied here, and the whole-word option is not.
    return cursor.hasSelection() &&
           cursor.selectedText().compare(edFindWhat->text(), sensitivity) == 0;
}

void NoteFindWindow::replace() {
    if (editor_->isReadOnly())
        return;
    // The selection is replaced only when it is the search text; otherwise the press just finds
    // the next occurrence, and a second press replaces it.
    if (selectionMatches())
        editor_->textCursor().insertText(edReplaceWith->text());
    findNext();
}

int NoteFindWindow::replaceAll() {
    if (editor_->isReadOnly() || edFindWhat->text().isEmpty())
        return 0;
    QTextCursor cursor = editor_->textCursor();
    // Starting from the document's beginning makes Replace All cover every occurrence, not only
    // those after the caret.
    cursor.movePosition(QTextCursor::Start);
    editor_->setTextCursor(cursor);
    // The edit block groups all replacements, so one undo takes them all back.
    cursor.beginEditBlock();
    int count = 0;
    const QTextDocument::FindFlags flags = findFlags();
    // Each search starts from found, which after insertText sits at the end of the inserted text;
    // replacing "a" with "aa" therefore does not find the new "a"s again and loop.
    for (QTextCursor found = editor_->document()->find(edFindWhat->text(), cursor, flags);
         !found.isNull(); found = editor_->document()->find(edFindWhat->text(), found, flags)) {
        found.insertText(edReplaceWith->text());
        ++count;
    }
    cursor.endEditBlock();
    // Both outcomes report to the user, with the count of replacements or the not-found message.
    if (count == 0)
        reportNotFound();
    else
        ShowMessage(QStringLiteral("%1 occurrence(s) of \"%2\" replaced.")
                        .arg(QString::number(count), edFindWhat->text()),
                    windowTitle());
    return count;
}

void NoteFindWindow::reportNotFound() {
    ShowMessage(QStringLiteral("Search string \"%1\" not found.").arg(edFindWhat->text()),
                windowTitle());
}
