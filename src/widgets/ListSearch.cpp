/*
 * The helpers the module windows call in turn for a search: takeSearchText refuses a blank text or
 * records it, then filterSearchResults applies the search's filter and puts the previous one back
 * when it leaves no rows.
 */
#include "ListSearch.h"

#include "store/Dataset.h"
#include "ui/MessageBoxes.h"

bool takeSearchText(const QString& text, QStringList& history) {
    if (text.trimmed().isEmpty()) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Input Error"),
                   QStringLiteral("Input required to enable search."));
        return false;
    }
    // The text is recorded as typed, untrimmed.
    history << text;
    return true;
}

bool filterSearchResults(Dataset& found, const Filter& filter) {
    found.open();
    // The previous filter is kept so that a search that finds nothing can be undone.
    const Filter previous = found.filter();
    found.setFilter(filter);
    if (!found.isEmpty())
        return true;
    found.setFilter(previous);
    ShowNoRecordsFound();
    return false;
}
