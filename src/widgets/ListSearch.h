#pragma once

#include <QString>
#include <QStringList>

class Dataset;
struct Filter;

// The "Search for" rules the module windows share.

// A blank text is refused with the program's notice; any other is added to `history` (the
// search box's drop-down list), repeats included. True for a text to search for.
bool takeSearchText(const QString& text, QStringList& history);

// Filters a search cursor for a new search. When the search finds nothing the cursor keeps the
// last search's rows and the user is told. True when rows were found.
bool filterSearchResults(Dataset& found, const Filter& filter);
