#pragma once

#include "port/WizardFlow.h"

#include <QString>
#include <QStringList>

#include <optional>

// The decisions of the wizard's connection page, printer page and page change, kept
// apart from the controls that show them.
namespace Discovery {

// Wizard pages these decisions name.
inline constexpr int kConnectionPage = WizardFlow::connectionPage;
inline constexpr int kPrinterPage = WizardFlow::printerPage;
inline constexpr int kModelPage = WizardFlow::modelPage;
inline constexpr int kCourierPage = WizardFlow::courierPage;
inline constexpr int kExtractionIntroPage = WizardFlow::extractionIntroPage;
inline constexpr int kInstallPage = WizardFlow::installPage;
inline constexpr int kInstallingPage = WizardFlow::installingPage;
inline constexpr int kCompletePage = WizardFlow::completePage;
inline constexpr int kAppleUsbPage = WizardFlow::appleUsbPage;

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

// Messages of the network form's Next.
inline constexpr const char *kEnterAddress = "You must enter the printer address";
inline constexpr const char *kEnterQueue = "You must enter a printer queue name";
inline constexpr const char *kNotResponding = "Printer is not responding";

// The message that stops the network form's Next before the address is checked, or
// empty to go on. An address or typed queue name that the stored settings could not read
// back (";", a double quote, a control character, a reader's keyword) is refused, then an
// address that is not a host with at most a port, or a queue that is no CUPS queue name.
QString NetworkFormProblem(const QString &address, bool useDefault, const QString &queue);

} // namespace Discovery
