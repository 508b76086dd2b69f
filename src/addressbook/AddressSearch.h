#pragma once

#include "store/Dataset.h"

#include <QString>

#include <optional>
#include <vector>

class Tdm;

// The Address Book search works on the work table pelsab, which holds one row per entry and
// distinct contact point name (an entry without contact points has one row with an empty one).

// Fills pelsab anew from the Address Book, in the order of the entries' names. The rows stay
// until the next search, also from one run of the program to the next.
void rebuildAddressSearch(Tdm& dm);

// The rows of pelsab whose name, other names, city or contact point holds every word of
// `text` (Textsearch, without regard to case).
Filter addressSearchFilter(const QString& text);

// An Address Book entry as a list of entries shows it.
struct AddressBookEntry {
    qint64 cid = 0;
    QString shortName;
    QString name;
    QString city;
    QString country;
    QString type;
};

// The entries by name: every one, or with `searchText` those the search finds (the search
// fills pelsab anew, as the Address Book's own search does).
std::vector<AddressBookEntry> addressBookEntries(Tdm& dm, const std::optional<QString>& searchText);
