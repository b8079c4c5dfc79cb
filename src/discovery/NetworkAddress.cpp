/*
 * Checks the network form's address and queue text before they go into a device URI.
 * AddressProblem splits the typed text with SplitPrinterAddress, rebuilds it from host and port,
 * and refuses the text unless the rebuild equals it exactly. This catches anything the split
 * dropped or changed. The host is then checked as IPv6 when it is bracketed, or with
 * isValidPrinterHost otherwise, and the port is checked by its digits and its range. QueueProblem
 * defers to UtilityMod::isValidSharedQueue.
 */
#include "discovery/NetworkAddress.h"

#include "discovery/AddressCheck.h"
#include "discovery/SharedPrinterQuery.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace Discovery {
namespace {

bool isValidPort(const QString &port)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // The pattern caps the port at five digits before toInt, and the range then refuses "0" and
    // "70000". Leading zeros pass: "08080" is accepted as 8080.
    return digits.match(port).hasMatch() && port.toInt() >= 1 && port.toInt() <= 65535;
}

} // namespace

bool isValidPrinterHost(const QString &host)
{
    // The address parser forgives blanks around an address; a device URI does not.
    for (const QChar c : host) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    // A text that QHostAddress parses as IPv4 or IPv6 is accepted without the name rules.
    if (QHostAddress address; address.setAddress(host))
        return true;
    static const QRegularExpression name(QStringLiteral(
        "^[A-Za-z0-9_]([A-Za-z0-9_-]{0,62})(\\.[A-Za-z0-9_]([A-Za-z0-9_-]{0,62}))*\\.?$"));
    // Labels of 1 to 63 characters that begin with a letter, digit or "_", with one trailing dot
    // allowed, and at most 253 characters in all.
    return host.size() <= 253 && name.match(host).hasMatch();
}

QString AddressProblem(const QString &typed)
{
    const PrinterAddress address = SplitPrinterAddress(typed);
    const bool bracketed = typed.startsWith(u'[');
    QString rebuilt = bracketed ? u'[' + address.host + u']' : address.host;
    if (!address.port.isEmpty())
        rebuilt += u':' + address.port;
    const bool hostOk = bracketed ? QHostAddress(address.host).protocol() == QAbstractSocket::IPv6Protocol
                                  : isValidPrinterHost(address.host);
    // Example: "printer.local:631" rebuilds to itself and passes. Any text that the split does not
    // return as host or port makes the rebuild differ, and the address is refused.
    if (rebuilt != typed || !hostOk || (!address.port.isEmpty() && !isValidPort(address.port)))
        return QLatin1String(kInvalidAddress);
    return QString();
}

QString QueueProblem(const QString &queue)
{
    return UtilityMod::isValidSharedQueue(queue) ? QString() : QLatin1String(kInvalidQueue);
}

} // namespace Discovery
