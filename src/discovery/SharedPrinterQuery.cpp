#include "discovery/SharedPrinterQuery.h"

#include "discovery/DeviceListing.h"
#include "discovery/NetworkText.h"
#include "platform/Notifier.h"
#include "platform/Overrides.h"

#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QUdpSocket>
#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>

namespace UtilityMod {
namespace {

const QString kMarker = QStringLiteral("bvnprnt:");

// The sender as the host part of a URI.
QString uriHost(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4).toString();
    QHostAddress bare = address;
    bare.setScopeId(QString());
    return u'[' + bare.toString() + u']';
}

} // namespace

bool isValidSharedQueue(const QString &queue)
{
    if (queue.size() > 127)
        return false;
    for (QChar c : queue) {
        if (c.unicode() <= u' ' || c.unicode() == 0x7f || QStringLiteral("/\\?'\"#").contains(c)
            || NetworkText::hasControl(QString(c)))
            return false;
    }
    return true;
}

bool ParseBrevanPrinters(const QByteArray &data, const QHostAddress &address, int port,
                         PrinterDictionary &printers)
{
    Q_UNUSED(port)   // answers may come from any port
    using DeviceListing::NthField;

    if (data.isEmpty() || data.size() > kMaxBrevanAnswerBytes || address.isNull())
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    if (utf8.hasError() || !text.contains(kMarker, Qt::CaseInsensitive))
        return false;
    // Another machine's query is no answer.
    if (text.compare(QLatin1String(SharedPrinterQuery::kQuery), Qt::CaseInsensitive) == 0)
        return false;

    const QString host = uriHost(address);
    const QStringList entries = NthField(text, kMarker, 2).split(u';');
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        const QString queue = NthField(entry, QStringLiteral("|"), 2);
        if (!isValidSharedQueue(queue))
            continue;
        const QString display = NthField(entry, QStringLiteral("|"), 1);

        auto printer = std::make_shared<AvailablePrinter>();
        printer->Name = DeviceListing::CleanName(NetworkText::clean(NthField(display, QStringLiteral("@"), 1)));
        printer->Location = NetworkText::clean(NthField(display, QStringLiteral("@"), 2));
        printer->BrevanBackend = QStringLiteral("socket://") + host + QStringLiteral(":6632/")
                                 + QString::fromLatin1(QUrl::toPercentEncoding(queue));
        if (!printers.HasKey(printer->BrevanBackend))
            printers.Value(printer->BrevanBackend, printer);
    }
    return true;
}

void GetAvailableBrevanPrinters()
{
    if (SharedPrinterQuery *query = SharedPrinterQuery::instance())
        query->GetAvailableBrevanPrinters();
    else
        NewAvailablePrinters();
}

} // namespace UtilityMod

QPointer<SharedPrinterQuery> SharedPrinterQuery::s_instance;

SharedPrinterQuery::SharedPrinterQuery(QObject *parent)
    : QObject(parent)
    , m_socket(new QUdpSocket(this))
{
    m_socket->setObjectName(QStringLiteral("BvnPrinterSocket"));
    s_instance = this;
}

SharedPrinterQuery::~SharedPrinterQuery() = default;

SharedPrinterQuery *SharedPrinterQuery::instance()
{
    return s_instance.data();
}

bool SharedPrinterQuery::Connect()
{
    if (m_socket->state() == QAbstractSocket::BoundState)
        return true;
    // IPv4 only: the query is an IPv4 broadcast and senders read as plain addresses.
    if (!m_socket->bind(QHostAddress::AnyIPv4, Overrides::sharedAnswerPort()))
        return false;
    const int hops = 32;
    ::setsockopt(int(m_socket->socketDescriptor()), IPPROTO_IP, IP_TTL, &hops, sizeof hops);
    return true;
}

void SharedPrinterQuery::GetAvailableBrevanPrinters()
{
    m_run = UtilityMod::NewAvailablePrinters();
    // Answers must come back to the answer port, never to a port picked on send.
    if (!Connect())
        return;
    m_socket->writeDatagram(QByteArray(kQuery), QHostAddress(Overrides::sharedBroadcastAddress()),
                            Overrides::sharedQueryPort());
}

bool SharedPrinterQuery::isPending() const
{
    const auto run = m_run.lock();
    return run && run == UtilityMod::AvailablePrinters;
}

void SharedPrinterQuery::BvnPrinterSocket_DataAvailable()
{
    while (m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        if (size < 0)
            break;
        if (size > UtilityMod::kMaxBrevanAnswerBytes) {
            m_socket->readDatagram(nullptr, 0);   // dropped unread
            continue;
        }
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!isPending())
            continue;
        if (UtilityMod::ParseBrevanPrinters(datagram.data(), datagram.senderAddress(),
                                            datagram.senderPort(), *UtilityMod::AvailablePrinters))
            Q_EMIT printersChanged();
    }
}

void SharedPrinterQuery::BvnPrinterSocket_Error()
{
    Notifier::message(QStringLiteral("Error: ") + QString::number(int(m_socket->error())));
}
