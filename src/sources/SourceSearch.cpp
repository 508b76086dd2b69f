/*
 * Reads the source list straight from pelsrc: every row, or with search text only the rows the
 * text-search filter on title, period and author accepts, sorted by title and then SID into
 * SourceListing values.
 */
#include "SourceSearch.h"

#include "store/Sqlite.h"

Filter sourceSearchFilter(const QString& text) {
    return Filter::textSearch(
        text, {QStringLiteral("TITLE_FULL"), QStringLiteral("PERIOD"), QStringLiteral("AUTHOR")});
}

std::vector<SourceListing> sourceListings(Database& db, const std::optional<QString>& searchText) {
    QString sql = QStringLiteral("SELECT SID, TITLE_FULL, AUTHOR, MEDIA FROM pelsrc");
    QVariantList values;
    if (searchText) {
        const Filter found = sourceSearchFilter(*searchText);
        sql += QStringLiteral(" WHERE ") + found.condition;
        // The filter's values are bound to the prepared statement rather than written into the
        // SQL.
        values = found.values;
    }
    std::vector<SourceListing> sources;
    for (Statement rows = db.prepare(sql + QStringLiteral(" ORDER BY TITLE_FULL, SID"), values);
         rows.next();) {
        const auto text = [&rows](int column) { return rows.value(column).toString(); };
        sources.push_back({rows.int64(0), text(1), text(2), text(3)});
    }
    return sources;
}
