#pragma once

#include "store/Dataset.h"

#include <QString>

#include <optional>
#include <vector>

class Database;

// The sources whose title, period or author holds every word of `text` (Textsearch, without
// regard to case); their notes are not searched.
Filter sourceSearchFilter(const QString& text);

// A source as the list of sources shows it.
struct SourceListing {
    qint64 sid = 0;
    QString title;
    QString author;
    QString media;
};

// The sources by title: every one, or with `searchText` those the search finds.
std::vector<SourceListing> sourceListings(Database& db, const std::optional<QString>& searchText);
