#pragma once

#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

// The page of the Web Browser module. Every navigation of its main frame, typed or started by
// a link inside a page, is checked and told before it happens; a redirect is only checked. A window
// a page asks for (a link meant for a new window, which the browser allows only when the user
// clicked it) opens in this page instead.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent);

    // Whether the main frame may go to the address; told of navigations it lets happen.
    std::function<bool(const QUrl& url)> mayNavigate = [](const QUrl&) { return true; };
    std::function<void(const QUrl& url)> navigating = [](const QUrl&) {};
    // The address a new window would have opened.
    std::function<void(const QUrl& url)> openInstead = [](const QUrl&) {};

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
