#include "discovery/UsbDiscovery.h"

#include "admin/MainMod.h"
#include "discovery/DeviceListing.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"
#include "settings/UtilityMod.h"

#include <QThread>

#include <memory>
#include <vector>

namespace UtilityMod {

namespace {

using DeviceListing::DeviceLine;
using DeviceListing::UsbBackend;

// The device lines a backend listed, read but not yet placed.
std::vector<DeviceLine> readUsbDevices(const QString &listing, UsbBackend backend)
{
    std::vector<DeviceLine> devices;
    DeviceListing::ForEachLine(listing, [&devices, backend](const QString &line) {
        if (auto device = DeviceListing::ReadUsbLine(line, backend))
            devices.push_back(std::move(*device));
    });
    return devices;
}

void placeUsbDevices(const std::vector<DeviceLine> &tusbDevices, const std::vector<DeviceLine> &usbDevices,
                     PrinterDictionary &printers)
{
    using DeviceListing::NewEntry;

    for (const DeviceLine &device : tusbDevices) {
        const AvailablePrinterPtr printer = NewEntry(device);
        printer->TolvaneBackend = device.uri;
        printers.Value(printer->Serial, printer);
    }

    for (const DeviceLine &device : usbDevices) {
        if (AvailablePrinterPtr known = printers.Value(device.serial)) {
            // The same printer as the driver's backend saw it: CUPS's name wins.
            known->AppleBackend = device.uri;
            known->Name = device.name;
            known->Location = device.location;
            continue;
        }
        const AvailablePrinterPtr printer = NewEntry(device);
        printer->AppleBackend = device.uri;
        printers.Value(printer->Serial, printer);
    }
}

} // namespace

void ReadUSBListings(const QString &tusbListing, const QString &usbListing,
                     PrinterDictionary &printers)
{
    placeUsbDevices(readUsbDevices(tusbListing, UsbBackend::Tolvane), readUsbDevices(usbListing, UsbBackend::Apple),
                    printers);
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
    std::vector<DeviceLine> usbDevices;
    // A QThread, not a bare thread: QProcess wants an event dispatcher in its thread.
    // The usb lines are read there too, while the tusb backend still runs.
    const std::unique_ptr<QThread> usbRun(QThread::create([&usbDevices, usb, options] {
        const ProcessRunner::Result run = ProcessRunner::run(usb, {}, options);
        // A backend that could not start lists nothing (its error text is no listing).
        if (run.started)
            usbDevices = readUsbDevices(run.output, UsbBackend::Apple);
    }));
    usbRun->start();
    const std::vector<DeviceLine> tusbDevices = readUsbDevices(
        MainMod::doSecureShellString(Shell::inPlace(Shell::quote(tusb))), UsbBackend::Tolvane);
    usbRun->wait();

    placeUsbDevices(tusbDevices, usbDevices, *printers);
    return printers->Count() > 0;
}

} // namespace UtilityMod
