#pragma once

#include "store/Dataset.h"

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

// One condition of the Report Filter Setup: a field, a test and a value. In a value, "*"
// stands for any run of characters.
struct ReportCondition {
    enum class Test { Equals, NotEquals, Less, Greater, IsEmpty, IsNotEmpty };
    QString field;
    Test test = Test::Equals;
    QString value;
};

// The filter of the conditions, which every one (or, with matchAll false, any one) of the rows
// meets; texts compare without regard to case and values are bound. Conditions whose field is
// not in `allowed` are left out, as are those with an empty value that need one; no condition
// left gives no filter.
std::optional<Filter> reportFilter(const std::vector<ReportCondition>& conditions, bool matchAll,
                                   const QStringList& allowed);

// The fields of `dataset` that a report's filter may test, in the dataset's order.
QStringList filterableFields(const Dataset& dataset, const QStringList& allowed);

// "Report Filter Setup": the user builds conditions on the allowed fields of a dataset. OK
// filters the dataset with them; a window closed without a condition leaves it as it was.
class ReportFilterDialog : public QDialog {
    Q_OBJECT
public:
    ReportFilterDialog(Dataset& dataset, const QStringList& allowed, QWidget* parent = nullptr);

    // Sets the condition of row `row` (0 to 3), as the user would choose it.
    void setCondition(int row, const ReportCondition& condition);
    std::vector<ReportCondition> conditions() const;

    QRadioButton* rbAll;
    QRadioButton* rbAny;

public Q_SLOTS:
    // Filters the dataset with the conditions (keeping a filter it already had) and closes;
    // without a condition it closes as Cancel does.
    void accept() override;

private:
    struct Row {
        QComboBox* field;
        QComboBox* test;
        QLineEdit* value;
    };
    static constexpr int rowCount = 4;

    Dataset& dataset_;
    QStringList allowed_;
    std::vector<Row> rows_;
};
