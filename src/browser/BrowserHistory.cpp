/*
 * navigating either makes an already known entry current again, or drops the entries after the
 * current one and appends the new one. It then moves a typed address to the top of the address
 * list.
 */
#include "BrowserHistory.h"

BrowserHistory::BrowserHistory(const QStringList& firstAddresses)
    : addresses_(firstAddresses) {
    addresses_ << QString();
}

void BrowserHistory::navigating(const QString& address) {
    const int known = int(entries_.indexOf(address));
    if (known >= 0) {
        index_ = known;
    } else {
        // For example, with entries a, b, c and index 0, a new d erases b and c, which gives a, d
        // with index 1.
        if (index_ >= 0 && index_ < entries_.size() - 1)
            entries_.erase(entries_.begin() + index_ + 1, entries_.end());
        entries_ << address;
        index_ = int(entries_.size()) - 1;
    }
    if (typed_) {
        typed_ = false;
        addresses_.removeAll(address);
        addresses_.prepend(address);
    }
}

QString BrowserHistory::current() const {
    return index_ >= 0 ? entries_.at(index_) : QString();
}

QString BrowserHistory::previous() const {
    return canGoBack() ? entries_.at(index_ - 1) : QString();
}

QString BrowserHistory::next() const {
    return canGoForward() ? entries_.at(index_ + 1) : QString();
}
