/*
 * Fetches the update page and then the published file through one network manager, with at most
 * one reply at a time held in reply_, so busy() is true while a transfer runs. Every transfer goes
 * through get(), which checks each redirect. check() ends in finishPage(), which parses the page.
 * download() streams into a ".part" file while hashing, then ends in finishDownload(), which
 * checks length and checksum before renaming the file into place. A stop the program chose is
 * recorded in refusal_ before the abort, so the finish step reports that reason instead of the
 * abort's own error.
 */
#include "UpdateCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// How long a transfer may stall before it counts as failed.
constexpr int stallTimeoutMs = 30'000;

QString refusedAddress(const QUrl& url) {
    return QStringLiteral("The address %1 was refused: Pelmar fetches updates only over a "
                          "secure (https) connection.")
        .arg(url.toDisplayString());
}

} // namespace

UpdateCheck::UpdateCheck(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this)) {}

// A transfer still running (the window was closed) ends without a word, and a partial
// download goes with it.
UpdateCheck::~UpdateCheck() {
    // Disconnecting first means the abort's finished signal reaches no handler here, so no failure
    // is announced while the object goes away.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    // The part file is open only during a download, so a finished or failed one leaves nothing to
    // remove here.
    if (part_.isOpen())
        part_.remove();
}

QNetworkReply* UpdateCheck::get(const QUrl& url) {
    QNetworkRequest request(url);
    // Every redirect is checked, so a secure address cannot hand the transfer to a plain one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // The timeout counts time with no data exchanged, not the whole transfer, so a slow but steady
    // download is not cut off.
    request.setTransferTimeout(stallTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName() +
                                                            QLatin1Char('/') +
                                                            QCoreApplication::applicationVersion());
    QNetworkReply* reply = network_->get(request);
    // Without redirectAllowed the reply does not follow the redirect; an unsafe target aborts it
    // through abandon, so the finish step reports the refused address.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& next) {
        if (isSafeUpdateAddress(next))
            Q_EMIT reply->redirectAllowed();
        else
            abandon(refusedAddress(next));
    });
    return reply;
}

void UpdateCheck::abandon(const QString& problem) {
    // Set before the abort so the finish step, whenever it runs, finds the reason and can tell a
    // program stop from a network error.
    refusal_ = problem;
    if (reply_)
        reply_->abort();
}

void UpdateCheck::check(const QUrl& page) {
    refusal_.clear();
    // Announced before the address check, so a refused address still follows pageReading with
    // checkFailed, as the window expects.
    Q_EMIT pageReading();
    if (!isSafeUpdateAddress(page)) {
        Q_EMIT checkFailed(refusedAddress(page));
        return;
    }
    reply_ = get(page);
    // Stops as soon as the announced size or the bytes received pass the limit; total is -1 when
    // the size is unknown, and then received alone decides.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > maxUpdatePageSize || total > maxUpdatePageSize)
            abandon(QStringLiteral("The update page is larger than an update page can be."));
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateCheck::finishPage);
}

void UpdateCheck::finishPage() {
    QNetworkReply* reply = reply_;
    // Cleared before any signal so busy() is false in the handlers, which lets pageRead start the
    // download; deleteLater keeps the reply readable to the end of this method.
    reply_ = nullptr;
    reply->deleteLater();
    // A refusal takes precedence over the cancellation error its abort caused.
    if (!refusal_.isEmpty()) {
        Q_EMIT checkFailed(refusal_);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT checkFailed(QStringLiteral("The update page %1 cannot be read: %2")
                               .arg(reply->url().toDisplayString(), reply->errorString()));
        return;
    }
    const auto parsed = parseUpdatePage(reply->readAll());
    if (const auto* problem = std::get_if<QString>(&parsed))
        Q_EMIT checkFailed(*problem);
    else
        Q_EMIT pageRead(std::get<UpdateInfo>(parsed));
}

void UpdateCheck::download(const UpdateInfo& info, const QString& folder) {
    refusal_.clear();
    info_ = info;
    // parseUpdatePage has already checked that fileName is a plain file name, so the target stays
    // inside folder.
    target_ = QDir(folder).filePath(info.fileName);
    Q_EMIT downloadStarting(info.fileName);
    if (!isSafeUpdateAddress(info.download)) {
        Q_EMIT downloadFailed(refusedAddress(info.download));
        return;
    }
    // The result of mkpath is not checked; a missing folder shows up as the open failure below.
    QDir().mkpath(folder);
    part_.setFileName(target_ + QStringLiteral(".part"));
    if (!part_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Q_EMIT downloadFailed(
            QStringLiteral("The file %1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(part_.fileName()), part_.errorString()));
        return;
    }
    // Reset so the checksum covers only this download's bytes.
    hash_.reset();
    reply_ = get(info.download);
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateCheck::writeDownload);
    connect(reply_, &QNetworkReply::downloadProgress, this, &UpdateCheck::downloadProgress);
    connect(reply_, &QNetworkReply::finished, this, &UpdateCheck::finishDownload);
}

void UpdateCheck::writeDownload() {
    // After a refusal the reply may still deliver data; it is neither hashed nor written.
    if (!reply_ || !refusal_.isEmpty())
        return;
    const QByteArray data = reply_->readAll();
    // Hashed in the same chunks that are written, so the checksum is of the file as saved.
    hash_.addData(data);
    if (part_.write(data) != data.size()) {
        abandon(QStringLiteral("The file %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(part_.fileName()), part_.errorString()));
    }
}

void UpdateCheck::finishDownload() {
    // Drains data still buffered when finished fires; after an error that data is not kept.
    if (reply_->error() == QNetworkReply::NoError)
        writeDownload();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // Closed before the size check; size() then reads the file on disk.
    part_.close();
    QString problem = refusal_;
    if (problem.isEmpty() && reply->error() != QNetworkReply::NoError)
        problem = QStringLiteral("The download stopped: %1").arg(reply->errorString());
    const QVariant expected = reply->header(QNetworkRequest::ContentLengthHeader);
    // Example: a Content-Length of 1000 with 600 bytes saved gives "ended after 600 of 1000
    // bytes". Without that header there is no length check.
    if (problem.isEmpty() && expected.isValid() && expected.toLongLong() != part_.size()) {
        problem = QStringLiteral("The download ended after %1 of %2 bytes.")
                      .arg(part_.size())
                      .arg(expected.toLongLong());
    }
    if (problem.isEmpty())
        problem = verifiedDownload();
    if (!problem.isEmpty()) {
        // Removes the part file on every failure, including those of verifiedDownload, which
        // leaves it in place.
        part_.remove();
        Q_EMIT downloadFailed(problem);
        return;
    }
    Q_EMIT downloaded(target_);
}

// Puts the checked download in its place; what went wrong, or empty.
QString UpdateCheck::verifiedDownload() {
    // toHex gives lower-case digits, matching the lower-cased sha256 taken from the page.
    if (hash_.result().toHex() != info_.sha256) {
        return QStringLiteral("The downloaded file is not the one the update page describes: "
                              "its SHA-256 checksum differs. It may have been damaged or "
                              "changed on its way, and has been deleted.");
    }
    // The earlier file is removed first because a rename does not overwrite an existing file.
    if (QFile::exists(target_) && !QFile::remove(target_)) {
        return QStringLiteral("The earlier file %1 cannot be replaced.")
            .arg(QDir::toNativeSeparators(target_));
    }
    if (!part_.rename(target_)) {
        return QStringLiteral("The download cannot be saved as %1: %2")
            .arg(QDir::toNativeSeparators(target_), part_.errorString());
    }
    return {};
}
