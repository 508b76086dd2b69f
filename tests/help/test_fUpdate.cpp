/*
 * Drives the TfmUpdate window against a LocalHttpServer that serves an update page and the file
 * the page offers. The fixture publishes a page whose SHA256 matches file, and builds windows for
 * installed version 4.9 with a temporary download folder. It records every folder the window asks
 * to open. ScriptedInteraction supplies queued answers to the window's questions and keeps each
 * message shown. check() presses Check and turns the event loop until the UpdateCheck is no longer
 * busy, so every assertion after it sees the finished result.
 */
#include "LocalHttpServer.h"
#include "help/fUpdate.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UpdateWindowTest : public ::testing::Test {
protected:
    // The published file, and an update page on the test server that offers it.
    const QByteArray file = QByteArray("new version of Pelmar ").repeated(4000);

    QByteArray updatePage(const QByteArray& version, const QByteArray& sha256) const {
        // The download address points back at this server, so the window fetches the file from the
        // same test server.
        return "Product: Pelmar\nVersion: " + version +
               "\nDownload: " + server.url("/pelmar.tar.gz").toEncoded() + "\nSHA256: " + sha256 +
               "\n";
    }
    void publish(const QByteArray& version) {
        // Routing again replaces the earlier page, so a loop can publish another version to the
        // same server.
        server.route(
            "/update.txt",
            updatePage(version,
                       QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()));
        server.route("/pelmar.tar.gz", file);
    }

    std::unique_ptr<TfmUpdate> makeWindow(const QUrl& page) {
        // Every published version is compared with installedVersion 4.9. openFolder records the
        // URL instead of opening it and reports success.
        auto window =
            std::make_unique<TfmUpdate>(TfmUpdate::Settings{.installedVersion = "4.9",
                                                            .updatePage = page,
                                                            .downloadFolder = downloads.path(),
                                                            .openFolder =
                                                                [this](const QUrl& url) {
                                                                    openedFolders << url;
                                                                    return true;
                                                                }},
                                        message);
        window->show();
        return window;
    }

    // Presses Check and waits until the page is read and any download has ended.
    void check(TfmUpdate& window) {
        window.btnCheckClick();
        // Polls every 10 ms for up to ten seconds. qWait keeps the event loop running so that the
        // server and the network replies are handled.
        for (int waited = 0; window.updateCheck().busy() && waited < 10'000; waited += 10)
            QTest::qWait(10);
        ASSERT_FALSE(window.updateCheck().busy()) << "the update check did not end";
    }

    QString lastMessage() const {
        const auto messages = ui.messages();
        // An empty string when nothing has been shown yet.
        return messages.empty() ? QString() : messages.back().text;
    }

    LocalHttpServer server;
    TempDir downloads;
    ScriptedInteraction ui;
    TfmUMessage message;
    QList<QUrl> openedFolders;
};

TEST_F(UpdateWindowTest, ComparesThePublishedVersionWithTheInstalledOne) {
    // Only 4.10 is newer than 4.9. 4.9.0 counts as equal and 4.8.7 as older.
    const struct {
        QByteArray published;
        const char* status;
    } cases[] = {{"4.10", "New version available"},
                 {"4.9", "The latest version is installed"},
                 {"4.9.0", "The latest version is installed"},
                 {"4.8.7", "The latest version is installed"}};
    for (const auto& c : cases) {
        publish(c.published);
        const bool newer = c.published == "4.10";
        if (newer)
            ui.answer(MessageButton::No);
        auto window = makeWindow(server.url("/update.txt"));
        EXPECT_EQ(window->lblCurrentVersion->text(), "4.9");
        EXPECT_TRUE(window->ProgressBar->isHidden());
        // Counts the messages already shown, so the check below counts only this window's: one
        // question for a newer version, none otherwise.
        const std::size_t asked = ui.messages().size();
        check(*window);
        EXPECT_EQ(window->lblLatestVersion->text(), c.published);
        EXPECT_EQ(window->lblStatus->text(), c.status) << c.published.constData();
        EXPECT_EQ(ui.messages().size() - asked, newer ? 1u : 0u);
        EXPECT_FALSE(message.isVisible());
    }
    // Answering No downloads nothing.
    EXPECT_EQ(ui.messages().front().text,
              "A new version is available.\r\nDo you want to update Pelmar now?");
    // The recorded question was answered No, so the file must never have been requested and the
    // folder must stay empty.
    EXPECT_FALSE(server.requested().contains("/pelmar.tar.gz"));
    EXPECT_TRUE(QDir(downloads.path()).isEmpty());
}

TEST_F(UpdateWindowTest, DownloadsOnTheUsersAnswerChecksTheFileAndOpensItsFolder) {
    publish("4.10");
    ui.answer(MessageButton::Yes);
    auto window = makeWindow(server.url("/update.txt"));
    // What the user sees at each step, read as the step is announced.
    QStringList seen;
    // Captures what the message panel shows as the page is read, or "message hidden" if
    // TfmUMessage is off screen.
    QObject::connect(&window->updateCheck(), &UpdateCheck::pageReading, [&] {
        seen << (message.isVisible() ? message.Panel->text() : QString("message hidden"));
    });
    QObject::connect(&window->updateCheck(), &UpdateCheck::downloadStarting,
                     [&] { seen << window->lblStatus->text(); });
    // Progress is signalled many times, so only a change of status text is recorded. seen already
    // holds entries from the earlier signals, so last() has something to read.
    QObject::connect(&window->updateCheck(), &UpdateCheck::downloadProgress, [&] {
        if (seen.last() != window->lblStatus->text())
            seen << window->lblStatus->text();
    });
    check(*window);

    EXPECT_EQ(seen, QStringList({"Searching for updates", "Retrieving > pelmar.tar.gz",
                                 "Download in progress . . ."}));
    // The bar's maximum is the file's size, 22 × 4000 = 88000 bytes, and the bar ends full.
    EXPECT_EQ(window->ProgressBar->maximum(), file.size());
    EXPECT_EQ(window->ProgressBar->value(), file.size());
    const QString saved = QDir(downloads.path()).filePath("pelmar.tar.gz");
    QFile copy(saved);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), file);
    // Only the finished file remains; no pelmar.tar.gz.part or other file is left beside it.
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files), QStringList{"pelmar.tar.gz"});
    EXPECT_EQ(openedFolders, QList<QUrl>{QUrl::fromLocalFile(downloads.path())});
    // The last message gives the saved path in the platform's native separators.
    EXPECT_TRUE(lastMessage().contains(QDir::toNativeSeparators(saved)));
    // A completed download accepts the dialog.
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(UpdateWindowTest, ADownloadThatIsCutOffOrChangedIsDeletedAndTold) {
    const QByteArray wrongSum(64, '0');
    // Three cases: a body cut off after 1000 of its bytes, a full body whose checksum differs from
    // the page, and a 404. Each must leave an empty folder and a message with the fixed lead-in,
    // followed by a case-specific text.
    const struct {
        LocalHttpServer::Response download;
        QByteArray sha256;
        const char* problem;
    } cases[] = {
        {LocalHttpServer::Response::cutOff(file, 1000), {}, "The download"},
        {file, wrongSum, "SHA-256"},
        {{"gone", 404}, {}, "download stopped"},
    };
    for (const auto& c : cases) {
        // An empty sha256 means the page gives the file's real checksum, so only the download
        // itself goes wrong.
        const QByteArray sha256 =
            c.sha256.isEmpty() ? QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()
                               : c.sha256;
        server.route("/update.txt", updatePage("5.0", sha256));
        server.route("/pelmar.tar.gz", c.download);
        ui.answer(MessageButton::Yes);
        auto window = makeWindow(server.url("/update.txt"));
        check(*window);
        EXPECT_EQ(window->lblStatus->text(), "Download cancelled");
        // The progress bar goes back to zero after the failed download.
        EXPECT_EQ(window->ProgressBar->value(), 0);
        const QString told = "The download file cannot be located.\r\nPlease check the Pelmar "
                             "website for the current status.\r\n\r\n";
        EXPECT_TRUE(lastMessage().startsWith(told));
        EXPECT_TRUE(lastMessage().mid(told.size()).contains(QLatin1String(c.problem)))
            << lastMessage().toStdString();
        EXPECT_TRUE(QDir(downloads.path()).isEmpty()) << c.problem;
        EXPECT_TRUE(openedFolders.isEmpty());
        EXPECT_NE(window->result(), QDialog::Accepted);
    }
}

TEST_F(UpdateWindowTest, CancelDuringTheDownloadLeavesNothingBehind) {
    publish("5.0");
    // The server sends 40000 bytes and then holds the connection open, so the download is still
    // running when Cancel is pressed.
    server.route("/pelmar.tar.gz", LocalHttpServer::Response::stall(file, 40000));
    ui.answer(MessageButton::Yes);
    auto window = makeWindow(server.url("/update.txt"));
    window->btnCheckClick();
    const QString part = downloads.filePath("pelmar.tar.gz.part");
    // Waits until those bytes reach the .part file, the name the download is written under while
    // it runs.
    for (int waited = 0; QFileInfo(part).size() < 40000 && waited < 10'000; waited += 10)
        QTest::qWait(10);
    ASSERT_EQ(QFileInfo(part).size(), 40000);
    window->btnCancel->click();
    // Destroys the window, then gives the event loop 50 ms before the folder is checked.
    window.reset();
    QTest::qWait(50);
    EXPECT_TRUE(QDir(downloads.path()).isEmpty());
    EXPECT_EQ(ui.messages().size(), 1u); // the question only
    EXPECT_TRUE(openedFolders.isEmpty());
}

TEST_F(UpdateWindowTest, APageThatCannotBeReadOrTrustedIsTold) {
    server.route("/update.html", QByteArray("<html><body><h1>Pelmar</h1></body></html>"));
    server.route("/empty.txt", QByteArray());
    server.route("/huge.txt", QByteArray(1024 * 1024, '#'));
    // A redirect to a plain-http address must be refused; the refusal names its target.
    server.route("/moved.txt", LocalHttpServer::Response::redirect("http://pelmar.invalid/u"));
    // closed is started only to obtain a free port and then stops listening, so nothing answers at
    // its address.
    LocalHttpServer closed;
    const QUrl unreachable = closed.url("/update.txt");
    closed.close();
    // The cases are an HTML page, an empty page, 1 MiB of '#' (over the page size limit), the
    // refused redirect, a plain-http page on another host, and an address that refuses
    // connections.
    const struct {
        QUrl page;
        const char* problem;
    } cases[] = {
        {server.url("/update.html"), "\"Key: value\""},
        {server.url("/empty.txt"), "gives no Product"},
        {server.url("/huge.txt"), "larger than"},
        {server.url("/moved.txt"), "http://pelmar.invalid/u was refused"},
        {QUrl("http://pelmar.org/update.txt"), "was refused"},
        {unreachable, "cannot be read"},
    };
    for (const auto& c : cases) {
        auto window = makeWindow(c.page);
        check(*window);
        EXPECT_EQ(window->lblStatus->text(), "The update check failed");
        EXPECT_TRUE(lastMessage().contains(QLatin1String(c.problem)))
            << lastMessage().toStdString();
        EXPECT_FALSE(message.isVisible());
        // After any failure, the Check button is enabled again for another attempt.
        EXPECT_TRUE(window->btnCheck->isEnabled());
    }
    // The redirect target's path was never requested from this server.
    EXPECT_FALSE(server.requested().contains("/u"));
}

} // namespace
