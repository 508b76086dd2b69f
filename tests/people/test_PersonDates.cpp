/*
 * Checks the two person-date helpers on stored eight-digit dates. FormatPersonDate turns a date
 * into English text and leaves out the parts it does not know. personDateProblem accepts dates
 * that can exist and gives a reason for refusing the rest.
 */
#include "people/PersonDates.h"

#include <gtest/gtest.h>

namespace {

const QLocale english(QLocale::English);

TEST(FormatPersonDateTest, ReadsTheEightDigitsWithUnknownPartsLeftOut) {
    // A zero month or day means that part is unknown, so "19000300" reads "Mar 1900". "-99999999"
    // and all zeros read as nothing. A month of 13 is dropped, so "19001312" keeps only the day
    // and the year.
    const std::pair<QString, QString> cases[] = {
        {"19000312", "12 Mar 1900"}, {"19000300", "Mar 1900"}, {"19000000", "1900"},
        {"-99999999", ""},           {"00000000", ""},         {"", ""},
        {"00000312", "12 Mar "},     {"19001312", "12 1900"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(FormatPersonDate(stored, english), shown) << stored.toStdString();
}

TEST(PersonDateProblemTest, RefusesImpossibleDatesWithAReason) {
    for (const char* sound :
         {"", "-99999999", "19000312", "19000300", "19000000", "20000229", "16000229", "00010101"})
        EXPECT_EQ(personDateProblem(QString::fromUtf8(sound)), std::nullopt) << sound;
    // Each refusal is matched on a fragment of its message, not the whole text. "19000229" is
    // refused because 1900 is not a leap year, while 2000 and 1600 pass above.
    const std::pair<QString, QString> wrong[] = {
        {"19000231", "no day 31"},        {"19000229", "no day 29"},
        {"19001301", "no month 13"},      {"00000312", "no year"},
        {"-1900010", "eight digits"},     {"1900", "eight digits"},
        {"1900 3 1", "eight digits"},     {"19000012", "day without its month"},
        {"１９００0312", "eight digits"},
    };
    for (const auto& [typed, reason] : wrong) {
        const std::optional<QString> problem = personDateProblem(typed);
        ASSERT_TRUE(problem) << typed.toStdString();
        EXPECT_TRUE(problem->contains(reason)) << problem->toStdString();
    }
}

} // namespace
