/*
 * Binds editors to fields of the dataset's current row through one Binding per editor, holding
 * three closures: show copies the field into the editor, commit copies the editor back when the
 * two differ, and setOpen makes the editor editable or read-only. The dataset's change and state
 * signals call refresh, which reruns show and setOpen for every editor that still exists, with
 * showing_ set so that text put in by code is not written back. The dataset's request before
 * posting or leaving the row calls commit. User edits go through write, which refuses while
 * showing or while canChange is false and reports any error. A refused edit calls refresh, so the
 * editor shows the row's value again.
 */
#include "FieldBinder.h"

#include "ErrorReport.h"
#include "store/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

#include <memory>

namespace {

// One format serves for showing and for storing, so a date that parseDate stores reads back in
// exactly the form it was shown.
const QString isoDate = QStringLiteral("yyyy-MM-dd");

// Sets a line edit's text only when it differs, so that the caret of an editor being typed
// into stays where it is.
void showText(QLineEdit* editor, const QString& text) {
    if (editor->text() != text)
        editor->setText(text);
}

// Takes either a QDate or ISO text; anything that does not give a valid date shows as an empty
// editor rather than as its raw text.
QString dateText(const QVariant& value) {
    const QDate date = value.typeId() == QMetaType::QDate
                           ? value.toDate()
                           : QDate::fromString(value.toString(), Qt::ISODate);
    return date.isValid() ? date.toString(isoDate) : QString();
}

} // namespace

FieldBinder::FieldBinder(Dataset* dataset, QObject* parent)
    : QObject(parent)
    , dataset_(dataset) {
    // Both a change of values (a move, a reload) and a change of state (browse to edit and back)
    // must re-show the values and re-decide the read-only flags.
    connect(dataset, &Dataset::dataChanged, this, &FieldBinder::refresh);
    connect(dataset, &Dataset::stateChanged, this, &FieldBinder::refresh);
    // Editors that only write when complete (dates) get their pending text in before the dataset
    // posts or leaves the row.
    connect(dataset, &Dataset::recordUpdateRequested, this, &FieldBinder::commit);
}

bool FieldBinder::canChange() const {
    // readOnly_ overrides everything; with autoEdit a change made while browsing is allowed,
    // because setValue then starts the edit; a deleted dataset (the QPointer turns null) gives
    // false.
    return !readOnly_ && dataset_ && dataset_->active() &&
           (dataset_->editing() || dataset_->autoEdit());
}

QVariant FieldBinder::value(const QString& field) const {
    // An inactive or deleted dataset gives a null QVariant, which shows as empty text or an
    // unchecked box.
    if (!dataset_ || !dataset_->active())
        return {};
    return dataset_->value(field);
}

bool FieldBinder::write(const QString& field, const QVariant& value) {
    // showing_ stops the echo of show(), such as textChanged from setPlainText, from being written
    // back; false also comes back when setValue throws and the error has been reported.
    if (showing_ || !canChange())
        return false;
    return runReportingErrors([&] { dataset_->setValue(field, value); });
}

void FieldBinder::add(Binding binding) {
    bindings_.push_back(std::move(binding));
    // The new editor shows the current value at once, under the same guard refresh uses.
    const QScopedValueRollback guard(showing_, true);
    bindings_.back().show();
    bindings_.back().setOpen(canChange());
}

void FieldBinder::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // The editors' read-only flags follow the new setting straight away.
    refresh();
}

void FieldBinder::refresh() {
    const QScopedValueRollback guard(showing_, true);
    const bool open = canChange();
    for (const Binding& b : bindings_) {
        // An editor that has been destroyed leaves its Binding in the list; the null QPointer
        // makes it skipped here and in commit.
        if (!b.editor)
            continue;
        b.show();
        b.setOpen(open);
    }
}

void FieldBinder::commit() {
    for (const Binding& b : bindings_) {
        if (b.editor)
            b.commit();
    }
}

void FieldBinder::bindText(QLineEdit* editor, const QString& field) {
    // textEdited fires only for typing, not for setText from show(), so no guard is needed; each
    // keystroke is written at once.
    connect(editor, &QLineEdit::textEdited, this, [this, editor, field](const QString& text) {
        if (!write(field, text))
            refresh();
    });
    add({editor, field, [=, this] { showText(editor, value(field).toString()); },
         [=, this] {
             // Keystrokes are already written, so commit usually finds text and field equal and
             // writes nothing.
             if (canChange() && value(field).toString() != editor->text())
                 write(field, editor->text());
         },
         [editor](bool open) { editor->setReadOnly(!open); }});
}

void FieldBinder::bindComboText(QComboBox* editor, const QString& field) {
    QLineEdit* line = editor->lineEdit();
    // Typing arrives through the combo's line edit, a choice from the list through textActivated;
    // both write the same way.
    connect(line, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        if (!write(field, text))
            refresh();
    });
    connect(editor, &QComboBox::textActivated, this, [this, field](const QString& text) {
        if (!write(field, text))
            refresh();
    });
    add({editor, field, [=, this] { showText(line, value(field).toString()); },
         [=, this] {
             if (canChange() && value(field).toString() != line->text())
                 write(field, line->text());
         },
         [line](bool open) { line->setReadOnly(!open); }});
}

void FieldBinder::bindCheck(QCheckBox* editor, const QString& field) {
    // A click while the row cannot be changed is taken back.
    connect(editor, &QCheckBox::clicked, this, [this, field](bool on) {
        if (!write(field, on))
            refresh();
    });
    // The click is written as it happens, so commit has nothing to do; the box stays clickable,
    // and a refused click is undone by refresh.
    add({editor, field, [=, this] { editor->setChecked(value(field).toBool()); }, [] {},
         [](bool) {}});
}

void FieldBinder::bindInteger(QLineEdit* editor, const QString& field) {
    editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), editor));
    const auto number = [editor]() -> QVariant {
        bool ok = false;
        // Empty text or a lone "-" fails toLongLong and gives a null QVariant, which clears the
        // field.
        const qint64 n = editor->text().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    connect(editor, &QLineEdit::textEdited, this, [this, field, number] {
        if (!write(field, number()))
            refresh();
    });
    add({editor, field,
         [=, this] {
             const QVariant v = value(field);
             // A null field shows as empty text, not as "0".
             showText(editor, v.isNull() ? QString() : QString::number(v.toLongLong()));
         },
         [=, this] {
             // Compares the values, not the texts, so "007" typed over a stored 7 writes nothing.
             if (canChange() && value(field) != number())
                 write(field, number());
         },
         [editor](bool open) { editor->setReadOnly(!open); }});
}

QVariant FieldBinder::parseDate(const QString& text) {
    // Blank or whitespace-only text gives a null value, which clears the field without an
    // invalidDate signal.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QLocale locale;
    // The formats are tried in order and the first valid reading wins, so ISO goes first; month
    // names and the short and long forms come from the default locale. The result is ISO text, not
    // a QDate.
    for (const QString& format :
         {isoDate, QStringLiteral("d MMM yyyy"), QStringLiteral("d MMMM yyyy"),
          locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)}) {
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid())
            return date.toString(isoDate);
    }
    return {};
}

void FieldBinder::bindDate(QLineEdit* editor, const QString& field) {
    editor->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    // A date being typed is no value yet: other changes to the row leave it as typed.
    auto typing = std::make_shared<bool>(false);
    connect(editor, &QLineEdit::textEdited, this, [typing] { *typing = true; });
    // Runs on editingFinished (Enter or loss of focus) and on the dataset's commit request; it
    // does nothing unless something has been typed since the last commit.
    const auto commitDate = [this, editor, field, typing] {
        if (!*typing || !canChange())
            return;
        *typing = false;
        const QVariant date = parseDate(editor->text());
        // Only text that is not blank yet will not parse is announced; either way a null is then
        // written.
        if (date.isNull() && !editor->text().trimmed().isEmpty())
            Q_EMIT invalidDate(editor, editor->text());
        write(field, date);
        // Rewrites the editor in yyyy-MM-dd form, or empties it when the date was refused, so it
        // shows exactly what was stored.
        showText(editor, dateText(date));
    };
    connect(editor, &QLineEdit::editingFinished, this, commitDate);
    add({editor, field,
         [=, this] {
             // A half-typed date survives a refresh caused by another field while the row is in
             // edit; in any other state it is dropped and the stored value is shown.
             if (*typing && dataset_ && dataset_->editing())
                 return;
             *typing = false;
             showText(editor, dateText(value(field)));
         },
         commitDate, [editor](bool open) { editor->setReadOnly(!open); }});
}

void FieldBinder::bindMemo(QPlainTextEdit* editor, const QString& field) {
    // textChanged also fires when show() calls setPlainText, hence the showing_ check; the
    // comparison skips writes that would change nothing.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, field] {
        if (showing_)
            return;
        if (value(field).toString() != editor->toPlainText() &&
            !write(field, editor->toPlainText()))
            refresh();
    });
    add({editor, field,
         [=, this] {
             const QString text = value(field).toString();
             if (editor->toPlainText() != text)
                 editor->setPlainText(text);
         },
         [] {}, [editor](bool open) { editor->setReadOnly(!open); }});
}
