#pragma once

#include "widgets/ModalWindow.h"

#include <QDialog>

class Dataset;
class FieldBinder;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The shape of the modal detail windows in which one row of a dataset (a Note's correspondence
// entry, an Address Book entry, a source, ...) is added, copied, edited or only shown. The
// editors are field binders over the current row of the shared dataset, so the data module's
// rules (required fields, corrected values, refused posts) apply as in every other window.
//
// The mode is the window's "tag" (showModalWindow): NewRow starts a new row, EditRow edits the
// current row (a dataset without rows starts a new one), any other mode (ShowRow) only shows
// the row, its editors read-only until Edit, Add or Copy starts a row. Save posts and the window
// stays open for the next entry; Add starts another row, Copy one that starts as a copy of the
// current row. Cancel cancels the pending row and closes; Escape and the close box only close,
// leaving a pending row as it is for the caller. While a row is pending, Copy and Add are disabled
// and Save enabled; after Save the reverse.
//
// A window is its description: its buttons and bound editors in order, added by its
// constructor, and its own rules in the virtual steps below.
class DetailWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { NewRow = 0, EditRow = 1, ShowRow = 2 };

    int mode() const;
    Dataset& dataset() const { return dataset_; }
    FieldBinder* binder() const { return binder_; }

    // Starts the window's mode; showing the window runs it once.
    void FormShow();

public Q_SLOTS:
    void newExecute();
    void editExecute();
    void copyExecute();
    void saveExecute();
    void cancelExecute();

protected:
    DetailWindow(Dataset& dataset, const QString& caption, QWidget* parent);

    // The command buttons, in the order they are added, each with its icon from the theme;
    // Cancel sits below the editors.
    QPushButton* addCopyButton(const char* name, const QString& caption);
    QPushButton* addSaveButton(const char* name, const QString& caption);
    QPushButton* addNewButton(const char* name, const QString& caption);
    QPushButton* addEditButton(const char* name, const QString& caption);
    QPushButton* addCommandButton(const char* name, const QString& caption);
    QPushButton* addCancelButton(const char* name, const QString& caption);
    // A button of the window's own below the editors, before Cancel; the window connects it.
    QPushButton* addBottomButton(const char* name, const QString& caption);

    // Editors bound to the dataset's fields, for a layout of the window's own: a text as long
    // as the field allows, an editable combo box of `items`.
    QLineEdit* textEditor(const char* name, const QString& field);
    QComboBox* comboEditor(const char* name, const QString& field, const QStringList& items);
    // Editors bound to the dataset's fields, in a labelled row each.
    QLineEdit* addText(const char* name, const QString& label, const QString& field);
    QLineEdit* addInteger(const char* name, const QString& label, const QString& field);
    // A date; text that is not a date is reported and emptied.
    QLineEdit* addDate(const char* name, const QString& label, const QString& field);
    QComboBox* addCombo(const char* name, const QString& label, const QString& field,
                        const QStringList& items);
    QPlainTextEdit* addMemo(const char* name, const QString& label, const QString& field);
    void addRow(const QString& label, QWidget* editor);
    // A widget across the whole form: a group of editors, a panel.
    void addWidget(QWidget* widget);
    // The editor that takes the focus when a row is started.
    void setFirstEditor(QWidget* editor) { firstEditor_ = editor; }

    // Whether the pending row may be posted; a window that refuses tells the user why.
    virtual bool canSave() { return true; }
    // Runs after the new or edited row was started, and before a row is posted.
    virtual void rowStarted() {}
    virtual void beforeSave() {}
    // Runs before the pending row is cancelled by the Cancel button.
    virtual void beforeCancel() {}
    // Stores the pending row; a window whose rows other tables copy overrides it to bring them
    // in step in the same transaction.
    virtual void postRow();

    // Starts a new row: empty, or a copy of the current row.
    void startRow(bool copy);
    void setEditingButtons(bool editing);
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QString& caption, void (DetailWindow::*slot)());
    void reportInvalidDate(const QString& text);

    Dataset& dataset_;
    FieldBinder* binder_;
    QHBoxLayout* buttons_;
    QFormLayout* form_;
    QHBoxLayout* bottom_;
    QPushButton* copy_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* new_ = nullptr;
    QWidget* firstEditor_ = nullptr;
    bool shown_ = false;
};
