#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The Find and Replace windows of the Note editor. They stay open while the user finds and
// replaces one occurrence after another; a text not found (any more) is reported.
class NoteFindWindow : public QDialog {
    Q_OBJECT
public:
    NoteFindWindow(QTextEdit* editor, bool replacing, QWidget* parent = nullptr);

    QLineEdit* edFindWhat;
    QLineEdit* edReplaceWith; // only in the Replace window
    QCheckBox *cbWholeWord, *cbMatchCase;
    QRadioButton *rbUp, *rbDown;
    QPushButton *btnFindNext, *btnReplace, *btnReplaceAll;

public Q_SLOTS:
    // Selects the next occurrence; false, after telling the user, when there is none.
    bool findNext();
    // Replaces the selected occurrence and selects the next.
    void replace();
    // Replaces every occurrence, as one step of undo, and tells how many.
    int replaceAll();

private:
    // Match case and whole word; Up is offered by the Find window only.
    QTextDocument::FindFlags findFlags() const;
    bool selectionMatches() const;
    void reportNotFound();

    QTextEdit* editor_;
};
