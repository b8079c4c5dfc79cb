/*
 * Runs CUPS's dnssd backend through MainMod::doSecureShellString and reads its listing in two
 * ways. One fills a fresh AvailablePrinters dictionary with entries keyed by device URI. The other
 * builds text and URI rows for a combo box. Both split the listing with DeviceListing, but they
 * filter lines differently.
 */
#include "discovery/BonjourDiscovery.h"

#include "admin/MainMod.h"
#include "discovery/DeviceListing.h"
#include "discovery/DeviceRows.h"
#include "discovery/NetworkText.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"

#include <QComboBox>

namespace {

QString dnssdListing()
{
    // The backend path goes through Paths::system and is shell-quoted before it becomes the
    // command.
    const QString dnssd = Paths::system(QStringLiteral("/usr/libexec/cups/backend/dnssd"));
    return MainMod::doSecureShellString(Shell::quote(dnssd));
}

} // namespace

namespace UtilityMod {

void ReadBonjourListing(const QString &listing, PrinterDictionary &printers)
{
    // Lines that ReadBonjourLine rejects are skipped; a repeated URI replaces the earlier entry
    // but keeps its position.
    for (const QString &line : DeviceListing::Lines(listing)) {
        const auto device = DeviceListing::ReadBonjourLine(line);
        if (!device)
            continue;
        const AvailablePrinterPtr printer = DeviceListing::NewEntry(*device);
        printer->BonjourBackend = device->uri;
        printers.Value(printer->BonjourBackend, printer);
    }
}

bool GetAvailableBonjourPrinters()
{
    // The global dictionary is replaced before the listing runs, so a run that finds nothing still
    // leaves AvailablePrinters new and empty.
    const auto printers = NewAvailablePrinters();
    ReadBonjourListing(dnssdListing(), *printers);
    return printers->Count() > 0;
}

} // namespace UtilityMod

namespace Discovery {

QList<BonjourRow> BonjourRows(const QString &listing)
{
    using DeviceListing::NthField;
    QList<BonjourRow> rows;
    for (const QString &line : DeviceListing::Lines(listing)) {
        if (!line.contains(QLatin1String("dnssd:"), Qt::CaseInsensitive))
            continue;
        const QString info = NetworkText::clean(NthField(line, QStringLiteral("\""), 4));
        rows.append({info + QLatin1String(kBonjourSuffix), NthField(line, QStringLiteral(" "), 2)});
    }
    return rows;
}

bool getbackendsbonjour(QComboBox *popup, QStringList *uris)
{
    if (!popup) {
        Notifier::message(QStringLiteral("An error has occured"));
        return false;
    }
    popup->clear();
    // uris is appended in the same order as the popup rows, so index i of the new entries matches
    // row i; uris is not cleared first.
    for (const BonjourRow &row : BonjourRows(dnssdListing())) {
        if (uris)
            uris->append(row.uri);
        popup->addItem(row.text);
    }
    if (popup->count() < 1)
        return false;
    popup->setCurrentIndex(0);
    return true;
}

} // namespace Discovery
