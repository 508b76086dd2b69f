/*
 * Joins an entry's city, parish, state and country into one comma-separated location text, cut to
 * the pelloc LOCATION width. linkEntryLocation then rewrites the pelloc row with that text or
 * inserts a new one, and returns its LID.
 */
#include "EntryLocation.h"

#include "store/TableLayout.h"
#include "store/datamod.h"

QString locationText(const LocationParts& parts) {
    // The width is read once, on the first call.
    static const int width = findLayout(u"pelloc")->findColumn(u"LOCATION")->width;
    const QChar comma = QLatin1Char(',');
    // For example, "York", "", "Yorkshire" and "England" give "York,,Yorkshire,England"; a longer
    // text is cut at the column width.
    return (parts.city + comma + parts.parish + comma + parts.state + comma + parts.country)
        .left(width);
}

qint64 linkEntryLocation(Tdm& dm, const LocationParts& parts) {
    const QString location = locationText(parts);
    // The lookup's rows are read from dqMisc below.
    dm.RunSQL(QStringLiteral("Select * from pelloc where location = ?"), {location});
    const Dataset& found = *dm.dqMisc;
    if (!found.isEmpty()) {
        // The first matching row is reused, and all of its parts, the postal code included, are
        // overwritten.
        const qint64 lid = found.integer(QStringLiteral("LID"));
        dm.RunSQL(QStringLiteral("Update pelloc set city = ?, parish = ?, state = ?, country = ?, "
                                 "postalcode = ?, Location = ? where LID = ?"),
                  {parts.city, parts.parish, parts.state, parts.country, parts.postalCode, location,
                   lid});
        return lid;
    }
    dm.RunSQL(QStringLiteral("insert into Pelloc(city, parish, state, country, postalcode, "
                             "Location) Values(?, ?, ?, ?, ?, ?)"),
              {parts.city, parts.parish, parts.state, parts.country, parts.postalCode, location});
    // The new row's own number: its text may have been cut to fit, so it is not looked up by it.
    return dm.dBase.lastInsertRowId();
}
