#pragma once

#include "UpdatePage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// Reads the update page and downloads the published file, announcing each step as a signal in
// the order the Check for Update window follows. Only https addresses (or this machine's
// loopback) are fetched, redirects included; the download is only ever started by the caller,
// and is kept only when its SHA-256 matches the page's.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Reads the page at `page`: pageReading, then pageRead or checkFailed.
    void check(const QUrl& page);
    // Downloads `info`'s file into `folder` (replacing a file of that name):
    // downloadStarting, downloadProgress..., then downloaded or downloadFailed.
    void download(const UpdateInfo& info, const QString& folder);
    bool busy() const { return !reply_.isNull(); }

Q_SIGNALS:
    void pageReading();
    void pageRead(const UpdateInfo& info);
    void checkFailed(const QString& problem);
    void downloadStarting(const QString& fileName);
    void downloadProgress(qint64 received, qint64 total);
    void downloaded(const QString& path);
    void downloadFailed(const QString& problem);

private:
    QNetworkReply* get(const QUrl& url);
    // Ends the transfer in progress with `problem`, reported by `fail`.
    void abandon(const QString& problem);
    void finishPage();
    void writeDownload();
    void finishDownload();
    QString verifiedDownload();

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QString refusal_; // why the transfer was stopped by the program, if it was
    // The download in progress: its partial file, checksum so far and what it must match.
    QFile part_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    UpdateInfo info_;
    QString target_;
};
