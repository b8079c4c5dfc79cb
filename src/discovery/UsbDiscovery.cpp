#include "discovery/UsbDiscovery.h"

#include "admin/MainMod.h"
#include "discovery/DeviceListing.h"
#include "platform/InputDrop.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"
#include "settings/UtilityMod.h"

#include <QEventLoop>
#include <QThread>

#include <memory>
#include <vector>

namespace UtilityMod {

namespace {

using DeviceListing::DeviceLine;
using DeviceListing::UsbBackend;

// Calls the function with each device line the backend listed.
template <typename Function>
void forEachUsbDevice(const QString &listing, UsbBackend backend, Function &&function)
{
    DeviceListing::ForEachLine(listing, [&function, backend](const QString &line) {
        if (auto device = DeviceListing::ReadUsbLine(line, backend))
            function(std::move(*device));
    });
}

// The tusb backend's devices go in first, each a new entry.
void placeTusbDevice(const DeviceLine &device, PrinterDictionary &printers)
{
    const AvailablePrinterPtr printer = DeviceListing::NewEntry(device);
    printer->TolvaneBackend = device.uri;
    printers.Value(printer->Serial, printer);
}

void placeUsbDevice(const DeviceLine &device, PrinterDictionary &printers)
{
    if (AvailablePrinterPtr known = printers.Value(device.serial)) {
        // The same printer as the driver's backend saw it: CUPS's name wins.
        known->AppleBackend = device.uri;
        known->Name = device.name;
        known->Location = device.location;
        return;
    }
    const AvailablePrinterPtr printer = DeviceListing::NewEntry(device);
    printer->AppleBackend = device.uri;
    printers.Value(printer->Serial, printer);
}

} // namespace

void ReadUSBListings(const QString &tusbListing, const QString &usbListing,
                     PrinterDictionary &printers)
{
    // Placed as they are read: a long listing keeps no second copy of its devices.
    forEachUsbDevice(tusbListing, UsbBackend::Tolvane,
                     [&printers](const DeviceLine &device) { placeTusbDevice(device, printers); });
    forEachUsbDevice(usbListing, UsbBackend::Apple,
                     [&printers](const DeviceLine &device) { placeUsbDevice(device, printers); });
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
    options.maxOutputChars = DeviceListing::kMaxListingChars;
    std::vector<DeviceLine> usbDevices;
    // A QThread, not a bare thread: QProcess wants an event dispatcher in its thread.
    // The usb lines are read there too, while the tusb backend still runs.
    const std::unique_ptr<QThread> usbRun(QThread::create([&usbDevices, usb, options] {
        const ProcessRunner::Result run = ProcessRunner::run(usb, {}, options);
        // A backend that could not start lists nothing (its error text is no listing).
        if (run.started)
            forEachUsbDevice(run.output, UsbBackend::Apple,
                             [&usbDevices](DeviceLine &&device) { usbDevices.push_back(std::move(device)); });
    }));
    usbRun->start();
    forEachUsbDevice(MainMod::doSecureShellString(Shell::inPlace(Shell::quote(tusb)), DeviceListing::kMaxListingChars), UsbBackend::Tolvane,
                     [&printers](const DeviceLine &device) { placeTusbDevice(device, *printers); });
    // The usb backend may still run: the window goes on meanwhile, as during the tusb listing.
    {
        const InputDrop busy;
        QEventLoop loop;
        QObject::connect(usbRun.get(), &QThread::finished, &loop, &QEventLoop::quit);
        if (!usbRun->isFinished())
            loop.exec();
    }
    usbRun->wait();

    for (const DeviceLine &device : usbDevices)
        placeUsbDevice(device, *printers);
    return printers->Count() > 0;
}

} // namespace UtilityMod
