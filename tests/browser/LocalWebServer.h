/*
 * Serves fixed HTTP/1.1 responses from a QTcpServer on the loopback address. Each request's path
 * is matched exactly against the responses registered with page or respond. Connections are
 * handled on the Qt event loop, so a test must let the loop run, for example while it waits for a
 * page, before any request is answered. Every request is counted under its path whether or not
 * that path was found, and every reply closes the connection.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small web server on 127.0.0.1 for the browser's tests, so that no test reaches the
// internet: it answers GET requests for the paths it was given, 404 for others, and counts
// the requests for each path.
class LocalWebServer {
public:
    struct Response {
        QByteArray body;
        // By default a response is an HTML page in UTF-8 with no further headers.
        QByteArray contentType = "text/html; charset=utf-8";
        // Each extra header line must end in CRLF, because the text is placed unchanged in front
        // of Content-Length.
        QByteArray extraHeaders = {};
    };

    LocalWebServer() {
        // No port is given, so the system picks a free one; url reads it back.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // Takes every pending connection in turn, since one newConnection signal may stand for
            // several connections.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    void page(const QString& path, const QString& title, const QString& body = {}) {
        // Title and body are put in without escaping, so body may hold markup such as links and
        // scripts.
        responses_[path] = {QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head>"
                                           "<body>%2</body></html>")
                                .arg(title, body)
                                .toUtf8()};
    }
    void respond(const QString& path, Response response) { responses_[path] = response; }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    // A path that was never requested counts 0.
    int requests(const QString& path) const { return requests_.value(path); }

private:
    void serve(QTcpSocket* socket) {
        // The socket deletes itself once the connection is closed from either end.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may arrive over several reads, so bytes are collected per socket until the
            // blank line that ends the headers has arrived.
            received_[socket] += socket->readAll();
            const QByteArray& request = received_[socket];
            if (!request.contains("\r\n\r\n"))
                return;
            // The path is the second space-separated token, so 'GET /a?q=1 HTTP/1.1' gives
            // '/a?q=1'; the query string stays part of the path that is matched and counted.
            const QString path = QString::fromLatin1(request.split(' ').value(1));
            // The buffer is removed here, before the reply, so no entry is left behind for a
            // socket that is about to close.
            received_.remove(socket);
            ++requests_[path];
            const auto found = responses_.constFind(path);
            const Response response =
                found != responses_.cend() ? *found : Response{"not here", "text/plain", {}};
            QByteArray reply =
                found != responses_.cend() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
            // Content-Length tells the client where the body ends, and 'Connection: close' matches
            // the disconnect that follows the write.
            reply += "Content-Type: " + response.contentType + "\r\n" + response.extraHeaders +
                     "Content-Length: " + QByteArray::number(response.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + response.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QHash<QString, Response> responses_;
    QHash<QString, int> requests_;
    // Holds the request bytes received so far for each open socket; an entry is cleared once a
    // whole header block has been read.
    QHash<QTcpSocket*, QByteArray> received_;
};
