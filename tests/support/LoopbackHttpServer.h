#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace TestSupport {

// An HTTP/1.1 responder on 127.0.0.1 for tests: each path gets a canned reply, every
// connection is closed after its one reply (unless kept alive), and every request is counted.
// Unknown paths answer 404.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply {
        enum Mode {
            Whole,    // the whole body with its length
            Drip,     // the length of the whole body, then one byte every dripMs
            CutOff,   // the length of the whole body, half of it, then the connection closes
            Endless,  // a chunked body of the body repeated, as fast as the client reads, until
                      // the client goes or kEndlessCeiling bytes are sent
        };
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        Mode mode = Whole;
        int dripMs = 100;
        // Without: a whole body goes chunked on a kept-alive connection, else until the close.
        bool withLength = true;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    static Reply page(const QByteArray &body, const QByteArray &type = "text/html; charset=utf-8");
    static Reply status(int code, const QByteArray &body = "not here");
    static Reply drip(const QByteArray &body, int everyMs = 100);
    static Reply cutOff(const QByteArray &body);
    static Reply redirect(const QByteArray &location);
    static Reply endless(const QByteArray &piece = QByteArray(64 * 1024, 'x'));
    static constexpr qint64 kEndlessCeiling = qint64(4) << 30;

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    // "http://127.0.0.1:<port>"
    QString base() const;
    // A base address whose port no one listens on.
    static QString closedPortBase();

    void route(const QString &path, const Reply &reply);
    // Whole replies leave the connection open for the client's next request, as most
    // servers do.
    void setKeepAlive(bool on) { m_keepAlive = on; }
    int requests(const QString &path) const { return m_counts.value(path); }
    QStringList requestedPaths() const { return m_paths; }

private:
    void serve(class QTcpSocket *socket);
    // Answers one request; false when the connection is closed after it.
    bool answer(class QTcpSocket *socket, const QByteArray &request);

    QTcpServer m_server;
    QHash<QString, Reply> m_routes;
    QHash<QString, int> m_counts;
    QStringList m_paths;
    bool m_keepAlive = false;
};

} // namespace TestSupport
