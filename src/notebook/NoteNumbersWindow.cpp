/*
 * Builds a modal form with one spin box per Field, in the given order, under OK and Cancel buttons
 * that accept or reject the dialog. The caller reads each result back by its position in the list
 * with value().
 */
#include "NoteNumbersWindow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

NoteNumbersWindow::NoteNumbersWindow(const QString& caption, const QList<Field>& fields,
                                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    for (const Field& field : fields) {
        auto* editor = new QSpinBox;
        editor->setObjectName(QString::fromLatin1(field.name));
        // The range is set before the value, so the starting value is clamped into this Field's
        // range rather than into the spin box's default range.
        editor->setRange(field.minimum, field.maximum);
        editor->setValue(field.value);
        form->addRow(field.label, editor);
        editors_.append(editor);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int NoteNumbersWindow::value(int field) const {
    return editors_.at(field)->value();
}
