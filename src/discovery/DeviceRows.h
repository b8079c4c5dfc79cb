#pragma once

#include "discovery/AvailablePrinters.h"
#include "platform/PlatformWords.h"

#include <QString>

#include <functional>
#include <optional>

class QComboBox;

// The rows of the printer page's device popup (printerPop) and the decisions the page
// makes from a chosen row. Each device row is the entry's name plus a suffix telling
// which of its URIs is taken; the row's tag (item data) is the entry itself.
namespace Discovery {

inline constexpr const char *kTolvaneSuffix = " - Using Tolvane Backend";
inline constexpr const char *kAppleSuffix = PlatformWords::kSystemUsbBackendSuffix;
inline constexpr const char *kBonjourSuffix = " - Using Bonjour";
inline constexpr const char *kBrevanSuffix = " - Using Tolvane Brevan";
inline constexpr const char *kNoPrintersFound = "No Printers Found";
inline constexpr const char *kChoosePrinter = "You need to choose a printer to print to.";

enum class DeviceSource {
    Usb,       // a USB run: tusb URI, or CUPS's usb URI while Control is held; a device
               // only one of the two backends listed takes that one's URI
    Bonjour,   // a Bonjour run or a resolved DNS-SD service
    Brevan,    // answers to the shared-printer query
};

// The row text of an entry. For shared printers: name, " @ ", location, suffix.
QString RowText(const UtilityMod::AvailablePrinter &printer, DeviceSource source,
                bool controlHeld = false);

// The device URI a row selects: kAppleSuffix (CUPS's usb backend) gives AppleBackend, then
// "- Using Tolvane Brevan" BrevanBackend, then "- Using Bonjour" BonjourBackend
// (found anywhere, ignoring letter case), otherwise TolvaneBackend.
QString BackendForRow(const QString &rowText, const UtilityMod::AvailablePrinter &printer);

// Appends a row carrying the entry as its tag and chooses row 0.
void AddDeviceRow(QComboBox *popup, const QString &text, UtilityMod::AvailablePrinterPtr entry);

// The entry a row carries; null for an untagged row or a row that does not exist.
UtilityMod::AvailablePrinterPtr RowTag(const QComboBox *popup, int row);

// Adds one row per entry, in the dictionary's order. For USB the Control key is read
// anew for each row.
void FillPrinterPop(QComboBox *printerPop, const UtilityMod::PrinterDictionary &printers,
                    DeviceSource source,
                    const std::function<bool()> &controlHeld = nullptr);

// Rebuilds the popup from the shared-printer answers: every entry with the shared
// suffix, or the single untagged row "No Printers Found" with no row chosen. Rows that
// would come out the same are left as they are. The chosen row stays chosen by the device
// it names, wherever it now stands; only when no device was chosen is the first row
// chosen. No change signal comes: returns true when the first row was chosen here.
bool loadBrevanPrinterList(QComboBox *printerPop, const UtilityMod::PrinterDictionary &printers);

// What choosing a row pre-fills: the name page's field and, for Bonjour, the proposed
// queue name.
struct NamePrefill {
    QString printerName;                 // EditField3
    std::optional<QString> queueName;    // printerVars QueueName, when it is to be set
};
NamePrefill PrefillFromRow(const QString &rowText, bool ups, const QString &connection);

// What Next on the device list stores, or the message that stops it.
struct DeviceChoice {
    QString message;        // non-empty: show it, store nothing, stay on the page
    QString backend;        // printerVars Backend
    QString address;        // printerVars Address
    QString location;       // the location page's field (EditField4)
    bool shared = false;    // printerVars isShared: a Bonjour printer another computer shares
    bool ok() const { return message.isEmpty(); }
};
// `rowChosen` is false when the popup has no chosen row. A row without an entry
// (such as "No Printers Found"), or whose entry has no URI for the row's backend,
// asks the user to choose a printer.
DeviceChoice ChooseDevice(bool rowChosen, const QString &rowText,
                          const UtilityMod::AvailablePrinterPtr &entry, const QString &connection);

} // namespace Discovery
