#pragma once

#include "port/WizardFlow.h"

#include <QString>
#include <QStringList>

#include <optional>

// The decisions of the wizard's connection page, printer page and page change, kept
// apart from the controls that show them.
namespace Discovery {

// The printer page's inner panel.
inline constexpr int kDeviceListFace = 0;
inline constexpr int kNetworkFace = 1;

// Rows of the connection popup, in order.
inline constexpr const char *kUsbRow = "USB Connected Printer";
inline constexpr const char *kNetworkRow = "Network Connected Printer";
inline constexpr const char *kBonjourRow = "Bonjour Shared Printer";
inline constexpr const char *kBrevanRow = "Tolvane Brevan Shared Printer";
QStringList ConnectionRows();

bool IsNetworkRow(const QString &rowText);

// What Next on the connection page stores for the chosen row.
struct ConnectionNext {
    QString connection;                 // printerVars Connection
    std::optional<QString> backend;     // printerVars Backend, when Next sets it
    std::optional<int> face;            // the printer page's inner panel, when Next sets it
};
ConnectionNext NextForConnectionRow(const QString &rowText);

// The discovery the printer page runs for a Connection value (letter case ignored):
// "Bonjour", "Brevan Printer", anything else USB.
enum class DiscoveryKind { Usb, Bonjour, Brevan };
DiscoveryKind DiscoveryFor(const QString &connection);

// Whether the printer page's Next takes a device from the list ("USB", "Bonjour",
// "Brevan Printer") rather than the network form.
bool UsesDeviceList(const QString &connection);

// Shown when a discovery found nothing; the wizard then goes back to the connection page.
QString NoPrintersMessage(DiscoveryKind kind);

// The main window's height for a wizard page, from the wizard panel's top.
int PageHeight(int page, int panelTop);

// The network form's Next, when the address does not answer (its other messages are
// NetworkFormRule's).
inline constexpr const char *kNotResponding = "Printer is not responding";

} // namespace Discovery
