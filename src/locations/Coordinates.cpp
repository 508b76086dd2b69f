/*
 * Parses and formats latitudes and longitudes in two forms. One is signed decimal degrees. The
 * other is degrees, minutes and seconds packed into one number, DDMMSS with optional fractional
 * seconds, whose sign comes from a separate N/S or E/W direction. The parsers return the value or
 * a message for the user, and decimalDegrees and dmsCoordinate convert between the two forms.
 */
#include "Coordinates.h"

#include <cmath>
#include <optional>

namespace {

double maxDegrees(Axis axis) {
    return axis == Axis::Latitude ? 90 : 180;
}

// The number typed, with a decimal point; a group separator is refused, as "51,30" could be
// read two ways.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Rejects text such as "inf" or "nan", which converts but is no coordinate.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString dmsProblem(Axis axis, const QString& text) {
    const bool latitude = axis == Axis::Latitude;
    return QStringLiteral("'%1' is not a %2 in the form %3: degrees 0 to %4, minutes and seconds "
                          "0 to 59, with the direction (%5) chosen beside it.")
        .arg(text, axisName(axis), latitude ? QStringLiteral("DDMMSS") : QStringLiteral("DDDMMSS"))
        .arg(maxDegrees(axis))
        .arg(latitude ? QStringLiteral("N or S") : QStringLiteral("E or W"));
}

QString decimalProblem(Axis axis, const QString& text) {
    return QStringLiteral("'%1' is not a %2 in decimal degrees: a number from -%3 to %3, "
                          "negative for %4.")
        .arg(text, axisName(axis))
        .arg(maxDegrees(axis))
        .arg(axis == Axis::Latitude ? QStringLiteral("south") : QStringLiteral("west"));
}

} // namespace

QString axisName(Axis axis) {
    return axis == Axis::Latitude ? QStringLiteral("Latitude") : QStringLiteral("Longitude");
}

std::variant<double, QString> parseDms(Axis axis, const QString& text) {
    const QString trimmed = text.trimmed();
    // Empty text reads as 0 rather than as an error.
    if (trimmed.isEmpty())
        return 0.0;
    const std::optional<double> value = number(trimmed);
    // Negative values are refused, since the sign comes from the direction.
    if (!value || *value < 0)
        return dmsProblem(axis, trimmed);
    // Example: 513045.5 splits into 51 degrees, 30 minutes and 45.5 seconds.
    const double degrees = std::floor(*value / 10000);
    const double minutes = std::floor((*value - degrees * 10000) / 100);
    const double seconds = *value - degrees * 10000 - minutes * 100;
    // The range test converts to degrees first: 900000 is exactly 90 and passes for latitude,
    // while 900001 does not.
    if (minutes >= 60 || seconds >= 60 || decimalDegrees(*value, {}) > maxDegrees(axis))
        return dmsProblem(axis, trimmed);
    return *value;
}

std::variant<double, QString> parseDecimalDegrees(Axis axis, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    const std::optional<double> value = number(trimmed);
    if (!value || std::abs(*value) > maxDegrees(axis))
        return decimalProblem(axis, trimmed);
    return *value;
}

// Any direction other than "S" or "W" keeps the value positive.
double decimalDegrees(double dms, const QString& direction) {
    const double degrees = std::floor(dms / 10000);
    const double minutes = std::floor((dms - degrees * 10000) / 100);
    const double seconds = dms - degrees * 10000 - minutes * 100;
    // Example: 513045 gives 51 + 30/60 + 45/3600 = 51.5125.
    const double value = degrees + minutes / 60 + seconds / 3600;
    const bool negative = direction == QStringLiteral("S") || direction == QStringLiteral("W");
    return negative ? -value : value;
}

DmsCoordinate dmsCoordinate(Axis axis, double decimalDegrees) {
    // Rounded to hundredths of a second first, so that 59.999 seconds cannot show as 60.
    const double totalSeconds = std::round(std::abs(decimalDegrees) * 360000) / 100;
    const double degrees = std::floor(totalSeconds / 3600);
    const double minutes = std::floor((totalSeconds - degrees * 3600) / 60);
    const double seconds = totalSeconds - degrees * 3600 - minutes * 60;
    const bool negative = decimalDegrees < 0;
    QString direction;
    if (axis == Axis::Latitude)
        direction = negative ? QStringLiteral("S") : QStringLiteral("N");
    else
        direction = negative ? QStringLiteral("W") : QStringLiteral("E");
    // The final rounding keeps the packed value to two decimals, so 51.5125 comes back as 513045.
    return {std::round((degrees * 10000 + minutes * 100 + seconds) * 100) / 100, direction};
}
