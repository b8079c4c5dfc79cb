#include "discovery/WizardDiscovery.h"

#include "discovery/NetworkAddress.h"
#include "platform/PlatformWords.h"
#include "settings/QuasiSets.h"

namespace Discovery {
namespace {

bool same(const QString &text, const char *value)
{
    return text.compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList ConnectionRows()
{
    return {QLatin1String(kUsbRow), QLatin1String(kNetworkRow), QLatin1String(kBonjourRow),
            QLatin1String(kBrevanRow)};
}

bool IsNetworkRow(const QString &rowText)
{
    return same(rowText, kNetworkRow);
}

ConnectionNext NextForConnectionRow(const QString &rowText)
{
    if (same(rowText, kUsbRow))
        return {QStringLiteral("USB"), QStringLiteral("tusb"), kDeviceListFace};
    if (same(rowText, kBonjourRow))
        return {QStringLiteral("Bonjour"), QString(), kDeviceListFace};
    if (same(rowText, kBrevanRow))
        return {QStringLiteral("Brevan Printer"), QStringLiteral("BvnPrnt"), kDeviceListFace};
    // The network row keeps its own text until the network form stores the protocol's.
    return {rowText, std::nullopt, std::nullopt};
}

DiscoveryKind DiscoveryFor(const QString &connection)
{
    if (same(connection, "Bonjour"))
        return DiscoveryKind::Bonjour;
    if (same(connection, "Brevan Printer"))
        return DiscoveryKind::Brevan;
    return DiscoveryKind::Usb;
}

bool UsesDeviceList(const QString &connection)
{
    return same(connection, "USB") || same(connection, "Bonjour") || same(connection, "Brevan Printer");
}

QString NoPrintersMessage(DiscoveryKind kind)
{
    switch (kind) {
    case DiscoveryKind::Usb:
        return QStringLiteral("There appear to be no printers responding on USB\n\n"
                              "Please check your printer is connected directly to your %1 and turned on "
                              "and try again")
            .arg(QLatin1String(PlatformWords::kComputer));
    case DiscoveryKind::Bonjour:
        return QStringLiteral("There appear to be no printers responding by Bonjour\n\n"
                              "Please check your printer is connected and turned on and try again");
    case DiscoveryKind::Brevan:
        break;
    }
    // No answer to the shared-printer query is not reported.
    return QString();
}

int PageHeight(int page, int panelTop)
{
    switch (page) {
    case kExtractionIntroPage:
    case kCompletePage:
        return panelTop + 300;
    case kInstallPage:
        return panelTop + 230;
    default:
        return 320;
    }
}

QString NetworkFormProblem(const QString &address, bool useDefault, const QString &queue)
{
    if (address.trimmed().isEmpty())
        return QLatin1String(kEnterAddress);
    if (!useDefault && queue.trimmed().isEmpty())
        return QLatin1String(kEnterQueue);
    // Both are stored in the queue's settings, which must read back as typed.
    const auto refused = [](const QString &text, const char *field) -> QString {
        const QString flaw = QuasiSets::valueFlaw(text);
        if (flaw.isEmpty())
            return {};
        return QuasiSets::readerKeyword(text).isEmpty()
                   ? QStringLiteral("You may not use ;, \" or control characters in the %1").arg(QLatin1String(field))
                   : QuasiSets::keywordExplanation(field);
    };
    if (QString why = refused(address, "printer address"); !why.isEmpty())
        return why;
    if (QString why = refused(queue, "printer queue name"); !why.isEmpty()) // stored even with "Use Default"
        return why;
    // Both go into the device URI of the lpadmin line.
    if (QString why = AddressProblem(address.trimmed()); !why.isEmpty())
        return why;
    return QueueProblem(queue);
}

} // namespace Discovery
