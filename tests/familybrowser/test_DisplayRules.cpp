/*
 * Checks the display rules that turn stored family-file values into the text the windows show:
 * Legacy dates and codes, To-Do codes, and RY3 names, dates and genders. Each rule is called on a
 * stored string and compared with the expected text through a table of cases. The last test checks
 * the lookup that names the rule of each window, view and field, that no such triple is listed
 * twice, and that a looked-up rule can be called directly.
 */
#include "familybrowser/DisplayRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One stored value and the text its rule must show for it; both are UTF-8 literals, so accented
// names can be written as they are.
struct Case {
    const char* stored;
    const char* shown;
};

// Runs the rule on each stored value and prints that value with any failure, so a table of cases
// tells which row broke and not only the line of the call.
void expectRule(DisplayRule rule, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(rule(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
            << '"' << c.stored << '"';
}

// The qualifier is the first character, and characters three to ten hold day, month and year:
// 1012031900... reads as 1 → Abt, 12, 03 → Mar, 1900. A day or month of 00 drops out of the text,
// and a range carries a second day, month and year after the first, so 500000190000001910 gives
// Between 1900 - 1910.
TEST(LegacyDateTest, ReadsEveryQualifierAndTheTwoDatesOfARange) {
    expectRule(FormatLegacyDate, {{"0012031900000000", "12 Mar 1900"},
                                  {"1012031900000000", "Abt 12 Mar 1900"},
                                  {"2000031900", "Circa Mar 1900"},
                                  {"3000001900", "Before 1900"},
                                  {"4000001900", "After 1900"},
                                  {"500000190000001910", "Between 1900 - 1910"},
                                  {"5012031900150419100", "Between 12 Mar 1900 - 15 Apr 1910"},
                                  {"6000000500", "BC 0500"},
                                  {"7000001066", "AD 1066"},
                                  {"8000001850", "WFT 1850"},
                                  {"g000001850", "Est 1850"},
                                  {"h000001850", "Calc 1850"},
                                  {"F000001850", "From 1850"},
                                  {"T000001850", "To 1850"},
                                  {"s001061850", "Banns 01 Jun 1850"},
                                  {"t001061850", "Lic 01 Jun 1850"},
                                  // Codes compare with their case; an unknown code shows nothing.
                                  {"f000001850", ""},
                                  {"x012031900", ""},
                                  {":anything", "Bad Date"},
                                  {":", ""},
                                  {"0", ""},
                                  {"", ""},
                                  // A year part of 0000 is not the unknown marker "00".
                                  {"0012030000", "12 Mar 0000"},
                                  // A month that is no month of the year is left out.
                                  {"0012131900", "12 1900"},
                                  {"00120x1900", "12 1900"}});
}

// Gender and Living read an empty value as code 0 and pass over a leading blank, as " 1" gives
// Female; a code without a name, negative or not, and a non-number show empty.
TEST(LegacyCodesTest, NameGenderLivingAndToDoCodes) {
    expectRule(FormatLegacyGender, {{"0", "Male"},
                                    {"", "Male"},
                                    {" 1", "Female"},
                                    {"2", "Unknown"},
                                    {"7", ""},
                                    {"-1", ""},
                                    {"x", ""}});
    expectRule(FormatLegacyLiving,
               {{"0", "Yes"}, {"", "Yes"}, {"1", "No"}, {"2", "Unknown"}, {"3", ""}});
    // The To-Do codes show a value without a name as stored.
    expectRule(FormatToDoStatus, {{"0", "Open"}, {"1", "Closed"}, {"2", "2"}, {"9", "9"}});
    expectRule(FormatToDoType,
               {{"0", "Research"}, {"1", "Correspondence"}, {"2", "Other"}, {"3", "3"}});
    expectRule(FormatToDoPriority, {{"0", "Low"}, {"1", "Med"}, {"2", "High"}, {"5", "5"}});
}

// A name of slashes with blanks around them shows empty, while bare slashes stay as stored and a
// trailing blank is trimmed.
TEST(Ry3RulesTest, NamesDatesAndGenders) {
    expectRule(FormatRy3Name, {{"  //  ", ""}, {"Smith ", "Smith"}, {"///", "///"}, {"", ""}});
    // RY3 dates are year, month and day in eight characters with dots for unknown parts, then an
    // optional qualifier letter, trimmed first. An all-dot date with a qualifier still shows the
    // qualifier and its blank; an unknown letter, month 13 or letters among the digits show
    // nothing.
    expectRule(FormatRy3Date, {{"19000312", "12 Mar 1900"},
                               {" 19000312 ", "12 Mar 1900"},
                               {"1900....b", "Before 1900"},
                               {"190003..a", "Abt Mar 1900"},
                               {"19000312c", "Circa 12 Mar 1900"},
                               {"19000312e", "Est 12 Mar 1900"},
                               {"........", ""},
                               {"........a", "Abt "},
                               {"1900....x", ""},
                               {"19001312", ""},
                               {"1900ab12", ""},
                               {"", ""}});
    // Gender letters match in either case; an empty value and U both show Unknown.
    expectRule(FormatRy3Gender, {{"f", "Female"},
                                 {"F", "Female"},
                                 {"m", "Male"},
                                 {"M", "Male"},
                                 {"", "Unknown"},
                                 {"U", "Unknown"}});
}

// A window name, a view's object name and a field name pick the rule; a field without a rule gives
// nullptr.
TEST(DisplayRuleUsesTest, NameTheRuleOfEachColumnOnce) {
    EXPECT_EQ(
        displayRuleFor("Legacy browser", QStringLiteral("gLegacyTv"), QStringLiteral("birthd")),
        FormatLegacyDate);
    EXPECT_EQ(
        displayRuleFor("Legacy person detail", QStringLiteral("vgToDo"), QStringLiteral("Status")),
        FormatToDoStatus);
    EXPECT_EQ(
        displayRuleFor("Legacy browser", QStringLiteral("gLegacyTv"), QStringLiteral("Surname")),
        nullptr);
    // The RY3 detail's Surname row has a rule; the Legacy detail's Surname row does not.
    EXPECT_EQ(displayRuleFor("Legacy person detail", QStringLiteral("vgPersonDetails"),
                             QStringLiteral("Surname")),
              nullptr);
    // Keys join window, view and field with slashes; a failed insert means the triple is listed
    // twice, and the key is printed.
    std::set<std::string> seen;
    for (const DisplayRuleUse& use : displayRuleUses()) {
        const std::string key = std::string(use.window) + '/' + use.view + '/' + use.field;
        EXPECT_TRUE(seen.insert(key).second) << key;
    }
    // The People list's BirthDate rule is called at once, so the lookup must return one; a value
    // it cannot read as a date shows empty.
    EXPECT_EQ(displayRuleFor("People", QStringLiteral("gPeopleTv"),
                             QStringLiteral("BirthDate"))(QStringLiteral("-99999999")),
              QString());
}

} // namespace
