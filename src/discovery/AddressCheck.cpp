/*
 * Defines the network protocols the printer page offers and probes a typed printer address. The
 * address is split into host and port, and the port is chosen from the protocol. A TCP connection
 * is then tried while the event loop keeps turning, and the resulting status string is mapped to a
 * tick or exclaim outcome with its help tag. checkprinterip chains these steps, and
 * checkconnection can also be called alone.
 */
#include "discovery/AddressCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/InputDrop.h"
#include "settings/EntryRules.h"

namespace Discovery {

const QList<NetworkProtocol> &NetworkProtocols()
{
    // Built once on first call; the pointers ProtocolForItem hands out point into this list and
    // stay valid for the rest of the run.
    static const QList<NetworkProtocol> protocols = {
        {QLatin1String(kRawItem), QStringLiteral("TCP-IP RAW (Jet Direct)"), QStringLiteral("9100"), false},
        {QLatin1String(kIppItem), QStringLiteral("TCP-IP IPP"), QStringLiteral("631"), true},
        {QLatin1String(kLprItem), QStringLiteral("TCP-IP LPR/LPD"), QStringLiteral("printer_0"), true},
    };
    return protocols;
}

const NetworkProtocol *ProtocolForItem(const QString &item)
{
    for (const NetworkProtocol &p : NetworkProtocols()) {
        if (p.item.compare(item, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// Example: the LPR item with an empty typed port gives 515, while the IPP item with 8631 typed
// still gives 631.
QString ProbePort(const QString &protocolItem, const QString &typedPort)
{
    if (protocolItem.compare(QLatin1String(kRawItem), Qt::CaseInsensitive) == 0)
        return QStringLiteral("9100");
    if (protocolItem.compare(QLatin1String(kIppItem), Qt::CaseInsensitive) == 0)
        return QStringLiteral("631");
    return typedPort.isEmpty() ? QStringLiteral("515") : typedPort;
}

int PortNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    qint64 number = 0;
    bool any = false;
    // Only ASCII digits count, so digits of other scripts end the number. Examples: " 631x" gives
    // 631, "70000" returns 0 as soon as the fifth digit passes 65535, and "" or "x1" gives 0.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        number = number * 10 + text.at(i).digitValue();
        any = true;
        if (number > 65535)
            return 0;
    }
    return any ? int(number) : 0;
}

QString checkconnection(const QString &address, const QString &port, int timeoutMs,
                        const std::function<bool()> &stop, const InputDrop::WayOut &wayOut)
{
    QTcpSocket socket;
    socket.connectToHost(address, quint16(PortNumber(port)));
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait below when nothing else happens, so the time-out is seen in time.
    QTimer wake;
    wake.start(kProbePollMs);
    QString status = QLatin1String(kOpenTcpPort);
    const InputDrop busy(wayOut);
    while (socket.state() != QAbstractSocket::ConnectedState) {
        // Any error other than none yet or a socket time-out ends the loop at once; the clock
        // below, not the socket, decides when waiting stops.
        const auto error = socket.error();
        if (error != QAbstractSocket::UnknownSocketError && error != QAbstractSocket::SocketTimeoutError) {
            status = QLatin1String(kSocketError);
            break;
        }
        if (clock.elapsed() >= timeoutMs) {
            status = QLatin1String(kNoConnection);
            break;
        }
        // One turn of the event loop per poll: the socket connects from it, and the window
        // goes on meanwhile (timers, painting, the wait window's bar, a way out; the user's
        // other keys and clicks are dropped).
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (stop && stop()) {
            status = QLatin1String(kNoConnection);
            break;
        }
    }
    // Runs whatever the outcome, so even a successful probe never keeps the connection open.
    socket.abort();
    return status;
}

AddressCheck CheckOutcome(const QString &status)
{
    // Statuses are matched by containment; any string that is neither an open port nor a socket
    // error, kNoConnection included, gives the not-connected outcome.
    if (status.contains(QLatin1String(kOpenTcpPort)))
        return {status, true, QString::fromUtf8(kResponseReceived)};
    if (status.contains(QLatin1String(kSocketError)))
        return {status, false, QString::fromUtf8(kNotThisProtocol)};
    return {status, false, QString::fromUtf8(kNotConnected)};
}

AddressCheck checkprinterip(const QString &typedAddress, const QString &protocolItem, int timeoutMs,
                            const std::function<bool()> &stop, const InputDrop::WayOut &wayOut)
{
    const AddressRule::PrinterAddress address = AddressRule::split(typedAddress);
    return CheckOutcome(
        checkconnection(address.host, ProbePort(protocolItem, address.port), timeoutMs, stop, wayOut));
}

} // namespace Discovery
