#include "platform/Network.h"

#include "platform/Modules.h"

#include <QCoreApplication>

namespace Network {
namespace {

// Stands in when the module cannot be loaded: every request fails with the reason, and
// nothing typed passes as an IP address that could not be checked.
class UnavailableUdpSocket : public UdpSocket
{
public:
    explicit UnavailableUdpSocket(const QString &why) : m_why(why) {}

    // Runs the error callback before returning false, as the interface promises for a failed bind;
    // errorString() then gives the load reason.
    bool bind(quint16) override
    {
        if (errorOccurred)
            errorOccurred();
        return false;
    }
    bool isBound() const override { return false; }
    quint16 localPort() const override { return 0; }
    qintptr descriptor() const override { return -1; }
    bool send(const QByteArray &, const QString &, quint16) override { return false; }
    bool hasPendingDatagrams() const override { return false; }
    qint64 pendingDatagramSize() const override { return -1; }
    void dropDatagram() override {}
    Datagram receiveDatagram() override { return {}; }
    int error() const override { return kUnknownSocketError; }
    QString errorString() const override { return m_why; }

private:
    QString m_why;
};

// The failure comes from the event loop, as a reply's would; none once the transfer is gone.
class UnavailableTransfer : public HttpTransfer
{
public:
    UnavailableTransfer(const QUrl &url, const QString &why, std::function<void(const HttpResult &)> done)
    {
        // Queued on the application object, so done never runs inside get() and the caller can
        // store the transfer first; the weak pointer expires with this transfer, so a deleted
        // transfer never reports.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = std::weak_ptr<bool>(m_alive), url, why, done = std::move(done)] {
                if (alive.lock())
                    done({0, {}, url, why});
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class UnavailableHttpSession : public HttpSession
{
public:
    explicit UnavailableHttpSession(const QString &why) : m_why(why) {}

    std::unique_ptr<HttpTransfer> get(const QUrl &url, const HttpLimits &, std::function<bool(const QUrl &)>,
                                      std::function<void(const HttpResult &)> done) override
    {
        return std::make_unique<UnavailableTransfer>(url, m_why, std::move(done));
    }

private:
    QString m_why;
};

class UnavailableNetwork : public Api
{
public:
    explicit UnavailableNetwork(const QString &why) : m_why(why) {}

    Address readAddress(const QString &) override { return {}; }
    Probe probeTcp(const QString &, quint16, int) override { return Probe::SocketError; }
    std::unique_ptr<UdpSocket> makeUdpSocket() override { return std::make_unique<UnavailableUdpSocket>(m_why); }
    std::unique_ptr<HttpSession> makeHttpSession() override
    {
        return std::make_unique<UnavailableHttpSession>(m_why);
    }

private:
    QString m_why;
};

Api *load(const QString &fileName)
{
    using Entry = Api *(*)();
    QString why;
    if (const auto entry = reinterpret_cast<Entry>(
            Modules::resolve(fileName, kEntryPoint, QStringLiteral("The network cannot be used:"), &why)))
        return entry();
    static std::unique_ptr<UnavailableNetwork> standIn;
    standIn = std::make_unique<UnavailableNetwork>(QStringLiteral("The network module %1 cannot be loaded: %2")
                                                       .arg(fileName, why));
    return standIn.get();
}

Api *&current()
{
    // The static initialiser runs once, so the module is looked for at the first call only.
    static Api *network = load(QLatin1String(Modules::kNetwork));
    return network;
}

} // namespace

Api &api()
{
    return *current();
}

void useModule(const QString &fileName)
{
    current() = load(fileName);
}

} // namespace Network
