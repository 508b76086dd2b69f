/*
 * Builds and runs the Web Browser window: a side bar of research-site links, a tool bar with the
 * history actions and the address box, and a web view whose page reports each main-frame
 * navigation back here. Every navigation the window starts goes through navigate. navigate checks
 * the box text with typedAddress, marks the history as typed, stores the text in AppState and
 * loads the URL. The page then calls beforeNavigate, which updates the history, address list, box
 * text, status text and Back/Forward. Links, redirects and pop-ups are checked with mayOpen
 * instead, and a download waits for a save-file choice.
 */
#include "fBrowser.h"

#include "BrowserPage.h"
#include "WebAddress.h"
#include "store/AppState.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/Icons.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The program has no home page on the web: its local start page stands for it.
QString homePage(const AppState& state) {
    return startPageAddress(state.HtmlDir);
}

// The address is found by action name rather than by position, so reordering the site list does
// not change it; the result is empty when no entry has that action.
QString legacySite() {
    for (const ResearchSite& site : researchSites()) {
        if (site.action && qstrcmp(site.action, "sLegacy") == 0)
            return QString::fromLatin1(site.address);
    }
    return {};
}

// A profile that keeps nothing on disk, whose pages reach no files of this computer.
QWebEngineProfile* makeProfile(QObject* parent) {
    // Made without a storage name, the profile is off the record, which is what keeps nothing on
    // disk. As a child of the window it lives as long as the window.
    auto* profile = new QWebEngineProfile(parent);
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // Scripts cannot open windows by themselves; a window asked for by a user click still reaches
    // BrowserPage::createWindow.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // On a failed load the engine's own error page shows, and loadingChanged adds a message as
    // well.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    return profile;
}

// The engine is readied before the application object exists, in every program that holds the
// browser (the program, its tests): it shares its OpenGL contexts with the widgets, and keeps
// its sandbox on except where the system cannot give one (Chromium's refuses the root user).
void prepareWebEngine() {
    // The sandbox is turned off only for the root user, and only when the variable is not already
    // set, so an explicit setting wins.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
// Q_CONSTRUCTOR_FUNCTION runs this during static initialisation, before main creates the
// application object; AA_ShareOpenGLContexts has effect only if it is set before that object
// exists.
Q_CONSTRUCTOR_FUNCTION(prepareWebEngine)

} // namespace

// The address list starts with the local start page, the address of the site whose action is
// sLegacy, and then the empty entry BrowserHistory adds.
TfmBrowser::TfmBrowser(AppState& state, QWidget* parent)
    : ModuleWindow(QString(), parent)
    , state_(state)
    , history_({homePage(state), legacySite()}) {
    setObjectName(QStringLiteral("fmBrowser"));
    setWindowTitle(QStringLiteral("Web Browser"));
    // The actions are made first because buildToolBar puts them on the tool bar.
    buildActions();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    auto* bar = new NavigationBar(splitter);
    bar->setObjectName(QStringLiteral("BrowserNavBar"));
    buildSitesGroup(bar);
    auto* right = new QWidget(splitter);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildToolBar());
    buildBrowser();
    // Stretch 1 lets the view take all the height the tool bar and status bar leave.
    column->addWidget(WebBrowser1, 1);
    auto* status = new QStatusBar(right);
    status->setObjectName(QStringLiteral("StatusBar1"));
    statusPanel_ = new QLabel(status);
    statusPanel_->setObjectName(QStringLiteral("statusPanel"));
    status->addWidget(statusPanel_, 1);
    column->addWidget(status);
    // Only the right pane grows with the window; the site bar keeps its width.
    splitter->setStretchFactor(1, 1);
    content()->addWidget(splitter, 1);
    // The history is still empty here, so Back and Forward start disabled.
    updateHistoryActions();
}

// The page goes before the profile it was made with.
TfmBrowser::~TfmBrowser() {
    // page_ was made without a parent, so nothing else deletes it. The profile is a child of the
    // window and is deleted later, with the window's children.
    delete page_;
}

// Building ------------------------------------------------------------------------------------

void TfmBrowser::buildActions() {
    using W = TfmBrowser;
    const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
    // WidgetWithChildrenShortcut keeps Alt+Left and Alt+Right to this window and its children, so
    // they do not fire while another window has focus.
    const ActionSpec specs[] = {
        {&BackAction, "BackAction", "Back", "", key(Qt::ALT | Qt::Key_Left), "go-previous",
         command(this, &W::BackActionExecute), nullptr, false, Qt::WidgetWithChildrenShortcut},
        {&ForwardAction, "ForwardAction", "Forward", "", key(Qt::ALT | Qt::Key_Right), "go-next",
         command(this, &W::ForwardActionExecute), nullptr, false, Qt::WidgetWithChildrenShortcut},
        {&StopAction, "StopAction", "Stop", "", QKeySequence(), "process-stop",
         command(this, &W::StopActionExecute)},
        {&RefreshAction, "RefreshAction", "Refresh", "", QKeySequence(), "view-refresh",
         command(this, &W::RefreshActionExecute)},
        {&Go, "Go", "Go", "", QKeySequence(), "go-jump", command(this, &W::GoExecute)},
    };
    makeActions(this, specs);
}

void TfmBrowser::buildSitesGroup(NavigationBar* bar) {
    WebSites = bar->addGroup(QStringLiteral("Web Sites"));
    for (const ResearchSite& site : researchSites()) {
        if (!site.caption) {
            // A separator is a disabled link of dashes, so clicking it does nothing.
            WebSites->addLink(QStringLiteral("--------------------"))->setEnabled(false);
            continue;
        }
        QAction* link = makeAction(this, site.action, QString::fromUtf8(site.caption), {}, "globe");
        // An entry with no address is the home entry. Its click opens the start page built from
        // HtmlDir at the time of the click.
        const QString address = site.address ? QString::fromLatin1(site.address) : QString();
        connect(link, &QAction::triggered, this,
                [this, address] { navigateTo(address.isEmpty() ? homePage(state_) : address); });
        WebSites->addLink(link);
    }
}

QToolBar* TfmBrowser::buildToolBar() {
    auto* bar = new QToolBar(QStringLiteral("Select . . ."), this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addActions({BackAction, ForwardAction, StopAction, RefreshAction});
    bar->addWidget(new QLabel(QStringLiteral("  Address"), bar));
    URLs = new QComboBox(bar);
    URLs->setObjectName(QStringLiteral("URLs"));
    URLs->setEditable(true);
    // The list is the window's address list; Enter navigates without choosing from it.
    URLs->setInsertPolicy(QComboBox::NoInsert);
    URLs->setDuplicatesEnabled(true);
    URLs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    URLs->setMinimumContentsLength(40);
    // Enter opens what was typed, never an address of the list that begins with it.
    URLs->setCompleter(nullptr);
    // The list is filled from the history's addresses before the event filters and signals are set
    // up.
    showAddressList();
    URLs->installEventFilter(this);
    URLs->lineEdit()->installEventFilter(this);
    // Choosing an entry makes its text the box's current text, which navigate then reads.
    connect(URLs, &QComboBox::activated, this, &TfmBrowser::navigate);
    bar->addWidget(URLs);
    bar->addAction(Go);
    return bar;
}

void TfmBrowser::buildBrowser() {
    profile_ = makeProfile(this);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &TfmBrowser::saveDownload);
    page_ = new BrowserPage(profile_, nullptr);
    // A refused link, redirect or pop-up leaves the page where it is and names the address in the
    // status bar, with no message box.
    page_->mayNavigate = [this](const QUrl& url) {
        if (mayOpen(url, state_.HtmlDir))
            return true;
        statusPanel_->setText(QStringLiteral("Not opened: ") + url.toDisplayString());
        return false;
    };
    page_->navigating = [this](const QUrl& url) { beforeNavigate(url); };
    // A new-window address goes through navigateTo, so it is checked by typedAddress like typed
    // text and is stored as the start address.
    page_->openInstead = [this](const QUrl& url) { navigateTo(url.toString()); };
    connect(page_, &QWebEnginePage::loadingChanged, this, &TfmBrowser::loadingChanged);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setPage(page_);
}

// Showing --------------------------------------------------------------------------------------

void TfmBrowser::showEvent(QShowEvent* event) {
    ModuleWindow::showEvent(event);
    FormShow();
}

void TfmBrowser::FormShow() {
    // showEvent runs on every show; shown_ makes the first navigation happen once per window.
    if (shown_)
        return;
    shown_ = true;
    navigateTo(state_.BrowserStartUrl.isEmpty() ? startPageAddress(state_.HtmlDir)
                                                : state_.BrowserStartUrl);
}

// Enter in the address box navigates, once: the box passes the key on to its line edit, so
// whichever of the two has it first takes it. A choice from the list navigates too.
bool TfmBrowser::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == URLs || watched == URLs->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            navigate();
            // Returning true consumes the key, so the other watched object does not navigate a
            // second time.
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

// Navigating -----------------------------------------------------------------------------------

void TfmBrowser::navigateTo(const QString& address) {
    // Putting the address into the box first lets navigate treat it exactly like typed text.
    URLs->setEditText(address);
    navigate();
}

void TfmBrowser::navigate() {
    const QString text = URLs->currentText();
    // Blank text does nothing and shows no message.
    if (text.trimmed().isEmpty())
        return;
    const WebAddress address = typedAddress(text, state_.HtmlDir);
    if (!address.problem.isEmpty()) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Address Not Opened"), address.problem);
        return;
    }
    // startNavigation must come before load, so that the navigating call which follows counts this
    // navigation as typed and moves its address to the top of the list.
    history_.startNavigation();
    // The text as typed is stored, not the URL made from it; it is checked again when the window
    // next opens.
    state_.BrowserStartUrl = text;
    WebBrowser1->load(address.url);
}

void TfmBrowser::beforeNavigate(const QUrl& url) {
    // The box then shows the full address the page is going to. Typed text without a scheme shows
    // with the scheme that fromUserInput gave it.
    const QString address = url.toString();
    history_.navigating(address);
    // The list is refilled first because showAddressList puts the old box text back, which the
    // next line then replaces.
    showAddressList();
    URLs->setEditText(address);
    statusPanel_->setText(address);
    updateHistoryActions();
}

void TfmBrowser::showAddressList() {
    // With the signals blocked, clearing and refilling fires nothing that could navigate. The edit
    // text is kept across the refill.
    const QSignalBlocker quiet(URLs);
    const QString typed = URLs->currentText();
    URLs->clear();
    URLs->addItems(history_.addresses());
    URLs->setEditText(typed);
}

void TfmBrowser::updateHistoryActions() {
    BackAction->setEnabled(history_.canGoBack());
    ForwardAction->setEnabled(history_.canGoForward());
}

// A page that cannot be reached shows the engine's error page; the message names the address.
void TfmBrowser::loadingChanged(const QWebEngineLoadingInfo& info) {
    // Only failures matter here; other loading statuses are ignored.
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    statusPanel_->setText(info.errorString());
    ShowMessage(QStringLiteral("Unable to load the URL: \r\n") + info.url().toString());
}

// A download is saved only where the user chose; without a choice it is cancelled.
void TfmBrowser::saveDownload(QWebEngineDownloadRequest* download) {
    // The suggestion joins the engine's default folder and file name.
    const QString suggested =
        QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    const QString chosen = Interaction::current().saveFileName(
        {QStringLiteral("Save Download As"), suggested, QString(), QString()});
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo file(chosen);
    // The chosen path is split back into the folder and file name the request takes, and both are
    // set before accept.
    download->setDownloadDirectory(file.absolutePath());
    download->setDownloadFileName(file.fileName());
    download->accept();
}

// Commands -------------------------------------------------------------------------------------

void TfmBrowser::BackActionExecute() {
    // Going through navigateTo makes the known address current again instead of appending it. For
    // example, with entries a, b, c and index 2, Back reaches b at index 1, and c stays for
    // Forward.
    if (history_.canGoBack())
        navigateTo(history_.previous());
}

void TfmBrowser::ForwardActionExecute() {
    if (history_.canGoForward())
        navigateTo(history_.next());
}

void TfmBrowser::StopActionExecute() {
    WebBrowser1->stop();
}

void TfmBrowser::RefreshActionExecute() {
    // Refresh navigates to the box text again, so a box edited since the last load goes to the new
    // text.
    navigate();
}

void TfmBrowser::GoExecute() {
    navigate();
}
