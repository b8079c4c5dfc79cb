/*
 * Answers HTTP requests on loopback with canned replies. Factories build Reply values that route()
 * files by path. Each accepted socket is parented to the server, deleted on disconnect, and passed
 * to serve() on every read. serve() splits the buffered bytes into request heads for answer(),
 * which counts the path, writes the head and the body in the Reply's mode, and reports whether the
 * connection closes.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace TestSupport {

LoopbackHttpServer::Reply LoopbackHttpServer::page(const QByteArray &body, const QByteArray &type)
{
    Reply r;
    r.body = body;
    r.contentType = type;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::status(int code, const QByteArray &body)
{
    Reply r;
    r.status = code;
    r.body = body;
    r.contentType = "text/plain";
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::drip(const QByteArray &body, int everyMs)
{
    Reply r = page(body, "text/plain");
    r.mode = Reply::Drip;
    r.dripMs = everyMs;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::cutOff(const QByteArray &body)
{
    Reply r = page(body, "application/octet-stream");
    r.mode = Reply::CutOff;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::redirect(const QByteArray &location)
{
    Reply r = status(302, QByteArray());
    r.headers.append({"Location", location});
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::endless(const QByteArray &piece)
{
    Reply r = page(piece, "application/octet-stream");
    r.mode = Reply::Endless;
    return r;
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free port, which base() reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("the loopback HTTP server cannot listen: %s", qPrintable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString LoopbackHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QString LoopbackHttpServer::closedPortBase()
{
    // Listens only to learn a free port's number, then releases it before returning.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void LoopbackHttpServer::route(const QString &path, const Reply &reply)
{
    m_routes.insert(path, reply);
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    // After a closing reply, later bytes on this socket are ignored.
    if (socket->property("answered").toBool())
        return;
    // Bytes after the last complete head were saved in the request property, so a head split over
    // two reads is joined here.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // One request after another while the connection is kept alive.
    for (qsizetype end = request.indexOf("\r\n\r\n"); end >= 0; end = request.indexOf("\r\n\r\n")) {
        const QByteArray one = request.left(end);
        request.remove(0, end + 4);
        if (!answer(socket, one)) {
            socket->setProperty("answered", true);
            break;
        }
    }
    socket->setProperty("request", request);
}

bool LoopbackHttpServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    // The path is the request line's second word; a line with fewer words yields an empty path,
    // which is counted and answered like any other.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(line.value(1));
    m_paths.append(path);
    m_counts[path] += 1;
    // An unrouted path gets status(404), whose body is "not here".
    const Reply reply = m_routes.value(path, status(404));
    const bool kept = m_keepAlive && reply.mode == Reply::Whole;
    // A Whole body without length on a closing connection gets neither header, so the client reads
    // it until the close.
    const bool chunked = reply.mode == Reply::Endless || (kept && !reply.withLength);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (reply.withLength || reply.mode != Reply::Whole)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += kept ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head);

    if (kept) {
        if (!chunked) {
            socket->write(reply.body);
            return true;
        }
        // A 40000-byte body goes out as chunks sized 4000, 4000 and 1c40 in hex (16384, 16384,
        // 7232), then the zero chunk.
        constexpr qsizetype piece = 16 * 1024;
        for (qsizetype at = 0; at < reply.body.size(); at += piece) {
            const QByteArray part = reply.body.mid(at, piece);
            socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
        }
        socket->write("0\r\n\r\n");
        return true;
    }
    switch (reply.mode) {
    case Reply::Whole:
        socket->write(reply.body);
        socket->disconnectFromHost();
        break;
    case Reply::CutOff:
        // Integer halving: an 11-byte body sends 5 bytes, and flush pushes them out before the
        // disconnect.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        break;
    case Reply::Drip: {
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        // The shared counter survives the lambda's copies; each tick writes one byte, and the tick
        // after the last stops and disconnects, so n bytes take n+1 ticks.
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(reply.dripMs);
        break;
    }
    case Reply::Endless: {
        // A little is kept queued, so the pace is the client's.
        const QByteArray chunk = QByteArray::number(reply.body.size(), 16) + "\r\n" + reply.body + "\r\n";
        auto sent = std::make_shared<qint64>(0);
        const auto more = [socket, chunk, sent] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size()
                   && *sent < kEndlessCeiling) {
                socket->write(chunk);
                *sent += chunk.size();
            }
            if (*sent >= kEndlessCeiling)
                socket->disconnectFromHost();
        };
        // Each drained write refills the queue up to four chunks, until the 4 GiB ceiling counted
        // in chunk bytes.
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
        break;
    }
    }
    // Closing replies return false, so serve() stops answering this socket.
    return false;
}

} // namespace TestSupport
