/*
 * Builds and reads the rows of the device popup. RowText adds a suffix to the entry's name that
 * names which of its URIs the row uses, and the row's item data carries the entry itself;
 * BackendForRow later reads that suffix back out of the row text to pick the URI, so the two must
 * agree on the suffix strings. FillPrinterPop adds rows for USB and Bonjour runs.
 * loadBrevanPrinterList rebuilds the shared-printer list in place as answers arrive, keeping the
 * user's chosen device. PrefillFromRow and ChooseDevice turn the chosen row's text and entry into
 * the name to pre-fill and the values Next stores.
 */
#include "discovery/DeviceRows.h"

#include "discovery/DeviceListing.h"
#include "platform/Modifiers.h"
#include "settings/EntryRules.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace Discovery {

using UtilityMod::AvailablePrinter;
using UtilityMod::AvailablePrinterPtr;

namespace {

bool holds(const QString &text, const char *suffix)
{
    // The suffix is looked for without its leading blank.
    return text.contains(QLatin1String(suffix + 1), Qt::CaseInsensitive);
}

// Whole-text equality ignoring letter case: "bonjour" matches "Bonjour", but "Bonjour " with a
// trailing blank does not.
bool isConnection(const QString &connection, const char *value)
{
    return connection.compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
}

} // namespace

QString RowText(const AvailablePrinter &printer, DeviceSource source, bool controlHeld)
{
    switch (source) {
    case DeviceSource::Usb: {
        // The row names the backend it takes: the one asked for (Control: CUPS's usb
        // backend), or the other when only that one listed the device.
        const bool usb = controlHeld ? !printer.AppleBackend.isEmpty() || printer.TolvaneBackend.isEmpty()
                                     : printer.TolvaneBackend.isEmpty() && !printer.AppleBackend.isEmpty();
        // Worked cases: with Tolvane and Apple URIs both set, Control held gives the Apple suffix
        // and Control up gives the Tolvane one; with only a Tolvane URI, Control held still gives
        // the Tolvane suffix, because usb = false || false.
        return printer.Name + QLatin1String(usb ? kAppleSuffix : kTolvaneSuffix);
    }
    case DeviceSource::Bonjour:
        return printer.Name + QLatin1String(kBonjourSuffix);
    case DeviceSource::Brevan:
        return printer.Name + QLatin1String(" @ ") + printer.Location + QLatin1String(kBrevanSuffix);
    }
    // Reached only for a source outside the three enumerators; the bare name has no suffix, so
    // BackendForRow maps it to TolvaneBackend.
    return printer.Name;
}

// The checks run in a fixed order, and anything that matches none of them, including a bare name,
// falls to TolvaneBackend. That URI may be empty, and ChooseDevice treats an empty result as no
// printer chosen.
QString BackendForRow(const QString &rowText, const AvailablePrinter &printer)
{
    if (holds(rowText, kAppleSuffix))
        return printer.AppleBackend;
    if (holds(rowText, kBrevanSuffix))
        return printer.BrevanBackend;
    if (holds(rowText, kBonjourSuffix))
        return printer.BonjourBackend;
    return printer.TolvaneBackend;
}

void AddDeviceRow(QComboBox *popup, const QString &text, AvailablePrinterPtr entry)
{
    // The first append moves the index from -1 to 0; the later calls find row 0 already chosen, so
    // each new row leaves the first device selected.
    popup->addItem(text, QVariant::fromValue(std::move(entry)));
    popup->setCurrentIndex(0);
}

AvailablePrinterPtr RowTag(const QComboBox *popup, int row)
{
    // A negative row is what currentIndex() gives when nothing is chosen. Such a row, or any row
    // past the end, yields null instead of reading item data.
    if (!popup || row < 0 || row >= popup->count())
        return nullptr;
    // A row added with an empty QVariant, such as the "No Printers Found" row, converts to a null
    // pointer here.
    return popup->itemData(row).value<AvailablePrinterPtr>();
}

void FillPrinterPop(QComboBox *printerPop, const UtilityMod::PrinterDictionary &printers,
                    DeviceSource source, const std::function<bool()> &controlHeld)
{
    for (const AvailablePrinterPtr &printer : printers.Values()) {
        // Only USB rows depend on Control. When the caller supplies no function, the live key
        // state is read on each pass, so a key pressed or released during the fill can change
        // later rows.
        const bool control = source == DeviceSource::Usb
                             && (controlHeld ? controlHeld() : Modifiers::controlKey());
        AddDeviceRow(printerPop, RowText(*printer, source, control), printer);
    }
}

bool loadBrevanPrinterList(QComboBox *printerPop, const UtilityMod::PrinterDictionary &printers)
{
    const QList<AvailablePrinterPtr> entries = printers.Values();
    const auto rowOf = [&](int row) {
        // When there are no entries, the single row is the placeholder text, and the row index is
        // not used.
        return entries.isEmpty() ? QString::fromLatin1(kNoPrintersFound) : RowText(*entries.at(row), DeviceSource::Brevan);
    };
    // At least one row, because an empty answer still shows the placeholder.
    const int rows = std::max(int(entries.size()), 1);
    // An open popup would close under a rebuild: rows that come out the same stay.
    bool same = printerPop->count() == rows;
    for (int row = 0; same && row < rows; ++row)
        same = printerPop->itemText(row) == rowOf(row) && RowTag(printerPop, row) == entries.value(row);
    if (same)
        return false;

    // The user's choice is kept by its device: an answer from any host must not move it.
    // No change signal: the caller decides what a first row chosen here pre-fills.
    const AvailablePrinterPtr chosen = RowTag(printerPop, printerPop->currentIndex());
    // Blocks currentIndexChanged during clear and the adds, so the page's row-change handler does
    // not pre-fill from rows that exist only for a moment.
    const QSignalBlocker quiet(printerPop);
    printerPop->clear();
    int keep = -1;
    for (int row = 0; row < rows; ++row) {
        const AvailablePrinterPtr entry = entries.value(row);
        printerPop->addItem(rowOf(row), entry ? QVariant::fromValue(entry) : QVariant());
        // A device is recognised by its shared URI, ignoring case, not by its row position or
        // text. If two entries carry the same URI, the later one wins, because keep is
        // overwritten.
        if (chosen && entry && entry->BrevanBackend.compare(chosen->BrevanBackend, Qt::CaseInsensitive) == 0)
            keep = row;
    }
    // Example: if the chosen device now sits at row 2, keep is 2 and the function returns false.
    // If nothing was chosen and there are three entries, row 0 is chosen and it returns true. If
    // there are no entries, keep stays -1, so the placeholder is shown with no row chosen.
    const bool first = keep < 0 && !entries.isEmpty();
    printerPop->setCurrentIndex(first ? 0 : keep);
    return first;
}

NamePrefill PrefillFromRow(const QString &rowText, bool ups, const QString &connection)
{
    using DeviceListing::NthField;
    NamePrefill prefill;
    if (ups) {
        // UPS takes the whole row text, suffix included, as the name before filtering.
        prefill.printerName = NameRule::filter(rowText);
        return prefill;
    }
    // The name is the text before the first " - ", which for our rows drops the suffix. Example:
    // "Lab Jet @ Desk - Using Bonjour" gives "Lab Jet @ Desk" before NameRule::filter.
    prefill.printerName = NameRule::filter(NthField(rowText, QStringLiteral(" - "), 1));
    if (isConnection(connection, "Bonjour")) {
        QString queue = NthField(rowText, QStringLiteral("@"), 1);
        // The queue is the text before "@" with every blank removed. In the same example, "Lab Jet
        // " becomes "LabJet".
        prefill.queueName = NameRule::filter(queue.remove(u' '));
    }
    return prefill;
}

DeviceChoice ChooseDevice(bool rowChosen, const QString &rowText, const AvailablePrinterPtr &entry,
                          const QString &connection)
{
    DeviceChoice choice;
    // Any one of these three conditions alone refuses the row: nothing chosen, a blank row text,
    // or no entry (the placeholder row).
    if (!rowChosen || rowText.trimmed().isEmpty() || !entry) {
        choice.message = QLatin1String(kChoosePrinter);
        return choice;
    }
    choice.backend = BackendForRow(rowText, *entry);
    // A device the chosen backend did not list (Control held over a tusb-only device).
    if (choice.backend.isEmpty()) {
        // The choice is reset so that the refusal carries only its message, with no backend left
        // over.
        choice = DeviceChoice();
        choice.message = QLatin1String(kChoosePrinter);
        return choice;
    }
    // Address is the entry's name, not its URI; the URI goes to backend.
    choice.address = entry->Name;
    // Shared only on a Bonjour connection whose name holds "@", the form RowText gives shared
    // printers.
    choice.shared = isConnection(connection, "Bonjour") && choice.address.contains(u'@');
    choice.location = entry->Location;
    return choice;
}

} // namespace Discovery
