/*
 * Turns a person's stored date text into the form people read, and checks text a user typed for
 * one. Both functions read the same layout: four digits of year, two of month and two of day,
 * where zero parts mean unknown.
 */
#include "PersonDates.h"

#include <QDate>
#include <QRegularExpression>

QString FormatPersonDate(const QString& text, const QLocale& locale) {
    if (text == noPersonDate || text.size() < 8)
        return {};
    const QString year = text.left(4) == QLatin1String("0000") ? QString() : text.left(4);
    // A month of 00, or any number outside 1 to 12, adds nothing. A month of 03 adds the locale's
    // short name and a space, so "19000300" reads "Mar 1900".
    const int monthNumber = text.mid(4, 2).toInt();
    const QString month = monthNumber >= 1 && monthNumber <= 12
                              ? locale.monthName(monthNumber, QLocale::ShortFormat) + u' '
                              : QString();
    const QString dayText = text.right(2);
    const QString day = dayText == QLatin1String("00") ? QString() : dayText + u' ';
    return day + month + year;
}

std::optional<QString> personDateProblem(const QString& text) {
    if (text.isEmpty() || text == noPersonDate)
        return std::nullopt;
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    if (!eightDigits.match(text).hasMatch())
        return QStringLiteral("'%1' is not a date: write it as eight digits, year, month and "
                              "day (YYYYMMDD), with 00 for an unknown month or day")
            .arg(text);
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    const int day = text.right(2).toInt();
    if (year < 1)
        return QStringLiteral("'%1' has no year: years start at 0001").arg(text);
    if (month > 12)
        return QStringLiteral("'%1' has no month %2: months are 01 to 12, or 00 when unknown")
            .arg(text)
            .arg(month);
    if (day > 0 && month == 0)
        return QStringLiteral("'%1' has a day without its month: write 00 for the day too, or "
                              "the month")
            .arg(text);
    // With the month unknown, any day up to 31 passes. Otherwise QDate gives the month's real
    // length, so "19000229" is refused (28 days) while "20000229" passes.
    const int lastDay = month > 0 ? QDate(year, month, 1).daysInMonth() : 31;
    if (day > lastDay)
        return QStringLiteral("'%1' has no day %2: the month has %3 days")
            .arg(text)
            .arg(day)
            .arg(lastDay);
    return std::nullopt;
}
