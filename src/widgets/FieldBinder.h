#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Binds editors to the fields of a dataset's current row, as data-aware controls: each editor
// shows its field and follows the row as it moves or changes; a change the user makes is
// written into the row, starting an edit when the dataset edits automatically. While the row
// cannot be changed (browsing with automatic editing off, or no row at all) the editors are
// read-only.
//
// Text editors write each keystroke. Editors whose text is only a value once it is complete
// (dates) write when they lose the focus, or when the dataset asks for the row's values before
// it is posted or left.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }

    // A text field.
    void bindText(QLineEdit* editor, const QString& field);
    // A text field edited in an editable combo box; a choice from its list is written too.
    void bindComboText(QComboBox* editor, const QString& field);
    // A Boolean field (or an integer field holding 1 and 0).
    void bindCheck(QCheckBox* editor, const QString& field);
    // A whole number; an empty editor stores no value.
    void bindInteger(QLineEdit* editor, const QString& field);
    // A date, shown and typed as yyyy-MM-dd (a few other forms are understood); a text that is
    // not a date leaves the field empty, after invalidDate() has been announced.
    void bindDate(QLineEdit* editor, const QString& field);
    // A memo (long text) field.
    void bindMemo(QPlainTextEdit* editor, const QString& field);

    // Writes what the editors show and the row does not hold yet (as leaving them would); the
    // dataset asks for this before it posts or leaves the row.
    void commit();
    // Shows the row's values again and sets whether the editors can change them.
    void refresh();
    // Whether the user can change the row now.
    bool canChange() const;
    // Keeps the editors read-only whatever the dataset's state, as a window that only shows.
    void setReadOnly(bool readOnly);

    static QVariant parseDate(const QString& text);

Q_SIGNALS:
    // A date editor held a text that is not a date; the field and the editor are emptied
    // right after this signal.
    void invalidDate(QLineEdit* editor, const QString& text);

private:
    struct Binding {
        QPointer<QWidget> editor;
        QString field;
        std::function<void()> show;        // field -> editor
        std::function<void()> commit;      // editor -> field, when it differs
        std::function<void(bool)> setOpen; // editable or read-only
    };

    void add(Binding binding);
    // Writes a value the user entered; false when the row cannot be changed now.
    bool write(const QString& field, const QVariant& value);
    QVariant value(const QString& field) const;

    QPointer<Dataset> dataset_;
    std::vector<Binding> bindings_;
    bool showing_ = false; // values are being put into the editors, not typed
    bool readOnly_ = false;
};
