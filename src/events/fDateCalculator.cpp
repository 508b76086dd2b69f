/*
 * A dialog with two date editors, each beside a label that names its day of the week, and a
 * Calculate button that writes the whole days between them into lblDays. Each editor's lowest date
 * stands for "empty": the editor shows a blank there, enteredDate turns it into nothing, and the
 * labels and the result then show noDate. The day-of-week labels follow their editors through
 * dateChanged. The result changes only when Calculate is clicked.
 */
#include "fDateCalculator.h"

#include "EventDate.h"
#include "widgets/Icons.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// The editors' lowest date stands for "no date": they show it empty. Qt's date editors reach
// no further back than this, so no date a user can choose is lost to it.
const QDate emptyDate(100, 1, 1);

// Shown as the tooltip of the window and of each date editor.
const QString calendarHint = QStringLiteral(
    "Dates are counted in the Gregorian calendar, also before it was adopted (1582; 1752 in "
    "Britain and its colonies). Convert a Julian (Old Style) date before entering it.");

} // namespace

// Shared by both day-of-week labels and the result, in this window and wherever the static is
// read.
const QString TfmDateCalculator::noDate = QStringLiteral("---");

TfmDateCalculator::TfmDateCalculator(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmDateCalculator"));
    setWindowTitle(QStringLiteral("Date Calculator"));
    setToolTip(calendarHint);
    // The labels must exist before makeDateEditor, which connects each editor to its label.
    lblDateDayofWeekFirst = new QLabel(noDate, this);
    lblDateDayofWeekFirst->setObjectName(QStringLiteral("lblDateDayofWeekFirst"));
    lblDateDayofWeekSecond = new QLabel(noDate, this);
    lblDateDayofWeekSecond->setObjectName(QStringLiteral("lblDateDayofWeekSecond"));
    edDateFirst = makeDateEditor("edDateFirst", lblDateDayofWeekFirst);
    edDateSecond = makeDateEditor("edDateSecond", lblDateDayofWeekSecond);
    lblDays = new QLabel(noDate, this);
    lblDays->setObjectName(QStringLiteral("lblDays"));
    // The result can be selected with the mouse and copied.
    lblDays->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnCalculate = new QPushButton(QStringLiteral("Calculate"), this);
    btnCalculate->setObjectName(QStringLiteral("btnCalculate"));
    connect(btnCalculate, &QPushButton::clicked, this, &TfmDateCalculator::CalculateClick);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setIcon(themeIcon("dialog-cancel"));
    // Cancel never becomes the button that Return presses; Return is left to Calculate.
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Day of the Week"), this), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("First Date"), this), 1, 0);
    layout->addWidget(edDateFirst, 1, 1);
    layout->addWidget(lblDateDayofWeekFirst, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Second Date"), this), 2, 0);
    layout->addWidget(edDateSecond, 2, 1);
    layout->addWidget(lblDateDayofWeekSecond, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("Days"), this), 3, 2);
    layout->addWidget(btnCalculate, 4, 1);
    layout->addWidget(lblDays, 4, 2);
    layout->addWidget(btnCancel, 5, 2);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QDateEdit* TfmDateCalculator::makeDateEditor(const char* name, QLabel* dayOfWeek) {
    auto* editor = new QDateEdit(this);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setCalendarPopup(true);
    // Together with the special value text below, the minimum date shows as a single blank.
    editor->setMinimumDate(emptyDate);
    editor->setSpecialValueText(QStringLiteral(" "));
    // Four-digit years: short formats of many locales have two, which cannot tell 1620 from 1920.
    editor->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    editor->setToolTip(calendarHint);
    // Cleared before the connection, so the label keeps noDate from construction rather than being
    // set again here.
    clearDate(editor);
    // The label is the connection's context, so the connection ends with the label.
    connect(editor, &QDateEdit::dateChanged, dayOfWeek, [editor, dayOfWeek] {
        const std::optional<QDate> date = enteredDate(editor);
        // Day names come from the current locale; an empty editor shows noDate.
        dayOfWeek->setText(date ? QLocale().dayName(date->dayOfWeek()) : noDate);
    });
    return editor;
}

std::optional<QDate> TfmDateCalculator::enteredDate(const QDateEdit* editor) {
    // Only the exact lowest date counts as empty.
    if (editor->date() == emptyDate)
        return std::nullopt;
    return editor->date();
}

void TfmDateCalculator::clearDate(QDateEdit* editor) {
    editor->setDate(emptyDate);
}

// Without both dates there is nothing to count.
void TfmDateCalculator::CalculateClick() {
    const std::optional<QDate> first = enteredDate(edDateFirst);
    const std::optional<QDate> second = enteredDate(edDateSecond);
    // The sign follows the order: first 1 Jan 2000 and second 31 Dec 1999 give -1.
    lblDays->setText(first && second ? QString::number(daysBetween(*first, *second)) : noDate);
}
