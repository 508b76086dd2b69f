#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The text that stands for "no date" in a person's date fields.
inline const QString noPersonDate = QStringLiteral("-99999999");

// A person's date (eight digits YYYYMMDD, 00 for an unknown month or day, "-99999999" for no
// date) as it reads: "12 Mar 1900", "Mar 1900", "1900", empty for no date. The month is the
// locale's abbreviation; a month that is no month of the year is left out.
QString FormatPersonDate(const QString& text, const QLocale& locale = QLocale());

// What is wrong with a date typed for a person, for the user to read; nothing when it is empty,
// "-99999999" or eight digits of a year 1 to 9999 with a month 00 to 12 and a day 00 to the
// month's last (any day up to 31 when the month is unknown; the day needs its month).
std::optional<QString> personDateProblem(const QString& text);
