/*
 * Tests reading Bonjour printers from the CUPS dnssd backend's listing. Each test writes, under a
 * temporary root, a fake backend script that prints a fixed listing, and runs it through the fake
 * administrator runner. It then checks either the printer dictionary filled by
 * GetAvailableBonjourPrinters, or the import popup and URI list filled by getbackendsbonjour.
 * kListing mixes a valid network line, a debug URI, an unknown URI, a line of another class, a
 * repeated URI and a name with an escape character, so each rule of the line reader shows in the
 * results.
 */
#include "app/App.h"
#include "discovery/BonjourDiscovery.h"

#include "TestSupport.h"

#include <QComboBox>

#include "Printers.h"

#include <gtest/gtest.h>

namespace {

// The last line splits its name around an escape character; the dictionary must drop that
// character but keep the text after it.
const QByteArray kListing =
    R"L(network dnssd://Label%20Printer._pdl-datastream._tcp.local./ "Label Printer" "Label Printer ZPL (203dpi) @ Office" "" "")L" "\n"
    R"(network DEBUGdnssd://x "" "Debug" "" "")" "\n"
    R"(network unknown "dnssd:" "Unknown" "" "")" "\n"
    R"(direct dnssd://Other._ipp._tcp.local./ "" "Other Class" "" "")" "\n"
    R"(network dnssd://Label%20Printer._pdl-datastream._tcp.local./ "" "Renamed" "" "")" "\n"
    R"(network dnssd://Second._ipp._tcp.local./ "" "Second)" "\x1b" R"(]0;x @ Back" "" "")" "\n";

// A fake dnssd backend under a temporary root, run through the fake administrator runner.
class BonjourRun : public ::testing::Test
{
protected:
    // Each test starts from credentials the runner accepts; one test then sets a wrong userPass to
    // see a refusal.
    void SetUp() override { TestSupport::holdFixtureCredentials(); }

    // The script gets mode 0744 so it can run. It only prints the listing file, so the code under
    // test parses exactly these bytes.
    void writeDnssd(const QByteArray &listing)
    {
        TestSupport::writeFile(root("/listing"), listing);
        TestSupport::writeFile(root("/usr/lib/cups/backend/dnssd"),
                               "#!/bin/sh\ncat '" + root("/listing").toUtf8() + "'\n", 0744);
    }

    TestSupport::TempRoot root;
};

TEST_F(BonjourRun, NetworkLinesBecomeEntriesKeyedByUri)
{
    writeDnssd(kListing);
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    const auto printers = UtilityMod::AvailablePrinters->Values();
    // Only two entries remain. The debug, unknown and direct-class lines are dropped, and the
    // repeated URI merges into one entry.
    ASSERT_EQ(printers.size(), 2);
    // The later line with the same URI replaced the first.
    EXPECT_EQ(printers[0]->BonjourBackend, "dnssd://Label%20Printer._pdl-datastream._tcp.local./");
    EXPECT_EQ(printers[0]->Name, "Renamed");
    EXPECT_EQ(printers[0]->Location, "");
    // The escape sequence from the network is gone.
    EXPECT_EQ(printers[1]->Name, "Second]0;x");
    EXPECT_EQ(printers[1]->Location, "Back");
    for (const auto &p : printers) {
        EXPECT_TRUE(p->AppleBackend.isEmpty() && p->TolvaneBackend.isEmpty() && p->BrevanBackend.isEmpty()
                    && p->Serial.isEmpty());
    }
}

TEST_F(BonjourRun, CarriageReturnAndLineFeedListingsGiveTheSameDevices)
{
    QByteArray crListing = kListing;
    // Lines ended by carriage returns alone must give the same devices in the same order as line
    // feeds.
    crListing.replace('\n', '\r');
    writeDnssd(kListing);
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    const auto lf = UtilityMod::AvailablePrinters->Values();
    writeDnssd(crListing);
    ASSERT_TRUE(UtilityMod::GetAvailableBonjourPrinters());
    const auto cr = UtilityMod::AvailablePrinters->Values();
    ASSERT_EQ(lf.size(), cr.size());
    for (qsizetype i = 0; i < lf.size(); ++i) {
        EXPECT_EQ(lf[i]->BonjourBackend, cr[i]->BonjourBackend);
        EXPECT_EQ(lf[i]->Name, cr[i]->Name);
    }
}

TEST_F(BonjourRun, NoDeviceOrRefusedCredentialsIsFalse)
{
    // An empty listing gives false. A refused password also gives false and leaves the dictionary
    // empty.
    writeDnssd("");
    EXPECT_FALSE(UtilityMod::GetAvailableBonjourPrinters());
    writeDnssd(kListing);
    App::instance()->userPass = QStringLiteral("wrong");
    EXPECT_FALSE(UtilityMod::GetAvailableBonjourPrinters());
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), 0);
}

TEST_F(BonjourRun, ImportListShowsEveryDnssdLineWithItsUri)
{
    writeDnssd(kListing);
    QComboBox popup;
    popup.addItem("stale");
    QStringList uris{"kept"};
    // Unlike the dictionary, the import list keeps every line. The popup is cleared first, so
    // "stale" is gone, and its rows carry no item data. URIs are appended after "kept", and the
    // unknown line contributes its bare word. The first row ends up selected.
    ASSERT_TRUE(Discovery::getbackendsbonjour(&popup, &uris));
    QStringList rows;
    for (int i = 0; i < popup.count(); ++i) {
        rows << popup.itemText(i);
        EXPECT_FALSE(popup.itemData(i).isValid());
    }
    EXPECT_EQ(rows, QStringList({"Label Printer ZPL (203dpi) @ Office - Using Bonjour", "Debug - Using Bonjour",
                                 "Unknown - Using Bonjour", "Other Class - Using Bonjour", "Renamed - Using Bonjour",
                                 "Second]0;x @ Back - Using Bonjour"}));
    EXPECT_EQ(uris, QStringList({"kept", "dnssd://Label%20Printer._pdl-datastream._tcp.local./",
                                 "DEBUGdnssd://x", "unknown", "dnssd://Other._ipp._tcp.local./",
                                 "dnssd://Label%20Printer._pdl-datastream._tcp.local./",
                                 "dnssd://Second._ipp._tcp.local./"}));
    EXPECT_EQ(popup.currentIndex(), 0);

    writeDnssd("");
    // An empty listing gives false and leaves the popup empty.
    EXPECT_FALSE(Discovery::getbackendsbonjour(&popup, &uris));
    EXPECT_EQ(popup.count(), 0);
}

TEST_F(BonjourRun, ImportListWithoutAPopupReportsAndRunsNothing)
{
    // The script only creates a marker file, so the test can tell whether it ran. A null popup
    // must report an error and return false before running the backend.
    TestSupport::writeFile(root("/usr/lib/cups/backend/dnssd"),
                           "#!/bin/sh\ntouch '" + root("/ran").toUtf8() + "'\n", 0744);
    TestSupport::CapturedMessages messages;
    QStringList uris;
    EXPECT_FALSE(Discovery::getbackendsbonjour(nullptr, &uris));
    EXPECT_EQ(messages.texts(), QStringList{"An error has occured"});
    EXPECT_FALSE(QFile::exists(root("/ran")));
}

} // namespace
