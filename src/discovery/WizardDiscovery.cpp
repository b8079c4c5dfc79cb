/*
 * Maps the connection page's row texts and the stored Connection value to the wizard's choices.
 * These are what Next stores (connection, backend, inner panel), which discovery runs, whether
 * Next reads the device list, and what an empty discovery says. It also sets the window height for
 * each wizard page. Every text comparison ignores letter case.
 */
#include "discovery/WizardDiscovery.h"

#include "platform/PlatformWords.h"

namespace Discovery {
namespace {

bool same(const QString &text, const char *value)
{
    // Compares the whole text without regard to case, so "usb" matches "USB" but "USB " does not.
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
    // Bonjour stores an empty Backend. The network row returns nullopt instead, which leaves
    // Backend unset by Next.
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
    // Any other value, including the network protocols, maps to Usb.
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
    // With panelTop 40, the extraction intro and complete pages get 340 and the install page 270.
    // Every other page gets 320 whatever the panel top is.
    switch (page) {
    case WizardFlow::extractionIntroPage:
    case WizardFlow::completePage:
        return panelTop + 300;
    case WizardFlow::installPage:
        return panelTop + 230;
    default:
        return 320;
    }
}

} // namespace Discovery
