#pragma once

#include <QString>

class Tdm;

// The parts of an Address Book entry's address that make its location in the Location master.
struct LocationParts {
    QString city;
    QString parish;
    QString state;
    QString country;
    QString postalCode;
};

// The text a location is known by: "city,parish,state,country", always with its three commas,
// cut to the width of the Location master's text as the table would cut it.
QString locationText(const LocationParts& parts);

// The LID of the location with the parts' text: an existing row takes the parts and postal code,
// else a new row is made. Runs inside the caller's transaction when there is one.
qint64 linkEntryLocation(Tdm& dm, const LocationParts& parts);
