#pragma once

#include <QDialog>

class QSpinBox;

// A small modal window that asks for a few whole numbers, each with its label, range and
// starting value: the sizes of a new table, of a cell split, the properties of a table.
class NoteNumbersWindow : public QDialog {
    Q_OBJECT
public:
    struct Field {
        const char* name;
        QString label;
        int minimum;
        int maximum;
        int value;
    };

    NoteNumbersWindow(const QString& caption, const QList<Field>& fields,
                      QWidget* parent = nullptr);

    int value(int field) const;
    QSpinBox* editor(int field) const { return editors_.at(field); }

private:
    QList<QSpinBox*> editors_;
};
