#pragma once

#include <QString>

#include <span>

// How a family file's coded values read on the screen. Each rule turns the value as stored (as
// text) into what the user sees; none changes stored data.

// A Relatively Yours 3 name part, trimmed; "//" (the program's mark of a missing name) reads
// as nothing.
QString FormatRy3Name(const QString& text);
// A Relatively Yours 3 date, "YYYYMMDDq" with dots for unknown parts and an optional qualifier
// letter: "12 Mar 1900", "Before 1900"; anything it cannot read shows as nothing.
QString FormatRy3Date(const QString& text);
// A Relatively Yours 3 sex letter: "Female", "Male" or "Unknown".
QString FormatRy3Gender(const QString& text);

// A Legacy Family Tree date: a qualifier code, then day, month and year of the date and of
// the second date of a range ("12 Mar 1900", "Between 1900 - 1910", "Bad Date").
QString FormatLegacyDate(const QString& text);
// Legacy's gender number: 0 "Male", 1 "Female", 2 "Unknown", nothing for any other.
QString FormatLegacyGender(const QString& text);
// Legacy's living flag: 0 "Yes", 1 "No", 2 "Unknown", nothing for any other.
QString FormatLegacyLiving(const QString& text);
// A Legacy To-Do item's codes; a value without a name shows as stored.
QString FormatToDoStatus(const QString& text);
QString FormatToDoType(const QString& text);
QString FormatToDoPriority(const QString& text);

using DisplayRule = QString (*)(const QString&);

// Where a rule applies: a column of a grid view or a row of a property grid of one window.
struct DisplayRuleUse {
    const char* window;
    const char* view;
    const char* field;
    DisplayRule rule;
};

// Every column and row of every window that shows a family file's values through a rule.
std::span<const DisplayRuleUse> displayRuleUses();
// The rule of a field in a view of a window (view and field compared without regard to case);
// null when the field shows as stored.
DisplayRule displayRuleFor(const char* window, const QString& view, const QString& field);

class Database;

// Makes a rule an SQL function of one argument on the connection, so that conditions the user
// builds compare what the list shows ("Female") rather than what the file stores (1).
void addDisplayRuleFunction(Database& db, const char* name, DisplayRule rule);
