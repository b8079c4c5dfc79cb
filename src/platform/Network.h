#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// Bounds of one HTTP GET: a reply that sends nothing for idleMs, that is not over within
// deadlineMs, or whose body grows past maxBytes is abandoned.
struct HttpLimits {
    int idleMs = 30000;
    int deadlineMs = 60000;
    qint64 maxBytes = 1024 * 1024;
};

// What one GET gave. Only ok() replies carry a body to use: a 2xx status and the whole body.
struct HttpResult {
    int status = 0;              // 0: no HTTP reply at all
    QByteArray body;
    QUrl url;                    // where the body came from (after redirects)
    QString error;               // empty when the transfer ended normally
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// Everything the utility does over the network, done by the module tolvane-net.so over Qt
// Network, so that library (and Kerberos, libproxy and the resolver it pulls in) is loaded
// when the network is first used rather than at every start. The module needs no symbol of
// the executable (test programs export none): these are interfaces with inline members only,
// plain data and std::function callbacks.
namespace Network {

enum class Protocol { None, IPv4, IPv6 };

// An address text as read: its protocol (None: no IP address) and its form as the host part
// of a URI: IPv4 and v4-mapped addresses as a dotted quad, IPv6 in brackets without a scope.
struct Address {
    Protocol protocol = Protocol::None;
    QString uriHost;
};

// What a TCP connection attempt came to.
enum class Probe { Open, SocketError, NoConnection };

struct Datagram {
    QByteArray data;
    QString sender;   // the sender as the host part of a URI (see Address); empty when unknown
    quint16 senderPort = 0;
};

// Socket error codes, as QAbstractSocket numbers them.
inline constexpr int kUnknownSocketError = -1;
inline constexpr int kAddressInUseError = 8;

// A UDP socket on IPv4. The callbacks run from the event loop, as the socket's signals would.
class UdpSocket
{
public:
    virtual ~UdpSocket() = default;

    // Binds to `port` on every IPv4 address; false when it cannot (errorOccurred has run).
    virtual bool bind(quint16 port) = 0;
    virtual bool isBound() const = 0;
    virtual quint16 localPort() const = 0;
    // The native socket; -1 before a bind.
    virtual qintptr descriptor() const = 0;
    virtual bool send(const QByteArray &data, const QString &address, quint16 port) = 0;
    virtual bool hasPendingDatagrams() const = 0;
    // Size of the next datagram; -1 when none waits.
    virtual qint64 pendingDatagramSize() const = 0;
    // Drops the next datagram unread.
    virtual void dropDatagram() = 0;
    virtual Datagram receiveDatagram() = 0;
    virtual int error() const = 0;
    virtual QString errorString() const = 0;

    std::function<void()> readyRead;
    std::function<void()> errorOccurred;
};

// One GET under way. Deleting it stops the transfer; its `done` is then never called.
class HttpTransfer
{
public:
    virtual ~HttpTransfer() = default;
};

// HTTP GETs that share one connection cache.
class HttpSession
{
public:
    virtual ~HttpSession() = default;

    // Starts a GET of `url` bounded by `limits`; `done` is called once, from the event loop.
    // Redirects are followed only where `allowRedirect` lets them (none when it is empty).
    virtual std::unique_ptr<HttpTransfer> get(const QUrl &url, const HttpLimits &limits,
                                              std::function<bool(const QUrl &)> allowRedirect,
                                              std::function<void(const HttpResult &)> done) = 0;
};

class Api
{
public:
    virtual ~Api() = default;

    virtual Address readAddress(const QString &text) = 0;
    // Tries a TCP connection to host:port for at most timeoutMs and closes it at once.
    virtual Probe probeTcp(const QString &host, quint16 port, int timeoutMs) = 0;
    virtual std::unique_ptr<UdpSocket> makeUdpSocket() = 0;
    virtual std::unique_ptr<HttpSession> makeHttpSession() = 0;
};

// The module's entry point: `extern "C" Network::Api *tolvaneNetwork()`, an object that lives
// as long as the module.
inline constexpr const char *kEntryPoint = "tolvaneNetwork";

// The network, the module loaded at the first call. When it cannot be loaded, a stand-in
// fails every request with the reason: no address reads as an IP address, probes end in
// SocketError, binds and GETs fail with an error text.
Api &api();

// Tests: takes the network from another module file of the executable's folder from now on
// (a missing one puts the stand-in in place).
void useModule(const QString &fileName);

} // namespace Network
