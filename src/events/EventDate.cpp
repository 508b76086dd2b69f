/*
 * Turns the date builder's rows into an event's date text and its sort key, and counts the days
 * between two dates. The row texts are built by rowText, which changes the row it gets, so
 * ComposeEventDate leaves each row without a day where it has no month.
 */
#include "EventDate.h"

namespace {

const QString between = QStringLiteral("Between");

// Zero or a negative value shows as nothing.
QString partText(int value) {
    return value > 0 ? QString::number(value) : QString();
}

// Drops a day without a month; the row as text: day, month name and year after one blank each.
QString rowText(DateParts& date, const QLocale& locale) {
    // Changes the caller's row, not a copy.
    if (date.month <= 0)
        date.day = 0;
    const QString month =
        date.month > 0 ? locale.monthName(date.month, QLocale::ShortFormat) : QString();
    return partText(date.day) + QLatin1Char(' ') + month + QLatin1Char(' ') + partText(date.year);
}

} // namespace

QStringList eventDateTypes() {
    return {QStringLiteral("About"),
            QStringLiteral("After"),
            QStringLiteral("BC"),
            QStringLiteral("Before"),
            between,
            QStringLiteral("Calculated"),
            QStringLiteral("Circa"),
            QStringLiteral("On"),
            QString()};
}

QString ComposeEventDate(EventDateParts& parts, const QLocale& locale) {
    QString text = parts.type + QLatin1Char(' ') + rowText(parts.first, locale);
    const QString second = rowText(parts.second, locale);
    // The second row is formatted for every type, so its day is dropped even when the text leaves
    // it out.
    if (parts.type == between)
        text += QStringLiteral(" and ") + second;
    return text;
}

QString eventSortDate(const DateParts& date) {
    if (date.year <= 0)
        return {};
    // The day counts only with a month: year 1850, month 0, day 5 gives "18500000".
    const int day = date.month > 0 ? date.day : 0;
    return QStringLiteral("%1%2%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

qint64 daysBetween(const QDate& first, const QDate& second) {
    return first.daysTo(second);
}
