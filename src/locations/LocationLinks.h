#pragma once

#include <QString>

#include <optional>

class Database;

// Address Book entries (peladm) copy the address parts of the location they point to, and
// Events (pelevt) point to one; these keep both in step when a location changes. Each runs in
// one transaction, so the links are never half moved.

// The parts of a location that its Address Book entries copy.
struct LocationParts {
    QString city, parish, state, country, postalCode;
};

// Writes the parts into every Address Book entry linked to location `lid` (within the caller's
// transaction).
void copyPartsToLinkedEntries(Database& db, qint64 lid, const LocationParts& parts);

// What points to a location.
struct LocationUse {
    qint64 entries = 0;
    qint64 events = 0;

    bool any() const { return entries > 0 || events > 0; }
    // "3 Address Book entries and 1 Event".
    QString description() const;
};
LocationUse locationUse(Database& db, qint64 lid);

// Removes the location; its Address Book entries keep their address texts but lose the link,
// and its Events lose their place.
void deleteLocation(Database& db, qint64 lid);

// Why two locations chosen by name cannot be merged: a choice missing, or the same location
// twice; nothing when they can.
std::optional<QString> mergeChoiceProblem(const QString& source, const QString& destination);

// Replaces the location named `source` by the one named `destination` wherever it is used:
// its Address Book entries link to the destination and take its address parts, its Events
// point to the destination, and the source is deleted. Why not, when either name is not
// stored (anymore) or the choice is refused by mergeChoiceProblem.
std::optional<QString> mergeLocations(Database& db, const QString& source,
                                      const QString& destination);
