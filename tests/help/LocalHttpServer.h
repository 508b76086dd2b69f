#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests: each path answers with a scripted response,
// others with 404. It runs on the test's own event loop.
class LocalHttpServer : public QObject {
public:
    struct Response {
        Response(QByteArray body = {}, int status = 200)
            : body(std::move(body))
            , status(status) {}
        // A response that sends its whole body's length but only `bytes` of it, then closes.
        static Response cutOff(QByteArray body, qsizetype bytes) {
            Response response(std::move(body));
            response.cutAfter = bytes;
            return response;
        }
        // A response that sends `bytes` of its body and then waits, the connection open.
        static Response stall(QByteArray body, qsizetype bytes) {
            Response response = cutOff(std::move(body), bytes);
            response.hold = true;
            return response;
        }
        static Response redirect(const QByteArray& location) {
            Response response({}, 302);
            response.headers.emplace_back("Location", location);
            return response;
        }

        QByteArray body;
        int status;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        qsizetype cutAfter = -1; // -1: the whole body
        bool hold = false;       // keep the connection open after what was sent
    };

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QByteArray& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                        .arg(server_.serverPort())
                        .arg(QString::fromLatin1(path)));
    }
    void route(const QByteArray& path, Response response) {
        routes_.insert(path, std::move(response));
    }
    // Stops listening: its address is then one nothing answers at.
    void close() { server_.close(); }
    // The paths asked for, in order.
    const QByteArrayList& requested() const { return requested_; }

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            buffers_[socket] += socket->readAll();
            const QByteArray& request = buffers_[socket];
            if (!request.contains("\r\n\r\n"))
                return;
            const QByteArray path = request.split(' ').value(1);
            buffers_.remove(socket);
            requested_ << path;
            answer(socket, routes_.value(path, Response("not found", 404)));
        });
    }

    static void answer(QTcpSocket* socket, const Response& response) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += "Connection: close\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        socket->write(head + "\r\n");
        socket->write(response.cutAfter < 0 ? response.body
                                            : response.body.left(response.cutAfter));
        if (response.hold)
            socket->flush();
        else
            socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Response> routes_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QByteArrayList requested_;
};
