#pragma once

#include <QDialog>

#include <optional>

class QDate;
class QDateEdit;
class QLabel;
class QPushButton;

// "Date Calculator": the days of the week of two dates and the whole days between them. Dates
// are counted in the proleptic Gregorian calendar, also before the calendar was adopted (1582,
// 1752 in Britain and its colonies), as the window's hint says; a date written in the Julian
// calendar (Old Style) is converted before it is entered. It touches no table.
class TfmDateCalculator : public QDialog {
    Q_OBJECT
public:
    explicit TfmDateCalculator(QWidget* parent = nullptr);

    // What a day-of-week label and the result show while a date is missing.
    static const QString noDate;

    QDateEdit *edDateFirst, *edDateSecond;
    QLabel *lblDateDayofWeekFirst, *lblDateDayofWeekSecond, *lblDays;
    QPushButton *btnCalculate, *btnCancel;

    // The date an editor holds; nothing while it shows empty.
    static std::optional<QDate> enteredDate(const QDateEdit* editor);
    // Empties an editor, as it is when the window opens.
    static void clearDate(QDateEdit* editor);

public Q_SLOTS:
    void CalculateClick();

private:
    QDateEdit* makeDateEditor(const char* name, QLabel* dayOfWeek);
};
