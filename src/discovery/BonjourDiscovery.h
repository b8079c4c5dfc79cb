#pragma once

#include "discovery/AvailablePrinters.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;

namespace UtilityMod {

// Replaces AvailablePrinters by the devices CUPS's dnssd backend lists (run with
// administrator rights); true when any was found. Reports nothing itself.
bool GetAvailableBonjourPrinters();

// Reads a dnssd listing into the dictionary, keyed by the device URI (a later line
// with the same URI replaces the earlier entry).
void ReadBonjourListing(const QString &listing, PrinterDictionary &printers);

} // namespace UtilityMod

namespace Discovery {

// A row of the settings-import window's Bonjour list: the trimmed info text with
// " - Using Bonjour", and the device URI of the same line.
struct BonjourRow {
    QString text;
    QString uri;
};

// One row per listing line that holds "dnssd:", in the listing's order.
QList<BonjourRow> BonjourRows(const QString &listing);

// The main window's getbackendsbonjour: empties the popup, runs the dnssd backend and
// adds one untagged row per device; each device URI is appended to `uris` (the
// window's ListBox2 rows, in the popup's order). True when the popup has a row, row
// 0 then chosen. A null popup shows "An error has occured" and runs nothing.
bool getbackendsbonjour(QComboBox *popup, QStringList *uris);

} // namespace Discovery
