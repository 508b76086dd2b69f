#pragma once

#include "BrowserHistory.h"
#include "widgets/ModuleWindow.h"

class BrowserPage;
class NavigationBar;
class NavigationGroup;
class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
struct AppState;

// The Web Browser module: research sites, record offices and archives visited without leaving
// the program. A navigation bar of fixed research sites ("Web Sites"), a tool bar with Back,
// Forward, Stop, Refresh, the address box and Go, the page and a status bar.
//
// The window keeps its own history and address list (BrowserHistory); Back and Forward are
// enabled by them, with Alt+Left and Alt+Right. Every navigation the window starts stores its
// address in AppState::BrowserStartUrl, so the module opens again on the last address asked
// for; the first time in a run it opens the program's local start page.
//
// Safety: only web pages and the program's own pages open (never javascript:, other files of
// this computer or text that is not an address); local pages reach neither remote nor other
// local files; a download is saved only where the user chose; a page opens no window unless
// the user clicked for it, and that window's address opens here. JavaScript stays on, which
// record offices' search pages need. The profile keeps nothing on disk.
class TfmBrowser : public ModuleWindow {
    Q_OBJECT
public:
    explicit TfmBrowser(AppState& state, QWidget* parent = nullptr);
    ~TfmBrowser() override;

    // Puts BrowserStartUrl (or the start page) into the address box and navigates; showing
    // the window runs it once.
    void FormShow();
    // Navigates to the address box's text, unless it is an address the browser refuses.
    void navigate();

    const BrowserHistory& history() const { return history_; }
    QWebEngineView* browser() const { return WebBrowser1; }
    QComboBox* addressBox() const { return URLs; }
    QLabel* statusPanel() const { return statusPanel_; }
    NavigationGroup* sitesGroup() const { return WebSites; }

    QAction *BackAction, *ForwardAction, *StopAction, *RefreshAction, *Go;

public Q_SLOTS:
    void BackActionExecute();
    void ForwardActionExecute();
    void StopActionExecute();
    void RefreshActionExecute();
    void GoExecute();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildSitesGroup(NavigationBar* bar);
    QToolBar* buildToolBar();
    void buildBrowser();
    void navigateTo(const QString& address);
    void beforeNavigate(const QUrl& url);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void saveDownload(QWebEngineDownloadRequest* download);
    void showAddressList();
    void updateHistoryActions();

    AppState& state_;
    BrowserHistory history_;
    bool shown_ = false;

    QWebEngineProfile* profile_;
    BrowserPage* page_;
    QWebEngineView* WebBrowser1;
    QComboBox* URLs;
    QLabel* statusPanel_;
    NavigationGroup* WebSites = nullptr;
};
