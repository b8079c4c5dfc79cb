#pragma once

#include <QMetaType>
#include <QString>

#include <memory>

namespace UtilityMod {

// One discovered device. Each backend field is empty or a whole device URI as its
// source gave it.
struct AvailablePrinter {
    QString AppleBackend;    // CUPS's usb backend ("usb:")
    QString BonjourBackend;  // CUPS's dnssd backend ("dnssd:")
    QString Location;
    QString Name;
    QString TolvaneBackend;  // the driver's tusb backend ("tusb:")
    QString BrevanBackend;   // a printer shared by another machine ("socket://")
    QString Serial;          // the USB key
};

// Entries are shared: a row of the printer popup keeps its entry after a later
// discovery run has replaced the dictionary.
using AvailablePrinterPtr = std::shared_ptr<AvailablePrinter>;

} // namespace UtilityMod

Q_DECLARE_METATYPE(UtilityMod::AvailablePrinterPtr)
