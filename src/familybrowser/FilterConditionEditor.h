#pragma once

#include "store/Dataset.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QVBoxLayout;

// A column the user may put a condition on: its field, its heading, and the SQL function
// that turns the stored value into what the list shows (null when it shows as stored).
struct FilterColumn {
    const char* field;
    const char* caption;
    const char* shownAs = nullptr;
};

// Builds a condition on a list's columns as data: rows of column, comparison and value, all
// of them or any of them to hold. Texts are compared without regard to case with what the
// list shows; "*" in a value stands for any characters. The condition it gives binds every
// value the user typed, and names only the columns it was given.
class FilterConditionEditor : public QWidget {
    Q_OBJECT
public:
    enum class Comparison { Equals, NotEquals, Like, BeginsWith, Contains, Blank, NotBlank };

    explicit FilterConditionEditor(std::vector<FilterColumn> columns, QWidget* parent = nullptr);

    // Adds a row: the column by field name, the comparison and the value.
    void addCondition(const QString& field, Comparison comparison, const QString& value);
    void clearConditions();
    // Whether every row must hold (else any one).
    void setMatchAll(bool all);
    // The condition; empty when no row has a column.
    Filter filter() const;

private:
    struct Row {
        QWidget* widget;
        QComboBox* column;
        QComboBox* comparison;
        QComboBox* value;
    };
    Row& addRow();
    void removeRow(QWidget* widget);
    Filter rowCondition(const Row& row) const;

    std::vector<FilterColumn> columns_;
    QComboBox* match_;
    QVBoxLayout* rowsLayout_;
    std::vector<Row> rows_;
};
