/*
 * Turns coded values of imported family files into display text and makes such rules usable from
 * SQL. Small helpers parse numbers, month numbers and fixed-position parts, and the public Format
 * functions combine them; most show a value they cannot read as nothing, and the To-Do codes show
 * it as stored. A static table records which window, view and field use which rule, and
 * displayRuleFor searches it. addDisplayRuleFunction registers a rule as a one-argument SQLite
 * function whose user data is the rule pointer, called back through displayRuleFunction.
 */
#include "DisplayRules.h"

#include "people/PersonDates.h"
#include "store/AppState.h"
#include "store/Sqlite.h"

#include <sqlite3.h>

#include <optional>

namespace {

// The whole number a numeric rule reads: a signed decimal after leading blanks, the empty text
// counting as 0; nothing for a text that is no number.
std::optional<int> codeNumber(const QString& text) {
    // Blanks are trimmed first, so " 2 " reads as 2 and "x" as nothing; an empty or all-blank text
    // reads as code 0.
    const QString number = text.trimmed();
    if (number.isEmpty())
        return 0;
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The name of code 0, 1, 2 ... of `names`; nothing for any other value.
std::optional<QString> namedCode(const QString& text, std::initializer_list<const char*> names) {
    const std::optional<int> code = codeNumber(text);
    // The bounds come from the list itself: with three names, "1" gives the second, while "3",
    // "-1" or "x" give nothing. Since empty text counts as 0, it takes the first name.
    if (!code || *code < 0 || *code >= int(names.size()))
        return std::nullopt;
    return QString::fromLatin1(names.begin()[*code]);
}

// "Mar " for "03"; nothing for a text that is no month of the year.
std::optional<QString> monthPart(const QString& text) {
    bool ok = false;
    const int month = text.toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return std::nullopt;
    // The month number indexes the abbreviation list from 0, so month 3 takes entry 2; empty or
    // non-numeric text fails toInt and reads as nothing.
    return monthAbbreviations().at(month - 1) + u' ';
}

// A part of a text counted from 1; empty where it runs past the end.
QString part(const QString& text, int from, int length) {
    // For example, part("1012031900", 3, 2) is "12"; a text too short gives a shorter or empty
    // part rather than failing.
    return text.mid(from - 1, length);
}

// One date of a Legacy text: its day, month and year parts, "00" marking an unknown part.
QString legacyDay(const QString& day, const QString& month, const QString& year) {
    const QString unknown = QStringLiteral("00");
    // Each part equal to "00" is left out, and so is a month that monthPart cannot read, so ("00",
    // "03", "1900") gives "Mar 1900". The day is shown as stored.
    const QString dayShown = day.isEmpty() || day == unknown ? QString() : day + u' ';
    const QString monthShown = month == unknown ? QString() : monthPart(month).value_or(QString());
    const QString yearShown = year == unknown ? QString() : year;
    return dayShown + monthShown + yearShown;
}

// The text put before a date for a qualifier code; any code not listed gives null, which makes
// FormatLegacyDate show nothing.
const char* legacyPrefix(QChar code) {
    switch (code.unicode()) {
    case '0':
        return "";
    case '1':
        return "Abt ";
    case '2':
        return "Circa ";
    case '3':
        return "Before ";
    case '4':
        return "After ";
    case '5':
        return "Between ";
    case '6':
        return "BC ";
    case '7':
        return "AD ";
    case '8':
        return "WFT ";
    case 'g':
        return "Est ";
    case 'h':
        return "Calc ";
    case 'F':
        return "From ";
    case 'T':
        return "To ";
    case 's':
        return "Banns ";
    case 't':
        return "Lic ";
    default:
        return nullptr;
    }
}

// An empty qualifier means a plain date with no prefix; a letter not listed, including an
// upper-case one, gives null, and the date shows as nothing.
const char* ry3Prefix(const QString& qualifier) {
    if (qualifier.isEmpty())
        return "";
    switch (qualifier.at(0).unicode()) {
    case 'a':
        return "Abt ";
    case 'c':
        return "Circa ";
    case 'b':
        return "Before ";
    case 'e':
        return "Est ";
    default:
        return nullptr;
    }
}

QString personDate(const QString& text) {
    return FormatPersonDate(text);
}

// displayRuleFor searches this in order and the first match wins. The same view name can belong to
// several windows, as vgPersonDetails does, so the window name tells them apart.
const DisplayRuleUse ruleUses[] = {
    {"RY3 browser", "gRy3Tv", "SURNAME", FormatRy3Name},
    {"RY3 browser", "gRy3Tv", "FIRST", FormatRy3Name},
    {"RY3 browser", "gRy3Tv", "SECOND", FormatRy3Name},
    {"RY3 browser", "gRy3Tv", "SEX", FormatRy3Gender},
    {"RY3 browser", "gRy3Tv", "BORN_YMD", FormatRy3Date},
    {"RY3 browser", "gRy3Tv", "DIED_YMD", FormatRy3Date},
    {"RY3 person detail", "vgPersonDetails", "SURNAME", FormatRy3Name},
    {"RY3 person detail", "vgPersonDetails", "SEX", FormatRy3Gender},
    {"RY3 person detail", "vgPersonDetails", "BORN_YMD", FormatRy3Date},
    {"RY3 person detail", "vgPersonDetails", "DIED_YMD", FormatRy3Date},
    {"RY3 person detail", "gChildrenTv", "Gender", FormatRy3Gender},
    {"RY3 person detail", "gChildrenTv", "Born", FormatRy3Date},
    {"RY3 person detail", "gChildrenTv", "Died", FormatRy3Date},
    {"RY3 person detail", "gEventsTv", "Date", FormatRy3Date},
    {"Legacy browser", "gLegacyTv", "Gender", FormatLegacyGender},
    {"Legacy browser", "gLegacyTv", "BirthD", FormatLegacyDate},
    {"Legacy browser", "gLegacyTv", "DeathD", FormatLegacyDate},
    {"Legacy browser", "gLegacyTv", "BuriedD", FormatLegacyDate},
    {"Legacy browser", "gLegacyTv", "Living", FormatLegacyLiving},
    {"Legacy person detail", "vgPersonDetails", "Gender", FormatLegacyGender},
    {"Legacy person detail", "vgPersonDetails", "Living", FormatLegacyLiving},
    {"Legacy person detail", "vgPersonDetails", "BirthD", FormatLegacyDate},
    {"Legacy person detail", "vgPersonDetails", "ChrisD", FormatLegacyDate},
    {"Legacy person detail", "vgPersonDetails", "DeathD", FormatLegacyDate},
    {"Legacy person detail", "vgPersonDetails", "BuriedD", FormatLegacyDate},
    {"Legacy person detail", "gvFamily", "MDate", FormatLegacyDate},
    {"Legacy person detail", "tvChildren", "Gender", FormatLegacyGender},
    {"Legacy person detail", "tvChildren", "Living", FormatLegacyLiving},
    {"Legacy person detail", "tvChildren", "BirthD", FormatLegacyDate},
    {"Legacy person detail", "tvChildren", "DeathD", FormatLegacyDate},
    {"Legacy person detail", "gvIndivEvents", "EventD", FormatLegacyDate},
    {"Legacy person detail", "vgToDo", "OpenedD", FormatLegacyDate},
    {"Legacy person detail", "vgToDo", "ClosedD", FormatLegacyDate},
    {"Legacy person detail", "vgToDo", "Status", FormatToDoStatus},
    {"Legacy person detail", "vgToDo", "ToDoType", FormatToDoType},
    {"Legacy person detail", "vgToDo", "Priority", FormatToDoPriority},
    {"People", "gPeopleTv", "BirthDate", personDate},
    {"People", "gPeopleTv", "BapDate", personDate},
    {"People", "gPeopleTv", "DeathDate", personDate},
    {"People", "gPeopleTv", "BurialDate", personDate},
};

} // namespace

QString FormatRy3Name(const QString& text) {
    const QString name = text.trimmed();
    return name == QLatin1String("//") ? QString() : name;
}

QString FormatRy3Date(const QString& text) {
    const QString date = text.trimmed();
    // Eight dots is a date with every part unknown, shown as nothing.
    if (date == QLatin1String("........"))
        return {};
    const QString year = date.mid(0, 4);
    const QString month = date.mid(4, 2);
    const QString day = date.mid(6, 2);
    const char* prefix = ry3Prefix(date.mid(8, 1));
    const QString unknownPart = QStringLiteral("..");
    // Fixed positions: "19000312b" gives year 1900, month 03, day 12 and qualifier b, so "Before
    // 12 Mar 1900", and "1900....b" gives "Before 1900". A text without month digits, such as
    // "1900", sends empty text to monthPart and shows as nothing.
    std::optional<QString> monthShown = month == unknownPart ? QString() : monthPart(month);
    if (!prefix || !monthShown)
        return {};
    const QString dayShown = day == unknownPart ? QString() : day + u' ';
    const QString yearShown = year == QLatin1String("....") ? QString() : year;
    return QString::fromLatin1(prefix) + dayShown + *monthShown + yearShown;
}

QString FormatRy3Gender(const QString& text) {
    if (text.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Female");
    if (text.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Male");
    return QStringLiteral("Unknown");
}

QString FormatLegacyDate(const QString& text) {
    if (text.size() < 2)
        return {};
    const QChar qualifier = text.at(0);
    if (qualifier == u':')
        return QStringLiteral("Bad Date");
    const char* prefix = legacyPrefix(qualifier);
    if (!prefix)
        return {};
    // The second character is skipped; the first date's day, month and year start at positions 3,
    // 5 and 7, so "1012031900" gives "Abt 12 Mar 1900".
    const QString first = legacyDay(part(text, 3, 2), part(text, 5, 2), part(text, 7, 4));
    const QString result = QString::fromLatin1(prefix) + first;
    // Only code 5 carries a second date, at positions 11, 13 and 15: "500000190000001910" gives
    // "Between 1900 - 1910".
    if (qualifier != u'5')
        return result;
    return result + QStringLiteral(" - ") +
           legacyDay(part(text, 11, 2), part(text, 13, 2), part(text, 15, 4));
}

QString FormatLegacyGender(const QString& text) {
    return namedCode(text, {"Male", "Female", "Unknown"}).value_or(QString());
}

QString FormatLegacyLiving(const QString& text) {
    return namedCode(text, {"Yes", "No", "Unknown"}).value_or(QString());
}

QString FormatToDoStatus(const QString& text) {
    // Unlike gender and living, the To-Do codes fall back to the stored text: as a priority "2"
    // gives "High", while "7" stays "7".
    return namedCode(text, {"Open", "Closed"}).value_or(text);
}

QString FormatToDoType(const QString& text) {
    return namedCode(text, {"Research", "Correspondence", "Other"}).value_or(text);
}

QString FormatToDoPriority(const QString& text) {
    return namedCode(text, {"Low", "Med", "High"}).value_or(text);
}

std::span<const DisplayRuleUse> displayRuleUses() {
    return ruleUses;
}

DisplayRule displayRuleFor(const char* window, const QString& view, const QString& field) {
    // The window name is compared with case, unlike view and field, and the first matching entry
    // of the table is returned.
    for (const DisplayRuleUse& use : ruleUses)
        if (qstrcmp(window, use.window) == 0 &&
            view.compare(QLatin1String(use.view), Qt::CaseInsensitive) == 0 &&
            field.compare(QLatin1String(use.field), Qt::CaseInsensitive) == 0)
            return use.rule;
    return nullptr;
}

namespace {

void displayRuleFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto rule = reinterpret_cast<DisplayRule>(sqlite3_user_data(context));
    // SQLite turns a numeric argument into its text, so a stored 1 reaches the rule as "1"; an SQL
    // NULL gives a null pointer, and the rule gets empty text.
    const auto* stored = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const QByteArray shown = rule(stored ? QString::fromUtf8(stored) : QString()).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because shown is destroyed
    // when this function returns.
    sqlite3_result_text(context, shown.constData(), int(shown.size()), SQLITE_TRANSIENT);
}

} // namespace

void addDisplayRuleFunction(Database& db, const char* name, DisplayRule rule) {
    // The function takes one argument as UTF-8 text; SQLITE_DETERMINISTIC declares that the same
    // input gives the same output, so SQLite may reuse results within a statement.
    sqlite3_create_function_v2(db.handle(), name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               reinterpret_cast<void*>(rule), displayRuleFunction, nullptr, nullptr,
                               nullptr);
}
