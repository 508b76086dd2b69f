#include "BrowserPage.h"

#include <QWebEngineNavigationRequest>

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

// Frames inside a page (often about:blank) are the engine's to police: it keeps web pages away
// from local files.
bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame)
        return true;
    if (!mayNavigate(url))
        return false;
    // The address asked for stays the history's entry: going back to it follows the redirect
    // again rather than landing on the redirect's target twice.
    if (type != NavigationTypeRedirect)
        navigating(url);
    return true;
}

// The page made for the new window only hands on the address of its first navigation.
QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    auto* handOver = new QWebEnginePage(profile(), this);
    connect(handOver, &QWebEnginePage::navigationRequested, this,
            [this, handOver](QWebEngineNavigationRequest& request) {
                request.reject();
                openInstead(request.url());
                handOver->deleteLater();
            });
    return handOver;
}
