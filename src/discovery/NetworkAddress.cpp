#include "discovery/NetworkAddress.h"

#include "discovery/AddressCheck.h"
#include "discovery/SharedPrinterQuery.h"
#include "platform/Network.h"

#include <QRegularExpression>

namespace Discovery {
namespace {

bool isValidPort(const QString &port)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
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
    // Without the network module no text reads as an IP address: a literal the name rule
    // below does not pass is refused rather than let through unchecked.
    if (Network::api().readAddress(host).protocol != Network::Protocol::None)
        return true;
    static const QRegularExpression name(QStringLiteral(
        "^[A-Za-z0-9_]([A-Za-z0-9_-]{0,62})(\\.[A-Za-z0-9_]([A-Za-z0-9_-]{0,62}))*\\.?$"));
    return host.size() <= 253 && name.match(host).hasMatch();
}

QString AddressProblem(const QString &typed)
{
    const PrinterAddress address = SplitPrinterAddress(typed);
    const bool bracketed = typed.startsWith(u'[');
    QString rebuilt = bracketed ? u'[' + address.host + u']' : address.host;
    if (!address.port.isEmpty())
        rebuilt += u':' + address.port;
    const bool hostOk = bracketed ? Network::api().readAddress(address.host).protocol == Network::Protocol::IPv6
                                  : isValidPrinterHost(address.host);
    if (rebuilt != typed || !hostOk || (!address.port.isEmpty() && !isValidPort(address.port)))
        return QLatin1String(kInvalidAddress);
    return QString();
}

QString QueueProblem(const QString &queue)
{
    return UtilityMod::isValidSharedQueue(queue) ? QString() : QLatin1String(kInvalidQueue);
}

} // namespace Discovery
