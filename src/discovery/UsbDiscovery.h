#pragma once

#include "discovery/AvailablePrinters.h"

#include <QString>

namespace UtilityMod {

// Where the two USB backends are found; tests point them at fakes.
struct UsbBackends {
    QString tusb;              // empty: <Resources>/Tolvane/Backend/tusb
    QString usb;               // empty: CUPS's usb backend
    int usbTimeoutMs = 1000;   // CUPS's usb backend is cut off after this
};

// The backends the argument-less run uses (all defaults until a test points them at
// fakes).
UsbBackends &usbBackends();

// Replaces AvailablePrinters by the USB devices found now: the driver's tusb backend
// (with administrator rights) and CUPS's usb backend (as the user). True when any was
// found. Reports nothing itself.
bool GetAvailableUSBPrinters();
bool GetAvailableUSBPrinters(const UsbBackends &backends);

// Reads both listings into the dictionary: the tusb lines first, then the usb lines,
// which complete the entry stored under the same key (one printer, two URIs).
void ReadUSBListings(const QString &tusbListing, const QString &usbListing,
                     PrinterDictionary &printers);

} // namespace UtilityMod
