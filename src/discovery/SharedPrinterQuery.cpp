#include "discovery/SharedPrinterQuery.h"

#include "discovery/DeviceListing.h"
#include "discovery/NetworkText.h"
#include "platform/Notifier.h"
#include "platform/Overrides.h"
#include "settings/EntryRules.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QUdpSocket>
#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>

namespace UtilityMod {
namespace {

const QString kMarker = QStringLiteral("bvnprnt:");

} // namespace

QString senderHost(const QHostAddress &address)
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

bool ParseBrevanPrinters(const QByteArray &data, const QString &host, int port,
                         PrinterDictionary &printers, int room, int *added)
{
    if (added)
        *added = 0;
    Q_UNUSED(port)   // answers may come from any port
    using DeviceListing::NthField;

    if (data.isEmpty() || data.size() > kMaxBrevanAnswerBytes || host.isEmpty())
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    if (utf8.hasError() || !text.contains(kMarker, Qt::CaseInsensitive))
        return false;
    // Another machine's query is no answer.
    if (text.compare(QLatin1String(SharedPrinterQuery::kQuery), Qt::CaseInsensitive) == 0)
        return false;

    // Entries are taken one at a time: the rest of a long answer is never split up.
    const QString list = NthField(text, kMarker, 2);
    int read = 0;
    for (const QStringView view : QStringTokenizer(list, u';', Qt::SkipEmptyParts)) {
        if (++read > kMaxBrevanEntriesPerAnswer || room <= 0)
            break;
        const QString entry = view.toString();
        const QString queue = NthField(entry, QStringLiteral("|"), 2);
        if (!QueueRule::isValidRemoteQueue(queue))
            continue;
        const QString display = NthField(entry, QStringLiteral("|"), 1);

        auto printer = std::make_shared<AvailablePrinter>();
        printer->Name = DeviceListing::CleanName(NetworkText::clean(NthField(display, QStringLiteral("@"), 1)));
        printer->Location = NetworkText::clean(NthField(display, QStringLiteral("@"), 2));
        printer->BrevanBackend = QStringLiteral("socket://") + host + QStringLiteral(":6632/")
                                 + QString::fromLatin1(QUrl::toPercentEncoding(queue));
        if (!printers.HasKey(printer->BrevanBackend)) {
            printers.Value(printer->BrevanBackend, printer);
            --room;
            if (added)
                ++*added;
        }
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
{
    m_rebuildTimer.setSingleShot(true);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &SharedPrinterQuery::emitRebuild);
    s_instance = this;
}

SharedPrinterQuery::~SharedPrinterQuery() = default;

SharedPrinterQuery *SharedPrinterQuery::instance()
{
    return s_instance.data();
}

QUdpSocket &SharedPrinterQuery::madeSocket()
{
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        m_socket->setObjectName(QStringLiteral("BvnPrinterSocket"));
        connect(m_socket, &QUdpSocket::readyRead, this, &SharedPrinterQuery::readyRead);
        connect(m_socket, &QUdpSocket::errorOccurred, this, [this] { Q_EMIT errorOccurred(); });
    }
    return *m_socket;
}

bool SharedPrinterQuery::Connect()
{
    QUdpSocket &socket = madeSocket();
    if (socket.state() == QAbstractSocket::BoundState)
        return true;
    // IPv4 only: the query is an IPv4 broadcast and senders read as plain addresses.
    if (!socket.bind(QHostAddress::AnyIPv4, Overrides::sharedAnswerPort()))
        return false;
    const int hops = 32;
    ::setsockopt(int(socket.socketDescriptor()), IPPROTO_IP, IP_TTL, &hops, sizeof hops);
    return true;
}

void SharedPrinterQuery::GetAvailableBrevanPrinters()
{
    m_run = UtilityMod::NewAvailablePrinters();
    m_perSender.clear();
    m_answerDeadline.setRemainingTime(m_answerWindowMs);
    // Answers must come back to the answer port, never to a port picked on send.
    if (!Connect())
        return;
    m_socket->writeDatagram(QByteArray(kQuery), QHostAddress(Overrides::sharedBroadcastAddress()),
                            Overrides::sharedQueryPort());
}

bool SharedPrinterQuery::runIsCurrent() const
{
    const auto run = m_run.lock();
    return run && run == UtilityMod::AvailablePrinters;
}

bool SharedPrinterQuery::isPending() const
{
    return runIsCurrent() && !m_answerDeadline.hasExpired();
}

void SharedPrinterQuery::BvnPrinterSocket_DataAvailable()
{
    using namespace UtilityMod;
    if (!m_socket)
        return;
    // Every waiting datagram is read here, in the socket's own readyRead, and never from a
    // call of its own later on: such a call could empty the socket under a notification
    // already on its way, and the socket then turns its notifier off and hears nothing
    // more. Each datagram costs at most one bounded parse; past the caps it is only read.
    for (int n = 0; n < kDatagramsPerTurn && m_socket->hasPendingDatagrams(); ++n) {
        const qint64 size = m_socket->pendingDatagramSize();
        if (size < 0 || size > kMaxBrevanAnswerBytes) {
            m_socket->readDatagram(nullptr, 0);   // dropped unread
            continue;
        }
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!isPending())
            continue;
        const QString sender = senderHost(datagram.senderAddress());
        const int fromSender = m_perSender.value(sender);
        const int room = std::min(kMaxBrevanPrintersPerSender - fromSender,
                                  kMaxBrevanPrintersPerRun - AvailablePrinters->Count());
        int added = 0;
        const bool answered = room > 0
                              && ParseBrevanPrinters(datagram.data(), sender, datagram.senderPort(),
                                                     *AvailablePrinters, room, &added);
        if (added > 0)
            m_perSender[sender] = fromSender + added;
        // Anyone may send here: only a new device changes the list, and an answer naming
        // none only while nothing is listed (it then says so).
        if (added > 0 || (answered && AvailablePrinters->Count() == 0))
            requestRebuild();
    }
    // Only an endless flood leaves datagrams here: the socket's next readyRead reads them,
    // and other events run in between.
}

void SharedPrinterQuery::requestRebuild()
{
    if (m_rebuildTimer.isActive())
        return;
    if (!m_sinceRebuild.isValid() || m_sinceRebuild.elapsed() >= kRebuildIntervalMs)
        emitRebuild();
    else
        m_rebuildTimer.start(int(kRebuildIntervalMs - m_sinceRebuild.elapsed()));
}

void SharedPrinterQuery::emitRebuild()
{
    // A rebuild held back past another run's start would show that run's devices as shared.
    if (!runIsCurrent())
        return;
    m_sinceRebuild.start();
    Q_EMIT printersChanged();
}

void SharedPrinterQuery::BvnPrinterSocket_Error()
{
    if (!m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    const QString cause = error == QAbstractSocket::AddressInUseError
                              ? QStringLiteral("The shared-printer answer port %1 is in use, perhaps by a second "
                                               "copy of the utility.")
                                    .arg(Overrides::sharedAnswerPort())
                              : m_socket->errorString();
    Notifier::message(QStringLiteral("Error: ") + QString::number(int(error)) + u'\n' + cause);
}
