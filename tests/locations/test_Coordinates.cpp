/*
 * Checks the coordinate parsers and converters. parseDms and parseDecimalDegrees each return
 * either a double or a QString giving the reason for a refusal. decimalDegrees and dmsCoordinate
 * convert between the packed degrees-minutes-seconds number and signed decimal degrees, with a
 * direction letter carrying the sign. The parameterised suite runs one table of accepted and
 * refused inputs through the parser each case names.
 */
#include "locations/Coordinates.h"

#include <gtest/gtest.h>

namespace {

// One row of the parser table: an acceptance when value holds a number, a refusal when it is
// empty.
struct ParseCase {
    Axis axis;
    const char* text;
    bool dms;               // the standard form, else decimal degrees
    std::optional<double> value; // nothing: refused
};

class CoordinateParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CoordinateParsing, AcceptsOnlyCoordinatesInRange) {
    const ParseCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // The same text goes to only one parser, so a case tests the standard form or decimal degrees,
    // never both.
    const auto parsed = c.dms ? parseDms(c.axis, text) : parseDecimalDegrees(c.axis, text);
    if (c.value) {
        ASSERT_TRUE(std::holds_alternative<double>(parsed)) << std::get<QString>(parsed).toStdString();
        EXPECT_DOUBLE_EQ(std::get<double>(parsed), *c.value);
    } else {
        // A refusal must quote the input with its surrounding blanks trimmed and must name the
        // axis, so the user can see which field was wrong.
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << c.text;
        const QString problem = std::get<QString>(parsed);
        EXPECT_TRUE(problem.contains(text.trimmed())) << "the message quotes what was typed";
        EXPECT_TRUE(problem.contains(axisName(c.axis)));
    }
}

// The standard form packs degrees, then two digits of minutes and two of seconds, with an optional
// fraction, so 513045 is 51°30'45". An empty field reads as 0. The bound is 900000 for latitude
// and 1800000 for longitude.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoordinateParsing,
    ::testing::Values(
        ParseCase{Axis::Latitude, "", true, 0.0}, ParseCase{Axis::Latitude, " 513045 ", true, 513045},
        ParseCase{Axis::Latitude, "513045.5", true, 513045.5},
        ParseCase{Axis::Latitude, "900000", true, 900000},
        ParseCase{Axis::Latitude, "900001", true, std::nullopt},   // beyond the pole
        ParseCase{Axis::Latitude, "516045", true, std::nullopt},   // 60 minutes
        ParseCase{Axis::Latitude, "513060", true, std::nullopt},   // 60 seconds
        ParseCase{Axis::Latitude, "-513045", true, std::nullopt},  // the direction carries the sign
        ParseCase{Axis::Latitude, "51°30'", true, std::nullopt},
        ParseCase{Axis::Latitude, "51,30", true, std::nullopt},    // a comma is not a decimal point
        ParseCase{Axis::Longitude, "1800000", true, 1800000},
        ParseCase{Axis::Longitude, "1800001", true, std::nullopt},
        ParseCase{Axis::Latitude, "-33.8688", false, -33.8688},
        ParseCase{Axis::Latitude, "90.0001", false, std::nullopt},
        ParseCase{Axis::Longitude, "-180", false, -180},
        ParseCase{Axis::Longitude, "181", false, std::nullopt},
        ParseCase{Axis::Longitude, "nan", false, std::nullopt},
        ParseCase{Axis::Longitude, "1e400", false, std::nullopt}));

TEST(CoordinateForms, ConvertEachWayWithTheDirectionAsTheSign) {
    // 513045 gives 51 + 30/60 + 45/3600 = 51.5125. An empty direction counts as positive, like N,
    // and W makes the result negative.
    EXPECT_DOUBLE_EQ(decimalDegrees(513045, QStringLiteral("N")), 51.5125);
    EXPECT_DOUBLE_EQ(decimalDegrees(513045, QString()), 51.5125);
    EXPECT_DOUBLE_EQ(decimalDegrees(1511236, QStringLiteral("W")), -(151 + 12 / 60.0 + 36 / 3600.0));

    // -33.8688 splits into 33 degrees, 0.8688 × 60 = 52.128 minutes and 0.128 × 60 = 7.68 seconds,
    // hence 335207.68, with the sign moved into the direction S.
    const DmsCoordinate sydney = dmsCoordinate(Axis::Latitude, -33.8688);
    EXPECT_DOUBLE_EQ(sydney.dms, 335207.68);
    EXPECT_EQ(sydney.direction, QStringLiteral("S"));
    // 151.20929 gives 12.5574 minutes and 33.444 seconds. The tolerance below, 0.005/3600 degrees,
    // is half a hundredth of a second.
    const DmsCoordinate east = dmsCoordinate(Axis::Longitude, 151.20929);
    EXPECT_EQ(east.direction, QStringLiteral("E"));
    // The standard form keeps hundredths of a second.
    EXPECT_NEAR(decimalDegrees(east.dms, east.direction), 151.20929, 0.005 / 3600);
    // Just under a whole minute is rounded up into it, never shown as 60 seconds.
    EXPECT_DOUBLE_EQ(dmsCoordinate(Axis::Latitude, 10 + 59.9999 / 3600).dms, 100100);
}

} // namespace
