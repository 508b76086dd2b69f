/*
 * Builds a modal window that adds, copies, edits or only shows one row of a shared dataset through
 * bound editors. The constructor stacks three layouts: a row of command buttons, a form of
 * labelled editors, and a bottom row of buttons. The first time the window is shown, FormShow
 * starts the mode kept in the "tag" property. Every dataset call runs through runReportingErrors,
 * so a failure is shown to the user and the command stops there. setEditingButtons swaps Copy and
 * Add against Save as a row starts, and again after a successful post.
 */
#include "DetailWindow.h"

#include "store/Dataset.h"
#include "ui/Interaction.h"
#include "widgets/ErrorReport.h"
#include "widgets/FieldBinder.h"
#include "widgets/Icons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

DetailWindow::DetailWindow(Dataset& dataset, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , dataset_(dataset)
    , binder_(new FieldBinder(&dataset, this))
    , buttons_(new QHBoxLayout)
    , form_(new QFormLayout)
    , bottom_(new QHBoxLayout) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize sizes the dialog to its layout's size hint, so each editor a subclass adds
    // grows the window and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(buttons_);
    layout->addLayout(form_);
    layout->addLayout(bottom_);
    // The top row's stretch stays last because addButton inserts before it, which keeps command
    // buttons on the left in the order they are added; the bottom row's stretch comes first, so
    // bottom buttons are appended to its right.
    buttons_->addStretch();
    bottom_->addStretch();
    // The editor argument is dropped; only the rejected text goes into the warning.
    connect(binder_, &FieldBinder::invalidDate, this,
            [this](QLineEdit*, const QString& text) { reportInvalidDate(text); });
}

int DetailWindow::mode() const {
    // The opener sets the dynamic "tag" property; a window without it gets toInt() == 0, which is
    // NewRow.
    return property("tag").toInt();
}

void DetailWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // shown_ limits FormShow to the first show, so hiding and showing the window again does not
    // start a second row.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void DetailWindow::FormShow() {
    // Any value other than NewRow or EditRow, ShowRow included, only locks the editors and leaves
    // the buttons as they are.
    if (mode() == NewRow)
        newExecute();
    else if (mode() == EditRow)
        editExecute();
    else
        binder_->setReadOnly(true);
}

// Buttons ------------------------------------------------------------------------------------

QPushButton* DetailWindow::addButton(const char* name, const QString& caption,
                                     void (DetailWindow::*slot)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Without auto-default, Enter pressed in an editor does not click a button just because it has
    // focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

QPushButton* DetailWindow::addCopyButton(const char* name, const QString& caption) {
    // copy_, save_ and new_ are remembered for setEditingButtons; Edit and command buttons are
    // not, so they never change state.
    copy_ = addButton(name, caption, &DetailWindow::copyExecute);
    copy_->setIcon(themeIcon("edit-copy"));
    return copy_;
}

QPushButton* DetailWindow::addSaveButton(const char* name, const QString& caption) {
    save_ = addButton(name, caption, &DetailWindow::saveExecute);
    save_->setIcon(themeIcon("document-save"));
    return save_;
}

QPushButton* DetailWindow::addNewButton(const char* name, const QString& caption) {
    new_ = addButton(name, caption, &DetailWindow::newExecute);
    new_->setIcon(themeIcon("document-new"));
    return new_;
}

QPushButton* DetailWindow::addEditButton(const char* name, const QString& caption) {
    QPushButton* button = addButton(name, caption, &DetailWindow::editExecute);
    button->setIcon(themeIcon("document-edit"));
    return button;
}

// Unlike addButton, no slot is connected; the window wires the returned button itself.
QPushButton* DetailWindow::addCommandButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

QPushButton* DetailWindow::addCancelButton(const char* name, const QString& caption) {
    QPushButton* button = addBottomButton(name, caption);
    button->setIcon(themeIcon("dialog-cancel"));
    connect(button, &QPushButton::clicked, this, &DetailWindow::cancelExecute);
    return button;
}

QPushButton* DetailWindow::addBottomButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    bottom_->addWidget(button);
    return button;
}

void DetailWindow::setEditingButtons(bool editing) {
    // A button the window never added is null and is skipped, so any of Copy, Add and Save may be
    // left out.
    for (QPushButton* button : {copy_, new_}) {
        if (button)
            button->setEnabled(!editing);
    }
    if (save_)
        save_->setEnabled(editing);
}

// Editors ------------------------------------------------------------------------------------

void DetailWindow::addRow(const QString& label, QWidget* editor) {
    form_->addRow(label, editor);
}

void DetailWindow::addWidget(QWidget* widget) {
    form_->addRow(widget);
}

QLineEdit* DetailWindow::textEditor(const char* name, const QString& field) {
    auto* editor = new QLineEdit(this);
    editor->setObjectName(QString::fromLatin1(name));
    // fieldIndex is checked before field() so an unknown name is never looked up; an unknown field
    // or size 0 leaves the length unlimited, while for example size 40 stops typing at 40
    // characters.
    const int size = dataset_.fieldIndex(field) >= 0 ? dataset_.field(field).size : 0;
    if (size > 0)
        editor->setMaxLength(size);
    binder_->bindText(editor, field);
    return editor;
}

QLineEdit* DetailWindow::addText(const char* name, const QString& label, const QString& field) {
    QLineEdit* editor = textEditor(name, field);
    addRow(label, editor);
    return editor;
}

QLineEdit* DetailWindow::addInteger(const char* name, const QString& label, const QString& field) {
    auto* editor = new QLineEdit(this);
    editor->setObjectName(QString::fromLatin1(name));
    binder_->bindInteger(editor, field);
    addRow(label, editor);
    return editor;
}

QLineEdit* DetailWindow::addDate(const char* name, const QString& label, const QString& field) {
    auto* editor = new QLineEdit(this);
    editor->setObjectName(QString::fromLatin1(name));
    binder_->bindDate(editor, field);
    addRow(label, editor);
    return editor;
}

QComboBox* DetailWindow::comboEditor(const char* name, const QString& field,
                                     const QStringList& items) {
    auto* editor = new QComboBox(this);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setEditable(true);
    // Editable with NoInsert: the user may type a value outside `items`, and it is not added to
    // the list.
    editor->setInsertPolicy(QComboBox::NoInsert);
    editor->addItems(items);
    const int size = dataset_.fieldIndex(field) >= 0 ? dataset_.field(field).size : 0;
    if (size > 0)
        editor->lineEdit()->setMaxLength(size);
    binder_->bindComboText(editor, field);
    return editor;
}

QComboBox* DetailWindow::addCombo(const char* name, const QString& label, const QString& field,
                                  const QStringList& items) {
    QComboBox* editor = comboEditor(name, field, items);
    addRow(label, editor);
    return editor;
}

QPlainTextEdit* DetailWindow::addMemo(const char* name, const QString& label,
                                      const QString& field) {
    auto* editor = new QPlainTextEdit(this);
    editor->setObjectName(QString::fromLatin1(name));
    // Tab moves to the next editor instead of typing a tab into the memo.
    editor->setTabChangesFocus(true);
    binder_->bindMemo(editor, field);
    addRow(label, editor);
    return editor;
}

void DetailWindow::reportInvalidDate(const QString& text) {
    Interaction::current().showMessage(
        {MessageIcon::Warning, QStringLiteral("Warning"),
         QStringLiteral("'%1' is not a valid date").arg(text) +
             QStringLiteral(" - Please re-enter\r\n\r\nSelect OK to continue"),
         MessageButton::Ok, MessageButton::Ok, true});
}

// Commands -----------------------------------------------------------------------------------

void DetailWindow::startRow(bool copy) {
    binder_->setReadOnly(false);
    setEditingButtons(true);
    // The guard resets copy-on-append on every exit from startRow, whether it returns early,
    // finishes, or is left by an exception, so a later plain append never copies by mistake.
    const auto copyOff = qScopeGuard([this] { dataset_.setCopyOnAppend(false); });
    dataset_.setCopyOnAppend(copy);
    // If insert fails, the error has been shown and focus and rowStarted are skipped, while the
    // editors stay writable and the buttons stay in their editing state.
    if (!runReportingErrors([this] { dataset_.insert(); }))
        return;
    if (firstEditor_)
        firstEditor_->setFocus();
    rowStarted();
}

void DetailWindow::newExecute() {
    startRow(false);
}

void DetailWindow::copyExecute() {
    startRow(true);
}

void DetailWindow::editExecute() {
    binder_->setReadOnly(false);
    setEditingButtons(true);
    // Same steps as startRow, except that the current row is put into edit instead of appending a
    // new one.
    if (!runReportingErrors([this] { dataset_.edit(); }))
        return;
    if (firstEditor_)
        firstEditor_->setFocus();
    rowStarted();
}

// A post that fails (a refused value, an engine error) keeps the row pending and the buttons
// as they are, so the user can correct it.
void DetailWindow::saveExecute() {
    dataset_.updateRecord();
    // updateRecord runs first; the save goes on only while a row is still pending and the window's
    // canSave accepts it.
    if (!dataset_.editing() || !canSave())
        return;
    // beforeSave and postRow share one guarded call, so an exception in beforeSave skips the post.
    // The buttons switch back only when the call returned normally and the dataset has left
    // editing.
    if (runReportingErrors([this] {
            beforeSave();
            postRow();
        }) &&
        !dataset_.editing())
        setEditingButtons(false);
}

void DetailWindow::postRow() {
    dataset_.post();
}

void DetailWindow::cancelExecute() {
    // beforeCancel sees the row while it is still pending; cancel then drops it, and reject closes
    // the dialog with a rejected result.
    beforeCancel();
    dataset_.cancel();
    reject();
}
