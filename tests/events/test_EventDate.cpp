/*
 * Tests the event date helpers and the Date Calculator dialog. ComposeEventDate builds the date
 * text from a type and two day/month/year rows, and it clears the day of any row that has no
 * month, so the cases check both the text and the rows afterwards. eventSortDate gives a YYYYMMDD
 * key, daysBetween gives a signed day count on the proleptic Gregorian scale, and the calculator
 * shows weekday names and the signed difference once both dates are entered.
 */
#include "events/EventDate.h"
#include "events/fDateCalculator.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A fixed UK English locale keeps month abbreviations such as "Mar" the same on every machine.
const QLocale english(QLocale::English, QLocale::UnitedKingdom);

struct ComposeCase {
    const char* name;
    EventDateParts parts;
    QString text;
    // first and second are the rows expected in `parts` after composing. Only the day is compared,
    // since only the day is cleared.
    DateParts first, second; // the rows after composing
};

class ComposeEventDateTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeEventDateTest, LeavesBlanksForEmptyPartsAndDropsADayWithoutItsMonth) {
    // A copy is taken because ComposeEventDate changes `parts`, and the rows are checked
    // afterwards.
    ComposeCase c = GetParam();
    EXPECT_EQ(ComposeEventDate(c.parts, english), c.text);
    EXPECT_EQ(c.parts.first.day, c.first.day);
    EXPECT_EQ(c.parts.second.day, c.second.day);
}

// A row composes as a space, the day, a space, the month and a space, followed by the year, with
// empty parts left as nothing. For example, "On" with {5, 0, 1900} loses its day and gives "On" +
// three spaces + "1900". Between adds " and" and the second row in the same form.
INSTANTIATE_TEST_SUITE_P(
    Dates, ComposeEventDateTest,
    ::testing::Values(
        ComposeCase{"BetweenWithOnlyASecondYear",
                    {"Between", {12, 3, 1900}, {0, 0, 1910}},
                    "Between 12 Mar 1900 and   1910",
                    {12, 3, 1900},
                    {0, 0, 1910}},
        ComposeCase{"AboutAYear", {"About", {}, {}}, "About   ", {}, {}},
        ComposeCase{"AboutOnlyTheYear", {"About", {0, 0, 1900}, {}}, "About   1900", {}, {}},
        ComposeCase{
            "DayWithoutMonthIsCleared", {"On", {5, 0, 1900}, {}}, "On   1900", {0, 0, 1900}, {}},
        ComposeCase{
            "EmptyTypeStartsWithABlank", {"", {1, 1, 1900}, {}}, " 1 Jan 1900", {1, 1, 1900}, {}},
        // The second row counts only for Between, but its day without a month goes all the same.
        ComposeCase{"SecondRowIgnoredOutsideBetween",
                    {"Before", {1, 12, 1899}, {7, 0, 1950}},
                    "Before 1 Dec 1899",
                    {1, 12, 1899},
                    {0, 0, 1950}},
        ComposeCase{
            "BetweenWithEverythingEmpty", {"Between", {}, {}}, "Between    and   ", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unknown day or month become "00". The year is padded to four digits, so 812 sorts as "0812".
// Without a year there is no key at all.
TEST(EventSortDateTest, SortsByYearMonthAndDayWithZerosForTheUnknown) {
    EXPECT_EQ(eventSortDate({12, 3, 1900}), "19000312");
    EXPECT_EQ(eventSortDate({0, 0, 1900}), "19000000");
    EXPECT_EQ(eventSortDate({5, 0, 812}), "08120000");
    EXPECT_EQ(eventSortDate({12, 3, 0}), "");
}

struct DaysCase {
    const char* name;
    QDate first, second;
    qint64 days;
};

class DaysBetweenTest : public ::testing::TestWithParam<DaysCase> {};

// Swapping the dates must only flip the sign.
TEST_P(DaysBetweenTest, CountsInTheProlepticGregorianCalendarEitherWay) {
    const DaysCase& c = GetParam();
    EXPECT_EQ(daysBetween(c.first, c.second), c.days);
    EXPECT_EQ(daysBetween(c.second, c.first), -c.days);
}

// The 1500s have 24 leap years (1504 to 1596), giving 365 × 100 + 24 = 36524. The 1600s add 1600
// itself, giving 36525. Four hundred Gregorian years always total 146097 days.
INSTANTIATE_TEST_SUITE_P(
    Dates, DaysBetweenTest,
    ::testing::Values(DaysCase{"AYear", {1900, 3, 1}, {1901, 3, 1}, 365},
                      DaysCase{"SameDay", {1900, 3, 1}, {1900, 3, 1}, 0},
                      // Britain skipped from 2 to 14 September 1752; the count does not.
                      DaysCase{"Across1752", {1752, 9, 2}, {1752, 9, 14}, 12},
                      DaysCase{"Across1582", {1582, 10, 4}, {1582, 10, 15}, 11},
                      // 1500 and 1700 are no leap years in the Gregorian calendar, 1600 is.
                      DaysCase{"The1500s", {1500, 1, 1}, {1600, 1, 1}, 36524},
                      DaysCase{"The1600s", {1600, 1, 1}, {1700, 1, 1}, 36525},
                      DaysCase{"FourCenturies", {1550, 6, 15}, {1950, 6, 15}, 146097}),
    [](const auto& info) { return std::string(info.param.name); });

class DateCalculatorTest : public ::testing::Test {
protected:
    // Weekday names such as "Friday" depend on the default locale. TearDown puts the system locale
    // back for later tests.
    void SetUp() override { QLocale::setDefault(english); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(DateCalculatorTest, ShowsDaysOfTheWeekAndSignedDaysOnlyForTwoDates) {
    TfmDateCalculator w;
    EXPECT_EQ(w.windowTitle(), "Date Calculator");
    EXPECT_TRUE(w.toolTip().contains("Gregorian"));
    EXPECT_EQ(w.lblDateDayofWeekFirst->text(), "---");
    EXPECT_EQ(w.lblDateDayofWeekSecond->text(), "---");
    // With no dates entered, Calculate leaves "---". It does so again with only one date.
    w.btnCalculate->click();
    EXPECT_EQ(w.lblDays->text(), "---");

    w.edDateFirst->setDate({1901, 3, 1});
    EXPECT_EQ(w.lblDateDayofWeekFirst->text(), "Friday");
    w.btnCalculate->click();
    EXPECT_EQ(w.lblDays->text(), "---");
    w.edDateSecond->setDate({1900, 3, 1});
    EXPECT_EQ(w.lblDateDayofWeekSecond->text(), "Thursday");
    w.btnCalculate->click();
    // The result is the second date minus the first. The second date here is a year earlier, so
    // the count is -365.
    EXPECT_EQ(w.lblDays->text(), "-365");

    // A date of the 1500s is entered as it is and counted on the same scale.
    w.edDateSecond->setDate({1566, 2, 13});
    EXPECT_EQ(TfmDateCalculator::enteredDate(w.edDateSecond), QDate(1566, 2, 13));
    w.btnCalculate->click();
    // The expected value comes from QDate::daysTo, which counts on the same proleptic Gregorian
    // scale.
    EXPECT_EQ(w.lblDays->text(), QString::number(QDate(1901, 3, 1).daysTo({1566, 2, 13})));

    TfmDateCalculator::clearDate(w.edDateFirst);
    EXPECT_EQ(w.lblDateDayofWeekFirst->text(), "---");
    // Clearing a date resets its weekday label and makes enteredDate report no date.
    EXPECT_EQ(TfmDateCalculator::enteredDate(w.edDateFirst), std::nullopt);
}

} // namespace
