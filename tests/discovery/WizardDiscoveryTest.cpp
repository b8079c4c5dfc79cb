/*
 * Tests the connection step of the setup wizard: which values a chosen row stores, which discovery
 * a connection name starts, whether it leads to the device list, the page heights and the network
 * form's checks. Most tests are tables of inputs with expected results, so a new case is one more
 * row.
 */
#include "discovery/WizardDiscovery.h"
#include "settings/EntryRules.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace Discovery;

namespace {

TEST(WizardDiscovery, ConnectionNextStoresTheRowsValues)
{
    const struct {
        const char *row;
        const char *connection;
        // nullopt means the row leaves the backend unset, while QString() for Bonjour stores an
        // empty backend.
        std::optional<QString> backend;
        std::optional<int> face;
    } cases[] = {
        {"USB Connected Printer", "USB", QStringLiteral("tusb"), kDeviceListFace},
        {"usb connected printer", "USB", QStringLiteral("tusb"), kDeviceListFace},
        {"Bonjour Shared Printer", "Bonjour", QString(), kDeviceListFace},
        {"Tolvane Brevan Shared Printer", "Brevan Printer", QStringLiteral("BvnPrnt"), kDeviceListFace},
        // The network row keeps its text, the Backend and the form the change handler chose.
        {"Network Connected Printer", "Network Connected Printer", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // Both USB rows give the same result, so row text is matched without regard to case.
        const ConnectionNext next = NextForConnectionRow(c.row);
        EXPECT_EQ(next.connection, QString(c.connection)) << c.row;
        EXPECT_EQ(next.backend, c.backend) << c.row;
        EXPECT_EQ(next.face, c.face) << c.row;
    }
}

TEST(WizardDiscovery, TheConnectionChoosesTheDiscoveryAndTheWayOfNext)
{
    const struct {
        const char *connection;
        DiscoveryKind kind;
        bool deviceList;
    } cases[] = {
        {"USB", DiscoveryKind::Usb, true},
        {"bonjour", DiscoveryKind::Bonjour, true},
        {"Brevan Printer", DiscoveryKind::Brevan, true},
        {"Network Connected Printer", DiscoveryKind::Usb, false},
        {"TCP-IP RAW (Jet Direct)", DiscoveryKind::Usb, false},
        {"", DiscoveryKind::Usb, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DiscoveryFor(c.connection), c.kind) << c.connection;
        EXPECT_EQ(UsesDeviceList(c.connection), c.deviceList) << c.connection;
    }
    EXPECT_TRUE(NoPrintersMessage(DiscoveryKind::Usb).startsWith("There appear to be no printers responding on USB\n\n"));
    EXPECT_TRUE(NoPrintersMessage(DiscoveryKind::Bonjour).startsWith("There appear to be no printers responding by Bonjour"));
    // Brevan discovery has no no-printers message, only an empty string.
    EXPECT_TRUE(NoPrintersMessage(DiscoveryKind::Brevan).isEmpty());
}

TEST(WizardDiscovery, PageHeights)
{
    const struct {
        int page, height;
    } cases[] = {{0, 320}, {3, 320}, {4, 320}, {10, 320}, {11, 383}, {14, 313}, {15, 320}, {16, 383}, {23, 320}};
    for (const auto &c : cases)
        EXPECT_EQ(PageHeight(c.page, 83), c.height) << c.page;
}

TEST(WizardDiscovery, TheNetworkFormNeedsAnAddressAndAQueueUnlessDefault)
{
    const struct {
        const char *address;
        bool useDefault;
        const char *queue;
        const char *problem;
    } cases[] = {
        {"", true, "9100", AddressRule::kEnterAddress},
        {"   ", false, "", AddressRule::kEnterAddress},
        {" 10.0.0.5 ", true, "", ""},
        {"10.0.0.5", false, "  ", QueueRule::kEnterQueue},
        {"10.0.0.5", false, "9100", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NetworkFormRule::problem(c.address, c.useDefault, c.queue), QString(c.problem)) << c.address;
}

// Address and queue name are stored in the queue's settings and must read back as typed.
TEST(WizardDiscovery, TheNetworkFormRefusesWhatTheStoredSettingsCannotCarry)
{
    // Each message names the field it refers to, "address" or "queue name", after this common
    // start.
    const QString keywords = "You may not use *QuasiSet or DefaultPageSize in the printer ";
    const QString characters = "You may not use ;, \" or control characters in the printer ";
    const struct {
        const char *address;
        bool useDefault;
        const char *queue;
        QString problem;
    } cases[] = {
        {"10.0.0.5 DefaultPageSize: w1h1", true, "9100", keywords + "address"},
        {"10.0.0.5*QuasiSet9", true, "9100", keywords + "address"},
        {"10.0.0.5;x", true, "9100", characters + "address"},
        {"10.0.0.5\tx", true, "9100", characters + "address"},
        {"10.0.0.5", false, "q DefaultPageSize", keywords + "queue name"},
        {"10.0.0.5", false, "*QuasiSet0", keywords + "queue name"},
        {"10.0.0.5", true, "q\"x", characters + "queue name"},
        {"10.0.0.5", false, "Printer_0", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NetworkFormRule::problem(c.address, c.useDefault, c.queue), c.problem) << c.address << " " << c.queue;
}

} // namespace
