#include "discovery/UsbDiscovery.h"

#include "admin/MainMod.h"
#include "discovery/DeviceListing.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"
#include "settings/UtilityMod.h"

#include <QThread>

#include <memory>

namespace UtilityMod {

void ReadUSBListings(const QString &tusbListing, const QString &usbListing,
                     PrinterDictionary &printers)
{
    using namespace DeviceListing;

    ForEachLine(tusbListing, [&printers](const QString &line) {
        const auto device = ReadUsbLine(line, UsbBackend::Tolvane);
        if (!device)
            return;
        const AvailablePrinterPtr printer = NewEntry(*device);
        printer->TolvaneBackend = device->uri;
        printers.Value(printer->Serial, printer);
    });

    ForEachLine(usbListing, [&printers](const QString &line) {
        const auto device = ReadUsbLine(line, UsbBackend::Apple);
        if (!device)
            return;
        if (AvailablePrinterPtr known = printers.Value(device->serial)) {
            // The same printer as the driver's backend saw it: CUPS's name wins.
            known->AppleBackend = device->uri;
            known->Name = device->name;
            known->Location = device->location;
            return;
        }
        const AvailablePrinterPtr printer = NewEntry(*device);
        printer->AppleBackend = device->uri;
        printers.Value(printer->Serial, printer);
    });
}

UsbBackends &usbBackends()
{
    static UsbBackends backends;
    return backends;
}

bool GetAvailableUSBPrinters()
{
    return GetAvailableUSBPrinters(usbBackends());
}

bool GetAvailableUSBPrinters(const UsbBackends &backends)
{
    const auto printers = NewAvailablePrinters();

    const QString tusb = backends.tusb.isEmpty()
                             ? reasourcesLoc() + QStringLiteral("/Tolvane/Backend/tusb")
                             : backends.tusb;
    const QString usb = backends.usb.isEmpty()
                            ? Paths::system(QStringLiteral("/usr/libexec/cups/backend/usb"))
                            : backends.usb;

    // The two backends look at the bus at the same time; the credential prompt, when
    // one is needed, comes first so that it does not eat into the usb backend's time.
    MainMod::askForCredentialsIfNeeded();
    ProcessRunner::Options options;
    options.timeoutMs = backends.usbTimeoutMs;
    ProcessRunner::Result run;
    // A QThread, not a bare thread: QProcess wants an event dispatcher in its thread.
    const std::unique_ptr<QThread> usbRun(QThread::create([&run, usb, options] { run = ProcessRunner::run(usb, {}, options); }));
    usbRun->start();
    const QString tusbListing = MainMod::doSecureShellString(Shell::inPlace(Shell::quote(tusb)));
    usbRun->wait();
    // A backend that could not start lists nothing (its error text is no listing).
    const QString usbListing = run.started ? run.output : QString();

    ReadUSBListings(tusbListing, usbListing, *printers);
    return printers->Count() > 0;
}

} // namespace UtilityMod
