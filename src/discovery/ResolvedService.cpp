/*
 * Turns a DNS-SD service that the browser found into a device entry. An added service is resolved
 * first. The resolved name and TXT record then become an AvailablePrinter in the shared
 * AvailablePrinters dictionary, keyed by its dnssd URI, and the popup is rebuilt from that
 * dictionary.
 */
#include "discovery/ResolvedService.h"

#include "discovery/BonjourControl.h"
#include "discovery/DeviceRows.h"
#include "discovery/NetworkText.h"

#include <QComboBox>
#include <QUrl>

namespace Discovery {

UtilityMod::AvailablePrinterPtr PrinterFromService(const QString &serviceName,
                                                   const QMap<QString, QString> &txt)
{
    auto printer = std::make_shared<UtilityMod::AvailablePrinter>();
    printer->Name = NetworkText::clean(serviceName);
    printer->Serial = NetworkText::clean(txt.value(QStringLiteral("rp")));
    printer->Location = NetworkText::clean(txt.value(QStringLiteral("note")));
    // Percent-encoding keeps spaces and reserved characters out of the URI's syntax, so a name
    // "Office Jet" becomes "Office%20Jet". The rp value keeps its "/" characters, so a path-like
    // value stays as path segments.
    printer->BonjourBackend = QStringLiteral("dnssd://")
                              + QString::fromLatin1(QUrl::toPercentEncoding(printer->Name))
                              + QStringLiteral("._riousbprint._tcp.local./")
                              + QString::fromLatin1(QUrl::toPercentEncoding(printer->Serial, "/"));
    return printer;
}

void BonjourControl1_ServiceResolved(const BonjourService &service, QComboBox *printerPop)
{
    const auto printer = PrinterFromService(service.Name(), service.TXTRecord());
    if (!UtilityMod::AvailablePrinters)
        UtilityMod::NewAvailablePrinters();
    // Because the key is the URI, a service that is resolved again replaces its earlier entry
    // instead of adding a second row.
    UtilityMod::AvailablePrinters->Value(printer->BonjourBackend, printer);
    if (!printerPop)
        return;
    // Cleared first, so that rebuilding from the whole dictionary does not add to the rows already
    // shown.
    printerPop->clear();
    FillPrinterPop(printerPop, *UtilityMod::AvailablePrinters, DeviceSource::Bonjour);
}

void BonjourControl1_ServiceAdded(BonjourService &service)
{
    service.Resolve(20);
}

} // namespace Discovery
