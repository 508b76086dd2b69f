// The Web Browser module on Qt WebEngine, loading pages from a server of the test's own on
// 127.0.0.1 and the program's start page from a temporary HTML folder.
#include "LocalWebServer.h"
#include "browser/fBrowser.h"
#include "store/AppState.h"
#include "support/FileContents.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "ui/MessageBoxes.h"
#include "widgets/NavigationBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Twenty seconds, used for every wait on a page, a message or a file.
constexpr int loadTimeout = 20000;

// Whether Qt WebEngine renders a page here at all; asked once per test program.
bool webEngineRenders() {
    // As a function-local static, the probe page is loaded only on first use, and its answer is
    // reused by every later test.
    static const bool renders = [] {
        QWebEnginePage probe;
        bool loaded = false;
        QObject::connect(&probe, &QWebEnginePage::loadFinished,
                         [&loaded](bool ok) { loaded = ok; });
        probe.setHtml("<p>probe</p>");
        // qWaitFor runs the event loop until the page reports a successful load or the timeout
        // passes, and returns whether the page loaded.
        return QTest::qWaitFor([&loaded] { return loaded; }, loadTimeout);
    }();
    return renders;
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Where the WebEngine process cannot start, tests are skipped rather than failed.
        if (!webEngineRenders())
            GTEST_SKIP() << "Qt WebEngine cannot render a page on this platform (its process "
                            "does not start here); the browser's rules are tested without it";
        // HtmlDir is stored with a trailing slash, so file names are appended to it directly.
        state.HtmlDir = html.mkdir("HTML") + "/";
        writeFile(state.HtmlDir + "index.html",
                  "<!DOCTYPE html><html><head><title>Start</title></head><body>Start page"
                  "</body></html>");
        // Each of the pages a to d links to /d, so following a link can be tested from any of
        // them.
        for (const char* name : {"a", "b", "c", "d"}) {
            const QString path = QString("/") + name;
            server.page(path, name, QString("<a id='next' href='/d'>on to d</a>"));
        }
    }

    TfmBrowser& show() {
        // The new window is built from the same state; assigning it destroys any window shown
        // before.
        window = std::make_unique<TfmBrowser>(state);
        window->resize(1000, 700);
        window->show();
        return *window;
    }

    // Waits until the page with this title is shown.
    bool shows(const QString& title) {
        // Compares the view's title, which comes from the page's title element, so the wait lasts
        // until that page has loaded into the view.
        return QTest::qWaitFor([&] { return window->browser()->title() == title; }, loadTimeout);
    }

    // Types an address into the address box and presses Enter, as the user does.
    void type(const QString& address) {
        QLineEdit* box = window->addressBox()->lineEdit();
        // Selecting the old text first makes the typed address replace it rather than be appended
        // to it.
        box->selectAll();
        QTest::keyClicks(box, address);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void pressAlt(Qt::Key key) {
        // Alt shortcuts reach the window only while it is active, so the test waits for activation
        // before pressing.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window->addressBox(), key, Qt::AltModifier);
    }

    QStringList addressList() const {
        QStringList items;
        // Reads every item of the address box, top first, which is the address list the user sees.
        for (int i = 0; i < window->addressBox()->count(); ++i)
            items << window->addressBox()->itemText(i);
        return items;
    }

    TempDir html;
    AppState state;
    ScriptedInteraction ui;
    LocalWebServer server;
    std::unique_ptr<TfmBrowser> window;
};

TEST_F(BrowserTest, OpensOnTheStartPageFirstAndOnTheLastAddressAskedForAfterwards) {
    TfmBrowser& w = show();
    // The header stays empty while the start page is shown.
    EXPECT_EQ(w.header()->text(), "");
    ASSERT_TRUE(shows("Start"));
    // The start page's file URL is the first history entry and is also shown in the status panel.
    const QString start = QUrl::fromLocalFile(state.HtmlDir + "index.html").toString();
    EXPECT_EQ(w.history().entries(), QStringList{start});
    EXPECT_EQ(w.statusPanel()->text(), start);
    type(server.url("/a"));
    ASSERT_TRUE(shows("a"));
    // A typed address is remembered in BrowserStartUrl as soon as its page is shown.
    EXPECT_EQ(state.BrowserStartUrl, server.url("/a"));

    // Destroying the window and opening a new one shows that the new window opens on the
    // remembered address, not on the start page, with that address as its only history entry.
    window.reset();
    TfmBrowser& again = show();
    ASSERT_TRUE(shows("a"));
    EXPECT_EQ(again.history().entries(), QStringList{server.url("/a")});
    EXPECT_EQ(again.addressBox()->currentText(), server.url("/a"));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(BrowserTest, BackTwiceThenALinkDropsTheLaterPagesAndAltLeftWorksOnlyWhenEnabled) {
    state.BrowserStartUrl = server.url("/a");
    TfmBrowser& w = show();
    ASSERT_TRUE(shows("a"));
    EXPECT_FALSE(w.BackAction->isEnabled());
    // Back is disabled, so Alt+Left must start no load. The short wait gives any navigation time
    // to reach the server, and the count for /a staying at 1 shows none was made.
    pressAlt(Qt::Key_Left);
    QTest::qWait(300);
    EXPECT_EQ(server.requests("/a"), 1);
    EXPECT_EQ(w.history().index(), 0);

    for (const char* next : {"b", "c"}) {
        type(server.url(QString("/") + next));
        ASSERT_TRUE(shows(next));
    }
    EXPECT_FALSE(w.ForwardAction->isEnabled());
    pressAlt(Qt::Key_Left);
    ASSERT_TRUE(shows("b"));
    // Back by key and then Back by action leave a as the current entry, with b and c ahead.
    w.BackAction->trigger();
    ASSERT_TRUE(shows("a"));
    EXPECT_FALSE(w.BackAction->isEnabled());
    EXPECT_TRUE(w.ForwardAction->isEnabled());
    EXPECT_EQ(w.history().entries().size(), 3);

    // A link followed inside the page.
    w.browser()->page()->runJavaScript("document.getElementById('next').click()");
    ASSERT_TRUE(shows("d"));
    // Following the link while a is current replaces b and c with d.
    EXPECT_EQ(w.history().entries(), QStringList({server.url("/a"), server.url("/d")}));
    EXPECT_FALSE(w.ForwardAction->isEnabled());
    // Forward is disabled at the last entry, so Alt+Right leaves the index at 1.
    pressAlt(Qt::Key_Right);
    EXPECT_EQ(w.history().index(), 1);
    // Only the addresses the window asked for are listed, the last first.
    EXPECT_EQ(addressList().mid(0, 3),
              QStringList({server.url("/a"), server.url("/b"), server.url("/c")}));
    EXPECT_FALSE(addressList().contains(server.url("/d")));
    // The remembered address followed the Back steps to /a, but not the followed link to /d.
    EXPECT_EQ(state.BrowserStartUrl, server.url("/a"));
}

TEST_F(BrowserTest, ScriptsFilesAndTextThatIsNoAddressAreNeverOpened) {
    writeFile(html.filePath("secret.txt"), "private");
    server.page("/links", "links",
                "<a id='file' href='file://" + html.filePath("secret.txt") + "'>secret</a>");
    state.BrowserStartUrl = server.url("/links");
    TfmBrowser& w = show();
    ASSERT_TRUE(shows("links"));
    for (const QString& typed : QStringList{"javascript:document.title='run'", "file:///etc/passwd",
                                            "/etc/passwd", "smith family bible"}) {
        type(typed);
        // Each refused text gets its own 'Address Not Opened' message, four in all, and neither
        // the history nor the remembered address changes.
        EXPECT_EQ(ui.messages().back().caption, "Address Not Opened") << typed.toStdString();
    }
    EXPECT_EQ(ui.messages().size(), 4u);
    EXPECT_EQ(w.history().entries(), QStringList{server.url("/links")});
    EXPECT_EQ(state.BrowserStartUrl, server.url("/links"));

    // A web page's link to a file of this computer is refused.
    w.browser()->page()->runJavaScript("document.getElementById('file').click()");
    // A refused navigation sends no load signal, so the test waits a fixed half second before
    // checking that the page and the history are unchanged.
    QTest::qWait(500);
    EXPECT_EQ(w.browser()->title(), "links");
    EXPECT_EQ(w.history().entries().size(), 1);
}

TEST_F(BrowserTest, AnAddressThatDoesNotAnswerIsToldWithTheAddress) {
    quint16 closedPort = 0;
    {
        // The server listens and then closes when it leaves scope, leaving a port that was free a
        // moment ago and now has no listener, so a connection to it is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedPort = closed.serverPort();
    }
    const QString nowhere = QString("http://127.0.0.1:%1/gone").arg(closedPort);
    state.BrowserStartUrl = nowhere;
    TfmBrowser& w = show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.messages().empty(); }, loadTimeout));
    // In the message text, CR LF separates the lead-in from the address.
    EXPECT_EQ(ui.messages().back().text, "Unable to load the URL: \r\n" + nowhere);
    EXPECT_FALSE(w.statusPanel()->text().isEmpty());
    // The failed address still becomes the history's only entry, and the status panel is not left
    // empty.
    EXPECT_EQ(w.history().entries(), QStringList{nowhere});
}

TEST_F(BrowserTest, ADownloadIsSavedOnlyWhereTheUserChose) {
    // The Content-Disposition header marks the response as an attachment named tree.ged, so
    // clicking the link starts a download instead of a page load.
    server.respond("/tree.ged", {"0 HEAD\n1 SOUR PELMAR\n0 TRLR\n", "application/octet-stream",
                                 "Content-Disposition: attachment; filename=\"tree.ged\"\r\n"});
    server.page("/family", "family", "<a id='get' href='/tree.ged'>tree</a>");
    state.BrowserStartUrl = server.url("/family");
    TfmBrowser& w = show();
    ASSERT_TRUE(shows("family"));
    TempDir saved;
    const QString chosen = saved.filePath("smith.ged");
    // Not answered: the download is cancelled.
    w.browser()->page()->runJavaScript("document.getElementById('get').click()");
    // The save request suggests the server's file name. It goes unanswered, so this first download
    // produces no file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.requests().empty(); }, loadTimeout));
    EXPECT_EQ(ui.requests().back().type, ScriptedInteraction::Request::Type::SaveFile);
    EXPECT_TRUE(ui.requests().back().directory.endsWith("tree.ged"));

    // The answer is queued before the second click, so the save request that click makes receives
    // this path.
    ui.answer(chosen);
    w.browser()->page()->runJavaScript("document.getElementById('get').click()");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return readFile(chosen).startsWith("0 HEAD"); }, loadTimeout));
    // Only the chosen file appears in the folder, and the page stays on /family.
    EXPECT_EQ(QDir(saved.path()).entryList(QDir::Files), QStringList{"smith.ged"});
    EXPECT_EQ(w.browser()->title(), "family");
}

TEST_F(BrowserTest, APageOpensNoWindowByItselfAndAClickedOneOpensHere) {
    server.page("/popup", "popup",
                "<script>window.open('/b');</script><a target='_blank' href='/c' "
                "style='display:block;width:100%;height:600px'>c</a>");
    state.BrowserStartUrl = server.url("/popup");
    TfmBrowser& w = show();
    ASSERT_TRUE(shows("popup"));
    // Gives the page's script time to call window.open; /b is never requested, which shows that no
    // window was opened by the script.
    QTest::qWait(500);
    EXPECT_EQ(server.requests("/b"), 0);
    EXPECT_EQ(w.history().entries(), QStringList{server.url("/popup")});

    QWidget* surface = w.browser()->focusProxy();
    ASSERT_NE(surface, nullptr);
    // The link fills the top 600 pixels of the page, so a click at (100, 100) hits it. The page it
    // targets with _blank then opens in this window and becomes a history entry.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(shows("c"));
    EXPECT_EQ(w.history().entries(), QStringList({server.url("/popup"), server.url("/c")}));
}

TEST_F(BrowserTest, TheWebSitesGroupListsTheSitesWithDisabledSeparators) {
    TfmBrowser& w = show();
    ASSERT_TRUE(shows("Start"));
    QStringList captions;
    for (QAction* link : w.sitesGroup()->links()) {
        captions << link->text();
        // Separator captions begin with dashes and their actions are disabled; every site action
        // is enabled.
        EXPECT_EQ(link->isEnabled(), !link->text().startsWith("---")) << link->text().toStdString();
    }
    EXPECT_EQ(captions.mid(0, 4), QStringList({"Pelmar Home", "--------------------",
                                               "Legacy Family Tree", "Relatively Yours"}));
    EXPECT_EQ(captions.count("--------------------"), 6);
    EXPECT_TRUE(captions.contains("NSW Births, Deaths & Marriages"));
    // The program's home is its start page; the address list starts with it.
    type(server.url("/a"));
    ASSERT_TRUE(shows("a"));
    // The first site link opens the start page, whose file URL then heads the address list.
    w.sitesGroup()->links().front()->trigger();
    ASSERT_TRUE(shows("Start"));
    EXPECT_EQ(addressList().front(), QUrl::fromLocalFile(state.HtmlDir + "index.html").toString());
}

} // namespace
