#pragma once

#include <QString>

#include <variant>

// A location keeps its latitude and longitude in two forms: degrees, minutes and seconds
// written as one number (DDMMSS for a latitude, DDDMMSS for a longitude, seconds may carry
// decimals) with a direction letter, and signed decimal degrees (south and west negative).

enum class Axis { Latitude, Longitude };

struct DmsCoordinate {
    double dms = 0;       // DDMMSS or DDDMMSS, never negative
    QString direction;    // "N" or "S", "E" or "W"
};

// What the user typed as the number of one form, or why it cannot be stored. An empty text is
// 0, as the table's default.
std::variant<double, QString> parseDms(Axis axis, const QString& text);
std::variant<double, QString> parseDecimalDegrees(Axis axis, const QString& text);

// The other form of a valid coordinate; an empty direction counts as north or east.
double decimalDegrees(double dms, const QString& direction);
DmsCoordinate dmsCoordinate(Axis axis, double decimalDegrees);

// "Latitude" or "Longitude".
QString axisName(Axis axis);
