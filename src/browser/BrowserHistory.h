#pragma once

#include <QString>
#include <QStringList>

// What the Web Browser remembers of one window's navigations, kept apart from the browser
// control so that its rules hold whatever draws the pages:
//
// - the history, an ordered list of distinct addresses with the index of the current one
//   (empty with index -1 at first). An address already in it becomes current again; a new one
//   drops the entries after the current one and is appended.
// - the address list of the address box, at first the given addresses and one empty entry. An
//   address the window itself asked for moves (or is added) to the top.
// - the typed-navigation flag: set when the window starts a navigation, cleared by the next
//   navigation, whose address then goes into the address list.
class BrowserHistory {
public:
    explicit BrowserHistory(const QStringList& firstAddresses);

    // The window is about to navigate to the address box's text.
    void startNavigation() { typed_ = true; }
    // Before every navigation of the page, also those of links inside it.
    void navigating(const QString& address);

    const QStringList& entries() const { return entries_; }
    int index() const { return index_; }
    QString current() const;
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ >= 0 && index_ < entries_.size() - 1; }
    // The entries before and after the current one; empty when there is none.
    QString previous() const;
    QString next() const;

    const QStringList& addresses() const { return addresses_; }

private:
    QStringList entries_;
    int index_ = -1;
    QStringList addresses_;
    bool typed_ = false;
};
