/*
 * Checks the helpers that turn discovered devices into popup rows and rows back into devices.
 * FillPrinterPop and RowText build each row's text from a device's name plus a backend suffix, and
 * tag the row with the device entry. BackendForRow maps a row's suffix back to one of the entry's
 * four URIs. ChooseDevice turns a chosen row into the URI, address, location and shared flag that
 * Next stores, and PrefillFromRow proposes the printer and queue names. Each test feeds literal
 * rows or small dictionaries and compares exact strings.
 */
#include "discovery/DeviceRows.h"
#include "platform/PlatformWords.h"

#include <QComboBox>

#include "Printers.h"

#include <gtest/gtest.h>

using namespace Discovery;
using UtilityMod::AvailablePrinter;
using UtilityMod::AvailablePrinterPtr;

namespace {

// Gives every backend a distinct URI, so the URI that BackendForRow or ChooseDevice returns shows
// which backend the row text picked.
AvailablePrinterPtr device(const QString &name, const QString &location = {})
{
    auto p = std::make_shared<AvailablePrinter>();
    p->Name = name;
    p->Location = location;
    p->AppleBackend = "usb://A";
    p->TolvaneBackend = "tusb://A";
    p->BonjourBackend = "dnssd://A";
    p->BrevanBackend = "socket://A";
    return p;
}

// Suffixes match without regard to case and need no space before the dash. A row with no known
// suffix falls back to the driver's tusb URI, as the bare "Acme" case shows.
TEST(DeviceRows, TheRowTextSelectsTheUri)
{
    const auto p = device("Acme");
    const struct {
        const char *row;
        const char *uri;
    } cases[] = {
        {"Acme - Using CUPS USB Backend", "usb://A"},
        {"Acme - using cups usb backend", "usb://A"},
        {"Acme - Using Tolvane Backend", "tusb://A"},
        {"Acme - Using Bonjour", "dnssd://A"},
        {"Acme @ Desk - Using Tolvane Brevan", "socket://A"},
        // CUPS's usb backend is tested first, wherever it stands.
        {"- Using Bonjour - Using CUPS USB Backend", "usb://A"},
        {"Acme- Using Bonjour", "dnssd://A"},
        {"Acme", "tusb://A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BackendForRow(c.row, *p), QString(c.uri)) << c.row;
}

TEST(DeviceRows, UsbRowsFollowTheControlKeyAtEachRow)
{
    UtilityMod::PrinterDictionary printers;
    printers.Value("1", device("One"));
    printers.Value("2", device("Two"));
    printers.Value("3", device("Three"));
    QComboBox popup;
    // The key callback is called once per row in row order, so the first two rows take CUPS's usb
    // suffix and the third takes the driver's.
    bool held[] = {true, true, false};
    int row = 0;
    FillPrinterPop(&popup, printers, DeviceSource::Usb, [&] { return held[row++]; });
    ASSERT_EQ(popup.count(), 3);
    EXPECT_EQ(popup.itemText(0), "One - Using CUPS USB Backend");
    EXPECT_EQ(popup.itemText(1), "Two - Using CUPS USB Backend");
    EXPECT_EQ(popup.itemText(2), "Three - Using Tolvane Backend");
    EXPECT_EQ(popup.currentIndex(), 0);
    // Each row is tagged with the dictionary's own entry, here the one stored under "3".
    EXPECT_EQ(RowTag(&popup, 2), printers.Value("3"));

    QComboBox bonjour;
    // For Bonjour rows the held key changes nothing.
    FillPrinterPop(&bonjour, printers, DeviceSource::Bonjour, [] { return true; });
    EXPECT_EQ(bonjour.itemText(0), "One - Using Bonjour");
}

// A USB row names the backend Next takes, and Next takes every row shown.
TEST(DeviceRows, AUsbRowNamesTheBackendItTakes)
{
    // Control switches a USB row to CUPS's usb backend only when the device has both URIs. With
    // one URI the row names that backend whatever the key, so ChooseDevice never meets a row
    // naming a backend the device lacks.
    const struct {
        const char *what;
        const char *tusb;
        const char *usb;
        bool control;
        const char *suffix;
        const char *uri;
    } cases[] = {
        {"both backends", "tusb://A", "usb://A", false, kTolvaneSuffix, "tusb://A"},
        {"both backends, Control held", "tusb://A", "usb://A", true, PlatformWords::kSystemUsbBackendSuffix, "usb://A"},
        {"CUPS's usb backend only", "", "usb://A", false, PlatformWords::kSystemUsbBackendSuffix, "usb://A"},
        {"CUPS's usb backend only, Control held", "", "usb://A", true, PlatformWords::kSystemUsbBackendSuffix, "usb://A"},
        {"the driver's backend only", "tusb://A", "", false, kTolvaneSuffix, "tusb://A"},
        {"the driver's backend only, Control held", "tusb://A", "", true, kTolvaneSuffix, "tusb://A"},
    };
    for (const auto &c : cases) {
        auto p = std::make_shared<AvailablePrinter>();
        p->Name = "Acme";
        p->TolvaneBackend = c.tusb;
        p->AppleBackend = c.usb;
        const QString row = RowText(*p, DeviceSource::Usb, c.control);
        EXPECT_EQ(row, "Acme" + QString::fromLatin1(c.suffix)) << c.what;
        const DeviceChoice choice = ChooseDevice(true, row, p, "USB");
        EXPECT_TRUE(choice.ok()) << c.what << ": " << choice.message.toStdString();
        EXPECT_EQ(choice.backend, QString(c.uri)) << c.what;
    }
}

// The row keeps its own reference to its entry, so replacing the device dictionary with a new
// NewAvailablePrinters call leaves the tag valid.
TEST(DeviceRows, ARowKeepsItsEntryAfterTheDevicesWereReplaced)
{
    QComboBox popup;
    {
        const auto run = UtilityMod::NewAvailablePrinters();
        run->Value("1", device("One"));
        FillPrinterPop(&popup, *run, DeviceSource::Usb, [] { return false; });
    }
    UtilityMod::NewAvailablePrinters();
    const auto tag = RowTag(&popup, 0);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->Name, "One");
    // A row past the end or a null popup yields an empty tag rather than an error.
    EXPECT_FALSE(RowTag(&popup, 1));
    EXPECT_FALSE(RowTag(nullptr, 0));
}

TEST(DeviceRows, ChoosingARowFillsTheDeviceUriNameAndLocation)
{
    const auto p = device("Acme LX", "Front Desk");
    const DeviceChoice choice = ChooseDevice(true, "Acme LX - Using Tolvane Backend", p, "USB");
    ASSERT_TRUE(choice.ok());
    EXPECT_EQ(choice.backend, "tusb://A");
    EXPECT_EQ(choice.address, "Acme LX");
    EXPECT_EQ(choice.location, "Front Desk");
    // The device name becomes the address. Only a Bonjour choice of a name containing "@" is
    // marked shared, and the connection name also matches in lower case.
    EXPECT_FALSE(choice.shared);

    const auto at = device("Acme@Mac");
    EXPECT_TRUE(ChooseDevice(true, "Acme@Mac - Using Bonjour", at, "bonjour").shared);
    EXPECT_FALSE(ChooseDevice(true, "Acme@Mac - Using Bonjour", at, "USB").shared);
}

// Every failure yields the same message and leaves backend, address and shared flag empty. The
// tusb-only entry fails for a CUPS usb row because it has no usb URI, yet succeeds for a row
// naming its own backend.
TEST(DeviceRows, RowsWithoutADeviceAskForAPrinter)
{
    const auto p = device("Acme");
    // Listed by the driver's backend only, then shown with Control held.
    auto tusbOnly = std::make_shared<AvailablePrinter>();
    tusbOnly->Name = "Acme";
    tusbOnly->TolvaneBackend = "tusb://A";
    const struct {
        const char *what;
        bool chosen;
        const char *row;
        AvailablePrinterPtr entry;
    } cases[] = {
        {"no row chosen", false, "Acme - Using Bonjour", p},
        {"blank row", true, "  ", p},
        {"untagged placeholder", true, "No Printers Found", nullptr},
        {"untagged first row", true, "No Printers Available", nullptr},
        {"no URI for the row's backend", true, "Acme - Using CUPS USB Backend", tusbOnly},
    };
    for (const auto &c : cases) {
        const DeviceChoice choice = ChooseDevice(c.chosen, c.row, c.entry, "Brevan Printer");
        EXPECT_EQ(choice.message, "You need to choose a printer to print to.") << c.what;
        EXPECT_TRUE(choice.backend.isEmpty() && choice.address.isEmpty() && !choice.shared) << c.what;
    }
    EXPECT_TRUE(ChooseDevice(true, "Acme - Using Tolvane Backend", tusbOnly, "USB").ok());

    // The shared list's placeholder, as Next meets it.
    QComboBox popup;
    // An empty shared-printer dictionary still gives one untagged placeholder row, which
    // ChooseDevice must refuse like the literal placeholders above.
    loadBrevanPrinterList(&popup, UtilityMod::PrinterDictionary());
    ASSERT_EQ(popup.count(), 1);
    popup.setCurrentIndex(0);
    EXPECT_FALSE(ChooseDevice(true, popup.currentText(), RowTag(&popup, 0), "Brevan Printer").ok());
}

TEST(DeviceRows, ChoosingARowPrefillsTheName)
{
    const struct {
        const char *row;
        bool ups;
        const char *connection;
        const char *name;
        std::optional<QString> queue;
    } cases[] = {
        {"Acme (LX.2)_é @ Desk - Using Tolvane Backend", false, "USB", "Acme LX2 @ Desk", std::nullopt},
        {"Acme - Pro - Using Tolvane Backend", false, "USB", "Acme", std::nullopt},
        {"Acme Pro - Using Tolvane Backend", true, "USB", "Acme Pro - Using Tolvane Backend", std::nullopt},
        {"Acme Pro - Using Bonjour", false, "Bonjour", "Acme Pro", QString("AcmePro-UsingBonjour")},
        {"Acme Pro@Mac - Using Bonjour", false, "BONJOUR", "Acme Pro@Mac", QString("AcmePro")},
        {"Acme Pro - Using Bonjour", true, "Bonjour", "Acme Pro - Using Bonjour", std::nullopt},
    };
    for (const auto &c : cases) {
        // The printer name is the row up to its first " - ", with parentheses, dots, underscores
        // and the accented letter dropped. With ups set the row is kept whole and no queue is
        // proposed. Only Bonjour rows, whatever the case of the connection name, propose a queue:
        // the row with its spaces removed, or for a name holding "@" only the part before it, so
        // "Acme Pro@Mac" gives "AcmePro".
        const NamePrefill prefill = PrefillFromRow(QString::fromUtf8(c.row), c.ups, c.connection);
        EXPECT_EQ(prefill.printerName, QString(c.name)) << c.row;
        EXPECT_EQ(prefill.queueName, c.queue) << c.row;
    }
}

} // namespace
