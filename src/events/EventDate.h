#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// One row of the date builder: day, month and year, each 0 when left empty.
struct DateParts {
    int day = 0;
    int month = 0;
    int year = 0;
};

// What the date builder holds: the date type ("About", "Between", ... or empty) and its two
// rows; the second row counts only for "Between".
struct EventDateParts {
    QString type;
    DateParts first;
    DateParts second;
};

// The date types the builder offers, the empty type last.
QStringList eventDateTypes();

// A day without its month means nothing: the day is dropped (set to 0) in each row that has no
// month. Then the event's date text: the type, the first row's day, month name (the locale's
// abbreviation) and year, each after one blank and left blank when empty; for "Between" also
// " and " and the second row the same way. Type "About" with only the year 1900 gives
// "About   1900".
QString ComposeEventDate(EventDateParts& parts, const QLocale& locale = QLocale());

// The first row as the events are sorted by it: YYYYMMDD with 00 for an empty month or day,
// empty without a year.
QString eventSortDate(const DateParts& date);

// The whole days from `first` to `second` in the proleptic Gregorian calendar (the Gregorian
// rules carried back before 1582 and 1752, so dates of any century compare on one scale);
// negative when `second` is earlier.
qint64 daysBetween(const QDate& first, const QDate& second);
