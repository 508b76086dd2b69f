/*
 * Refills the pelsab search table from Address Book entries joined to their contact points, and
 * builds the word filter over that table. Lists entries for display, narrowed to those whose CID
 * appears among the matching pelsab rows when search text is given. A search always rebuilds
 * pelsab first, so it matches the current entries.
 */
#include "AddressSearch.h"

#include "store/datamod.h"

void rebuildAddressSearch(Tdm& dm) {
    Dataset& results = *dm.tbABSearch;
    // The search dataset is closed and unfiltered before its rows are replaced.
    results.close();
    results.setFiltered(false);
    // The table holds the old rows or the new ones, never a part of them.
    Transaction transaction(dm.dBase);
    dm.RunSQL(QStringLiteral("Delete from pelsab"));
    // The outer join keeps entries that have no contact point, with a null name; only entries with
    // cid > 0 are copied.
    dm.RunSQL(QStringLiteral(
        "insert into pelsab(cid,sName,gName, city,contactpoint) select distinct m.cid,m.sname,"
        "m.gName, m.city,d.name from peladm m left outer join \"peladd\" d on d.cid = m.cid "
        "where m.cid > 0 order by sName"));
    transaction.commit();
}

Filter addressSearchFilter(const QString& text) {
    return Filter::textSearch(text, {QStringLiteral("SNAME"), QStringLiteral("GNAME"),
                                     QStringLiteral("CITY"), QStringLiteral("CONTACTPOINT")});
}

std::vector<AddressBookEntry> addressBookEntries(Tdm& dm,
                                                 const std::optional<QString>& searchText) {
    QString sql = QStringLiteral("SELECT CID, SHORTNAME, SNAME, CITY, COUNTRY, TYPE FROM peladm");
    QVariantList values;
    if (searchText) {
        rebuildAddressSearch(dm);
        const Filter found = addressSearchFilter(*searchText);
        sql +=
            QStringLiteral(" WHERE CID IN (SELECT CID FROM pelsab WHERE %1)").arg(found.condition);
        values = found.values;
    }
    std::vector<AddressBookEntry> entries;
    // Entries with the same SNAME come out in CID order.
    for (Statement rows = dm.dBase.prepare(sql + QStringLiteral(" ORDER BY SNAME, CID"), values);
         rows.next();) {
        const auto text = [&rows](int column) { return rows.value(column).toString(); };
        entries.push_back({rows.int64(0), text(1), text(2), text(3), text(4), text(5)});
    }
    return entries;
}
