/*
 * Tests BrowserHistory, which keeps the visited entries with a current index, and also a separate
 * address list holding only the addresses the window itself asked for. The visit helper follows
 * the window's order of calls: startNavigation comes first, and only for the window's own
 * navigations, then navigating reports each address that is actually shown. The tests cover going
 * back and forward, the dropping of later entries, revisiting an entry, and which navigations
 * enter the address list.
 */
#include "browser/BrowserHistory.h"

#include <gtest/gtest.h>

namespace {

// Navigations as the window makes them: typed ones set the flag first.
void visit(BrowserHistory& history, const QString& address, bool typed = false) {
    // startNavigation, called before navigating, marks the navigation as the window's own, so its
    // address goes to the top of the address list.
    if (typed)
        history.startNavigation();
    history.navigating(address);
}

TEST(BrowserHistory, StartsEmptyWithTheFirstAddressesAndAnEmptyEntry) {
    const BrowserHistory history({"home", "legacy"});
    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_EQ(history.index(), -1);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    // After the given first addresses, the address list ends with one empty item.
    EXPECT_EQ(history.addresses(), QStringList({"home", "legacy", ""}));
}

TEST(BrowserHistory, BackTwiceThenANewAddressDropsTheLaterEntries) {
    BrowserHistory history({});
    for (const char* address : {"a", "b", "c", "d"})
        visit(history, address);
    EXPECT_FALSE(history.canGoForward());
    // Going back is done by visiting previous(), as the window does; two steps back from d leave b
    // as the current entry.
    visit(history, history.previous());
    visit(history, history.previous());
    EXPECT_EQ(history.current(), "b");
    EXPECT_TRUE(history.canGoBack());
    EXPECT_TRUE(history.canGoForward());
    EXPECT_EQ(history.next(), "c");

    // Visiting a new address while b is current discards c and d and appends e.
    visit(history, "e");
    EXPECT_EQ(history.entries(), QStringList({"a", "b", "e"}));
    EXPECT_EQ(history.index(), 2);
    EXPECT_FALSE(history.canGoForward());
    // next() gives an empty string when there is nothing ahead.
    EXPECT_EQ(history.next(), "");
}

TEST(BrowserHistory, AnAddressAlreadyInTheHistoryBecomesCurrentWithoutBeingAdded) {
    BrowserHistory history({});
    // The second visit to a makes the existing first entry current instead of appending a fourth
    // entry.
    for (const char* address : {"a", "b", "c", "a"})
        visit(history, address);
    EXPECT_EQ(history.entries(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(history.index(), 0);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_EQ(history.next(), "b");
}

// Links followed inside a page stay out of the address list; addresses the window asked for
// move to its top.
TEST(BrowserHistory, OnlyTheWindowsOwnNavigationsEnterTheAddressList) {
    BrowserHistory history({"home", "legacy"});
    // A typed address that is already in the list moves to its top instead of being added a second
    // time.
    visit(history, "legacy", true);
    EXPECT_EQ(history.addresses(), QStringList({"legacy", "home", ""}));
    visit(history, "linked");
    visit(history, "typed", true);
    // Linked and redirected navigations still become history entries, though not addresses.
    visit(history, "redirected");
    EXPECT_EQ(history.addresses(), QStringList({"typed", "legacy", "home", ""}));
    EXPECT_EQ(history.entries(), QStringList({"legacy", "linked", "typed", "redirected"}));
}

} // namespace
