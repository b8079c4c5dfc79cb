#pragma once

#include "discovery/AvailablePrinters.h"

#include <QMap>
#include <QString>

class QComboBox;
class BonjourService;

// What the main window does with the DNS-SD browser's services.
namespace Discovery {

// A resolved service as a device: Name the service name, Serial the TXT value "rp",
// Location the TXT value "note" (empty when absent; all cleaned of control characters
// and capped), BonjourBackend "dnssd://<name>._riousbprint._tcp.local./<rp>" with the
// name and rp percent-encoded ("/" kept in rp).
UtilityMod::AvailablePrinterPtr PrinterFromService(const QString &serviceName,
                                                   const QMap<QString, QString> &txt);

// BonjourControl1_ServiceResolved: stores the service's device in AvailablePrinters
// under its BonjourBackend (made when no run has made one yet) and rebuilds the popup
// with every entry as a Bonjour row.
void BonjourControl1_ServiceResolved(const BonjourService &service, QComboBox *printerPop);

// BonjourControl1_ServiceAdded: resolves the service, with a time-out of 20 seconds.
void BonjourControl1_ServiceAdded(BonjourService &service);

} // namespace Discovery
