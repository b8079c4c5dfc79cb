// The network over Qt Network, in a module of its own: nothing at start uses the network, and
// Qt Network with what it links (Kerberos, libproxy, the resolver) costs every start its
// loading. Only Qt and the interfaces' inline members are used here, never the executable's.
#include "platform/Network.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {

// Socket errors are handed out as plain ints of Qt's enum, so these must equal the interface's
// constants.
static_assert(Network::kUnknownSocketError == QAbstractSocket::UnknownSocketError);
static_assert(Network::kAddressInUseError == QAbstractSocket::AddressInUseError);

// Host text fit for a URI: empty for a null address, dotted form for IPv4 or IPv4 mapped into
// IPv6, else the IPv6 form without its scope id, in square brackets.
QString uriHost(const QHostAddress &address)
{
    if (address.isNull())
        return QString();
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4).toString();
    QHostAddress bare = address;
    bare.setScopeId(QString());
    return u'[' + bare.toString() + u']';
}

class QtUdpSocket : public Network::UdpSocket
{
public:
    // Forwards the socket's signals to the interface's optional callbacks, skipping any left
    // empty; with the socket as context the connections end with it.
    QtUdpSocket()
    {
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
            if (readyRead)
                readyRead();
        });
        QObject::connect(&m_socket, &QUdpSocket::errorOccurred, &m_socket, [this] {
            if (errorOccurred)
                errorOccurred();
        });
    }
    // Disconnected first so that the socket's own destruction reaches no callback.
    ~QtUdpSocket() override { m_socket.disconnect(); }

    bool bind(quint16 port) override { return m_socket.bind(QHostAddress::AnyIPv4, port); }
    bool isBound() const override { return m_socket.state() == QAbstractSocket::BoundState; }
    quint16 localPort() const override { return m_socket.localPort(); }
    qintptr descriptor() const override { return m_socket.socketDescriptor(); }
    bool send(const QByteArray &data, const QString &address, quint16 port) override
    {
        // True only when the whole datagram was taken; the address text is parsed by QHostAddress.
        return m_socket.writeDatagram(data, QHostAddress(address), port) == data.size();
    }
    bool hasPendingDatagrams() const override { return m_socket.hasPendingDatagrams(); }
    qint64 pendingDatagramSize() const override { return m_socket.pendingDatagramSize(); }
    // Reading into no buffer discards the pending datagram.
    void dropDatagram() override { m_socket.readDatagram(nullptr, 0); }
    Network::Datagram receiveDatagram() override
    {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        return {datagram.data(), uriHost(datagram.senderAddress()), quint16(datagram.senderPort())};
    }
    int error() const override { return int(m_socket.error()); }
    QString errorString() const override { return m_socket.errorString(); }

private:
    QUdpSocket m_socket;
};

// One GET and its bounds. It is deleted from the event loop (never inside one of its reply's
// signals), after its transfer let go of it.
class Fetch : public QObject
{
public:
    // Starts the GET at once and wires every bound: the idle limit becomes Qt's transfer timeout,
    // the timer caps the whole reply, and size is checked against Content-Length and as bytes
    // arrive.
    Fetch(QNetworkAccessManager &manager, const QUrl &url, const HttpLimits &limits,
          std::function<bool(const QUrl &)> allowRedirect, std::function<void(const HttpResult &)> done)
        : m_limits(limits)
        , m_done(std::move(done))
    {
        m_result.url = url;
        QNetworkRequest request(url);
        request.setTransferTimeout(limits.idleMs);
        // Without a redirect check redirects are not followed and the 3xx reply itself is the
        // answer; with one, each hop waits for the check's verdict.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             allowRedirect ? QNetworkRequest::UserVerifiedRedirectPolicy
                                           : QNetworkRequest::ManualRedirectPolicy);
        m_reply = manager.get(request);

        connect(m_reply, &QNetworkReply::readyRead, this, &Fetch::take);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
                fail(QStringLiteral("the reply is larger than %1 bytes").arg(m_limits.maxBytes));
        });
        if (allowRedirect) {
            connect(m_reply, &QNetworkReply::redirected, this, [this, allowRedirect](const QUrl &target) {
                // A relative target is resolved against the URL reached so far, so the check
                // always sees an absolute URL.
                const QUrl next = m_reply->url().resolved(target);
                if (allowRedirect(next))
                    Q_EMIT m_reply->redirectAllowed();
                else
                    fail(QStringLiteral("redirect to %1 refused").arg(next.toString()));
            });
        }
        connect(m_reply, &QNetworkReply::finished, this, &Fetch::finish);

        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this,
                [this] { fail(QStringLiteral("no complete reply within %1 ms").arg(m_limits.deadlineMs)); });
        m_deadline.start(limits.deadlineMs);
    }

    // The transfer is gone: stop, call nothing more, and go.
    void abandon()
    {
        // m_over makes a late finished or timeout do nothing, and disconnecting keeps the reply's
        // signals away, so no callback runs after the owner let go.
        m_over = true;
        m_done = nullptr;
        m_deadline.stop();
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
        deleteLater();
    }

private:
    void take()
    {
        if (!m_reply || !m_abandoned.isEmpty())
            return;
        m_result.body += m_reply->readAll();
        if (m_result.body.size() > m_limits.maxBytes)
            fail(QStringLiteral("the reply is larger than %1 bytes").arg(m_limits.maxBytes));
    }

    void fail(const QString &why)
    {
        if (!m_abandoned.isEmpty() || m_over)
            return;
        // The first reason wins; aborting makes the reply finish, and finish() reports this reason
        // instead of Qt's abort error.
        m_abandoned = why;
        if (m_reply)
            m_reply->abort();   // finished follows
    }

    void finish()
    {
        if (m_over || !m_reply)
            return;
        m_over = true;
        m_deadline.stop();
        take();
        m_result.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_result.url = m_reply->url();
        // A status outside 2xx is an answer, not a transfer error: ok() turns it down.
        const QNetworkReply::NetworkError error = m_reply->error();
        // Qt pairs an error status with a code from ContentAccessDenied up; with a status of 300
        // or more such a code is not a failure, so the caller sees the status.
        const bool httpError = m_result.status >= 300 && error >= QNetworkReply::ContentAccessDenied;
        if (!m_abandoned.isEmpty())
            m_result.error = m_abandoned;
        else if (error != QNetworkReply::NoError && !httpError)
            m_result.error = m_reply->errorString();
        else if (const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
                 length.isValid() && length.toLongLong() != m_result.body.size())
            m_result.error = QStringLiteral("the reply ended after %1 of %2 bytes")
                                 .arg(m_result.body.size())
                                 .arg(length.toLongLong());
        // A failed fetch never hands on a partial body.
        if (!m_result.error.isEmpty())
            m_result.body.clear();
        m_reply->deleteLater();
        // Last: the callee may let go of the transfer.
        const auto done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done(m_result);
    }

    QPointer<QNetworkReply> m_reply;
    HttpLimits m_limits;
    HttpResult m_result;
    QTimer m_deadline;
    QString m_abandoned;
    // Set once the result is delivered or the owner let go; any later finish or fail is then
    // ignored.
    bool m_over = false;
    std::function<void(const HttpResult &)> m_done;
};

class QtHttpTransfer : public Network::HttpTransfer
{
public:
    explicit QtHttpTransfer(Fetch *fetch) : m_fetch(fetch) {}
    // Dropping the transfer aborts the fetch and cancels its callback; the fetch, which has no
    // parent, deletes itself from the event loop.
    ~QtHttpTransfer() override { m_fetch->abandon(); }

private:
    Fetch *m_fetch;
};

class QtHttpSession : public Network::HttpSession
{
public:
    std::unique_ptr<Network::HttpTransfer> get(const QUrl &url, const HttpLimits &limits,
                                               std::function<bool(const QUrl &)> allowRedirect,
                                               std::function<void(const HttpResult &)> done) override
    {
        // Each GET gets a new Fetch on this session's one manager, reachable only through the
        // returned transfer.
        return std::make_unique<QtHttpTransfer>(
            new Fetch(m_manager, url, limits, std::move(allowRedirect), std::move(done)));
    }

private:
    QNetworkAccessManager m_manager;
};

class QtNetworkApi : public Network::Api
{
public:
    Network::Address readAddress(const QString &text) override
    {
        QHostAddress address;
        if (!address.setAddress(text))
            return {};
        const auto protocol = address.protocol() == QAbstractSocket::IPv4Protocol ? Network::Protocol::IPv4
                              : address.protocol() == QAbstractSocket::IPv6Protocol ? Network::Protocol::IPv6
                                                                                     : Network::Protocol::None;
        // An IPv4-mapped IPv6 text reports IPv6 as its protocol but dotted IPv4 as its host,
        // because uriHost unwraps the mapping.
        return {protocol, uriHost(address)};
    }

    Network::Probe probeTcp(const QString &host, quint16 port, int timeoutMs) override
    {
        // Blocks the caller, polling in slices of at most 50 ms until connected, a real error, or
        // time is up. Example: timeoutMs 120 waits about 50, 50 and 20 ms, then NoConnection; a
        // refused connection ends early as SocketError.
        QTcpSocket socket;
        socket.connectToHost(host, port);
        QElapsedTimer clock;
        clock.start();
        Network::Probe result = Network::Probe::Open;
        while (socket.state() != QAbstractSocket::ConnectedState) {
            const auto error = socket.error();
            // UnknownSocketError is the value before any error and SocketTimeoutError comes from a
            // slice running out, so only other errors end the probe.
            if (error != QAbstractSocket::UnknownSocketError && error != QAbstractSocket::SocketTimeoutError) {
                result = Network::Probe::SocketError;
                break;
            }
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0) {
                result = Network::Probe::NoConnection;
                break;
            }
            socket.waitForConnected(int(qMin<qint64>(left, 50)));
        }
        socket.abort();
        return result;
    }

    std::unique_ptr<Network::UdpSocket> makeUdpSocket() override { return std::make_unique<QtUdpSocket>(); }
    std::unique_ptr<Network::HttpSession> makeHttpSession() override { return std::make_unique<QtHttpSession>(); }
};

} // namespace

// C linkage keeps the symbol's name unmangled; it returns one process-wide instance, made on the
// first call.
extern "C" Q_DECL_EXPORT Network::Api *tolvaneNetwork()
{
    static QtNetworkApi network;
    return &network;
}
