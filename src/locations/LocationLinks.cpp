/*
 * Implements the location link rules as plain statements on three tables. pelloc holds the
 * locations, keyed by LID and found by their LOCATION text. peladm holds Address Book entries,
 * which keep a LID plus copies of the address parts, and pelevt holds Events, which keep a LID.
 * deleteLocation and mergeLocations each do their writes inside one Transaction and commit only
 * after every statement has returned.
 */
#include "LocationLinks.h"

#include "store/Sqlite.h"

#include <QVariant>

namespace {

// An invalid QVariant from scalar is taken to mean that no location has this exact name.
std::optional<qint64> locationNamed(Database& db, const QString& name) {
    const QVariant lid =
        db.scalar(QStringLiteral("SELECT LID FROM pelloc WHERE LOCATION = ?"), {name});
    if (!lid.isValid())
        return std::nullopt;
    return lid.toLongLong();
}

// The columns are read in the same order as the fields of LocationParts, so the brace list fills
// city, parish, state, country and postalCode in turn.
LocationParts partsOf(Database& db, qint64 lid) {
    Statement row = db.prepare(QStringLiteral("SELECT CITY, PARISH, STATE, COUNTRY, POSTALCODE "
                                              "FROM pelloc WHERE LID = ?"),
                               {lid});
    row.next();
    return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
            row.value(3).toString(), row.value(4).toString()};
}

// Only a count of exactly 1 takes the singular: 1 gives "1 Event", while 3 gives "3 Events".
QString counted(qint64 count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

// The location's POSTALCODE lands in the entries' PCODE column. No transaction is opened here.
void copyPartsToLinkedEntries(Database& db, qint64 lid, const LocationParts& parts) {
    db.run(QStringLiteral("UPDATE peladm SET CITY = ?, PARISH = ?, STATE = ?, COUNTRY = ?, "
                          "PCODE = ? WHERE LID = ?"),
           {parts.city, parts.parish, parts.state, parts.country, parts.postalCode, lid});
}

// A part appears only for a nonzero count, so 2 entries and 0 events give "2 Address Book
// entries", and zero of both gives an empty text.
QString LocationUse::description() const {
    QStringList uses;
    if (entries > 0)
        uses << counted(entries, QStringLiteral("Address Book entry"),
                        QStringLiteral("Address Book entries"));
    if (events > 0)
        uses << counted(events, QStringLiteral("Event"), QStringLiteral("Events"));
    return uses.join(QStringLiteral(" and "));
}

LocationUse locationUse(Database& db, qint64 lid) {
    return {db.scalar(QStringLiteral("SELECT count(*) FROM peladm WHERE LID = ?"), {lid})
                .toLongLong(),
            db.scalar(QStringLiteral("SELECT count(*) FROM pelevt WHERE LID = ?"), {lid})
                .toLongLong()};
}

void deleteLocation(Database& db, qint64 lid) {
    Transaction transaction(db);
    db.run(QStringLiteral("DELETE FROM pelloc WHERE LID = ?"), {lid});
    // Links are set to LID 0, the value the window code treats as no location.
    db.run(QStringLiteral("UPDATE peladm SET LID = 0 WHERE LID = ?"), {lid});
    db.run(QStringLiteral("UPDATE pelevt SET LID = 0 WHERE LID = ?"), {lid});
    transaction.commit();
}

// Emptiness is tested before equality, so two empty choices get the selection prompt rather than
// the "into itself" message.
std::optional<QString> mergeChoiceProblem(const QString& source, const QString& destination) {
    if (source.isEmpty() || destination.isEmpty())
        return QStringLiteral("Select the location to be removed from the Location list and the "
                              "location that replaces it from the Replace With list, then click "
                              "Merge.");
    if (source == destination)
        return QStringLiteral("A location cannot be merged into itself.\r\nSelect a different "
                              "location in the Replace With list.");
    return std::nullopt;
}

std::optional<QString> mergeLocations(Database& db, const QString& source,
                                      const QString& destination) {
    if (auto problem = mergeChoiceProblem(source, destination))
        return problem;
    // The names are resolved inside the transaction, so a location removed since the lists were
    // filled is reported instead of merged.
    Transaction transaction(db);
    const std::optional<qint64> from = locationNamed(db, source);
    const std::optional<qint64> to = locationNamed(db, destination);
    // The source is checked first, so if both names are gone only the source is named.
    for (const auto& [lid, name] : {std::pair{from, source}, std::pair{to, destination}}) {
        if (!lid)
            return QStringLiteral("The location '%1' is no longer on file, so nothing was "
                                  "merged.\r\nClose the window and open it again to see the "
                                  "locations as they are now.")
                .arg(name);
    }
    // This runs while the moved entries still carry the source LID, so only they are rewritten
    // with the destination's parts.
    copyPartsToLinkedEntries(db, *from, partsOf(db, *to));
    db.run(QStringLiteral("UPDATE peladm SET LID = ? WHERE LID = ?"), {*to, *from});
    db.run(QStringLiteral("UPDATE pelevt SET LID = ? WHERE LID = ?"), {*to, *from});
    // The source row is deleted only after the two UPDATE statements have moved its entries and
    // events to the destination.
    db.run(QStringLiteral("DELETE FROM pelloc WHERE LID = ?"), {*from});
    transaction.commit();
    return std::nullopt;
}
