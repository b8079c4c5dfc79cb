/*
 * Tests for USB printer discovery, which merges the device listings of two backends, the driver's
 * tusb and CUPS's usb, into one printer dictionary. The first two tests pass listing text straight
 * to ReadUSBListings and check how lines from each side are merged by their device key. The UsbRun
 * fixture writes fake backend scripts that print a listing file, then calls
 * GetAvailableUSBPrinters and reads the shared UtilityMod::AvailablePrinters dictionary after each
 * call. Those runs cover line ends, a hanging or endless backend, refused credentials, an empty
 * result, the default usb path and the listing's line and character bounds.
 */
#include "app/App.h"
#include "discovery/DeviceListing.h"
#include "discovery/UsbDiscovery.h"
#include "platform/ShellQuote.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "Printers.h"

#include <gtest/gtest.h>

using UtilityMod::PrinterDictionary;

namespace {

// One driver listing line whose serial A1 differs only in case from the CUPS line in the first
// test, so the two must still merge.
const char *kBoth = R"L(direct tusb://Acme/LX?serial=A1 "Acme LX (ZPL)" "Acme LX" "MFG:Acme;MDL:LX;" "")L";

// Runs the merge on fresh text into an empty dictionary, so each call sees only its own two
// listings.
PrinterDictionary read(const QString &tusb, const QString &usb)
{
    PrinterDictionary printers;
    UtilityMod::ReadUSBListings(tusb, usb, printers);
    return printers;
}

TEST(UsbDiscovery, OnePrinterSeenByBothBackendsIsOneEntryWithBothUris)
{
    // The CUPS title "Acme LX @ Dock" is split at the @: "Acme LX " becomes the name and " Dock"
    // the location, with the spaces kept.
    const auto printers = read(QString(kBoth) + "\n",
                               R"(direct usb://Acme/LX?serial=a1 "Acme LX @ Dock" "Acme LX" "" "")" "\n");
    ASSERT_EQ(printers.Count(), 1);
    const auto p = printers.Values().first();
    EXPECT_EQ(p->TolvaneBackend, "tusb://Acme/LX?serial=A1");
    EXPECT_EQ(p->AppleBackend, "usb://Acme/LX?serial=a1");
    EXPECT_EQ(p->Serial, "A1");   // from the driver's line
    EXPECT_EQ(p->Name, "Acme LX ");   // from CUPS's line
    EXPECT_EQ(p->Location, " Dock");
}

TEST(UsbDiscovery, MergeTable)
{
    struct Case {
        const char *what;
        const char *tusb;
        const char *usb;
        int entries;
        const char *firstName, *firstTolvane, *firstApple;
    };
    // "later driver line wins" splits its two lines with a lone CR and serials K and k, so both
    // the CR line end and the case-blind key are checked. Lines with no serial all fall into one
    // entry, while a location key keeps the whole query, so x=1 and x=2 stay two printers.
    const Case cases[] = {
        {"only CUPS", "", R"(direct usb://B/Y?serial=B2 "B Y" "" "" "")", 1, "B Y", "", "usb://B/Y?serial=B2"},
        {"only the driver", kBoth, "", 1, "Acme LX", "tusb://Acme/LX?serial=A1", ""},
        {"later driver line wins",
         R"(direct tusb://A/1?serial=K "First" "" "" "")" "\r" R"(direct tusb://A/2?serial=k "Second" "" "" "")",
         "", 1, "Second", "tusb://A/2?serial=k", ""},
        {"later CUPS line updates",
         "", R"(direct usb://A/1?serial=K "First" "" "" "")" "\n" R"(direct usb://A/2?serial=K "Second" "" "" "")",
         1, "Second", "", "usb://A/2?serial=K"},
        {"no key collapses into one entry",
         R"(direct tusb://A/1 "One" "" "" "")" "\n" R"(direct tusb://A/2 "Two" "" "" "")",
         R"(direct usb://A/3 "Three" "" "" "")", 1, "Three", "tusb://A/2", "usb://A/3"},
        {"location key keeps its further parameters",
         R"(direct tusb://A/1?location=14&x=1 "One" "" "" "")",
         R"(direct usb://A/1?location=14&x=2 "One" "" "" "")", 2, "One", "tusb://A/1?location=14&x=1", ""},
        {"different printers", kBoth, R"(direct usb://B/Y?serial=B2 "B Y" "" "" "")", 2, "Acme LX",
         "tusb://Acme/LX?serial=A1", ""},
        {"nothing", "", "", 0, "", "", ""},
    };
    for (const Case &c : cases) {
        const auto printers = read(c.tusb, c.usb);
        ASSERT_EQ(printers.Count(), c.entries) << c.what;
        // An empty dictionary has no first value to inspect, so the name and URI checks are
        // skipped.
        if (!c.entries)
            continue;
        const auto first = printers.Values().first();
        EXPECT_EQ(first->Name, QString(c.firstName)) << c.what;
        EXPECT_EQ(first->TolvaneBackend, QString(c.firstTolvane)) << c.what;
        EXPECT_EQ(first->AppleBackend, QString(c.firstApple)) << c.what;
    }
}

// Fake backends that print a listing file: the driver's tusb in a folder whose name
// needs quoting, and CUPS's usb in the backend folder under a temporary root.
class UsbRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::holdFixtureCredentials();
        // The folder name holds a quote and a $( ) command, so the backend runs only if its path
        // is quoted; TearDown fails if the command ever ran and left tusb-marker behind.
        backends.tusb = driverDir.path() + "/it's $(touch tusb-marker) dir/tusb";
        // Short enough that the hanging-backend test finishes well inside its 10 second limit
        // against a 30 second sleep.
        backends.usbTimeoutMs = 1000;
    }
    void TearDown() override { EXPECT_FALSE(QFile::exists("tusb-marker")); }

    void writeBackend(const QString &path, const QByteArray &listing, const QByteArray &more = {})
    {
        TestSupport::writeFile(path + ".listing", listing);
        // The script cats the listing through a quoted path, then runs the extra shell lines in
        // `more`, so a test can add stderr output, a hang or endless output after the listing.
        TestSupport::writeFile(path, "#!/bin/sh\ncat " + Shell::quote(path + ".listing").toUtf8() + "\n" + more,
                               0755);
    }
    void writeTusb(const QByteArray &listing) { writeBackend(backends.tusb, listing); }
    void writeUsb(const QByteArray &listing, const QByteArray &more = {})
    {
        // root() places the backend under the temporary root's system backend folder, which is
        // where the default usb path is looked up.
        writeBackend(root("/usr/lib/cups/backend/usb"), listing, more);
    }

    TestSupport::TempRoot root;
    QTemporaryDir driverDir;
    UtilityMod::UsbBackends backends;
};

const QByteArray kLX = R"(direct tusb://Acme/LX?serial=A1 "Acme LX" "" "" "")";
const QByteArray kUsbLX = R"(direct usb://Acme/LX?serial=A1 "Acme LX" "" "" "")";
const QByteArray kUsbBY = R"(direct usb://B/Y?serial=B2 "B Y" "" "" "")";

TEST_F(UsbRun, ListsBothBackendsWithCrAndLfLineEnds)
{
    // The first line ends in CR LF and the second in a lone CR; A1 is listed by both backends and
    // B2 only by the driver.
    writeTusb(kLX + "\r\n" + R"(direct tusb://Acme/LY?serial=B2 "Acme LY" "" "" "")" + "\r");
    // The DEBUG line goes to stderr and must not show up as a device.
    writeUsb(kUsbLX + "\n", "echo 'DEBUG: usb backend started' >&2\n");

    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters(backends));
    const auto printers = UtilityMod::AvailablePrinters;
    ASSERT_EQ(printers->Count(), 2);
    EXPECT_EQ(printers->Value("A1")->AppleBackend, "usb://Acme/LX?serial=A1");
    EXPECT_EQ(printers->Value("A1")->TolvaneBackend, "tusb://Acme/LX?serial=A1");
    EXPECT_EQ(printers->Value("B2")->AppleBackend, "");
    EXPECT_EQ(printers->Value("B2")->Name, "Acme LY");
}

TEST_F(UsbRun, AHangingUsbBackendIsCutOffAndTheDriversDevicesRemain)
{
    writeTusb(kLX + "\n");
    // The device line is printed before the sleep, so the timeout cuts the backend off only after
    // its listing.
    writeUsb(kUsbBY + "\n", "exec sleep 30\n");

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters(backends));
    EXPECT_LT(clock.elapsed(), 10000);
    const auto printers = UtilityMod::AvailablePrinters;
    EXPECT_TRUE(printers->HasKey("A1"));
    // What the backend printed before it was cut off is still read.
    EXPECT_TRUE(printers->HasKey("B2"));
}

// Both backends list a device, then write without end: reading stops at the listing's
// bound, the backends are ended, and the devices before the bound are listed.
TEST_F(UsbRun, BackendsThatWriteWithoutEndAreReadToTheBoundAndEnded)
{
    const QString tusbPid = driverDir.filePath("tusb.pid");
    const QString usbPid = driverDir.filePath("usb.pid");
    // The shell writes its own pid, and exec makes `yes` keep that pid, so the file names the
    // process that writes without end.
    writeBackend(backends.tusb, kLX + "\n", "echo $$ > " + Shell::quote(tusbPid).toUtf8() + "\nexec yes filler\n");
    writeUsb(kUsbBY + "\n", "echo $$ > " + Shell::quote(usbPid).toUtf8() + "\nexec yes filler\n");
    // Ten minutes keeps the timer out of the way, so only the listing bound can stop the reading.
    backends.usbTimeoutMs = 600000;

    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters(backends));
    EXPECT_TRUE(UtilityMod::AvailablePrinters->HasKey("A1"));
    EXPECT_TRUE(UtilityMod::AvailablePrinters->HasKey("B2"));
    for (const QString &pidFile : {tusbPid, usbPid}) {
        const qint64 pid = TestSupport::readFile(pidFile).trimmed().toLongLong();
        ASSERT_GT(pid, 0) << pidFile.toStdString();
        // The driver's backend runs under the runner: it ends at its next write to the closed pipe.
        EXPECT_TRUE(QTest::qWaitFor(
            [pid] {
                QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                // A stat file that can't be opened means the process is gone, and ") Z " is the
                // zombie state after the command name, so an ended but unreaped process also
                // counts.
                return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
            },
            10000))
            << pidFile.toStdString();
    }
}

TEST_F(UsbRun, RefusedCredentialsLeaveOnlyCupsDevices)
{
    writeTusb(kLX + "\n");
    writeUsb(kUsbBY + "\n");
    // Set after SetUp, so the driver's backend runs with a wrong password and only CUPS's B2 may
    // be listed.
    App::instance()->userPass = QStringLiteral("wrong");

    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters(backends));
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), 1);
    EXPECT_TRUE(UtilityMod::AvailablePrinters->HasKey("B2"));
}

TEST_F(UsbRun, NothingFoundIsFalseWithAFreshDictionary)
{
    writeTusb("");
    // No usb backend at all.
    const auto before = UtilityMod::NewAvailablePrinters();
    // With nothing found the call returns false yet still installs a new, empty dictionary, which
    // the pointer comparison shows.
    EXPECT_FALSE(UtilityMod::GetAvailableUSBPrinters(backends));
    ASSERT_TRUE(UtilityMod::AvailablePrinters);
    EXPECT_NE(UtilityMod::AvailablePrinters, before);
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), 0);
}

TEST_F(UsbRun, TheUsbBackendIsTheOneInTheSystemBackendFolder)
{
    writeTusb("");
    writeUsb(kUsbBY + "\n");
    // With the explicit usb path cleared, B2 can only come from the backend that writeUsb placed
    // in the system folder under the root.
    backends.usb.clear();
    ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters(backends));
    EXPECT_TRUE(UtilityMod::AvailablePrinters->HasKey("B2"));
}

// The listing's bounds, on the driver's backend run: kMaxListingLines device lines are all
// listed and one line more is left out; a line ending at kMaxListingChars is read and one
// character more drops it.
TEST_F(UsbRun, AListingIsReadWithinItsBounds)
{
    // Each line n carries serial S<n>, so the highest serial listed shows how many lines were
    // read.
    const auto line = [](qsizetype n) {
        return R"(direct tusb://Acme/LX?serial=S)" + QByteArray::number(n) + R"( "Acme LX" "" "" "")";
    };
    const auto lines = [&line](qsizetype count, const QByteArray &end) {
        QByteArray out;
        for (qsizetype n = 0; n < count; ++n)
            out += line(n) + end;
        return out;
    };
    // Pads with spaces to exactly `size` characters; size must not be smaller than the text.
    const auto padded = [](const QByteArray &text, qsizetype size) { return text + QByteArray(size - text.size(), ' '); };
    const qsizetype most = DeviceListing::kMaxListingLines;
    const qsizetype cap = DeviceListing::kMaxListingChars;
    // An empty CUPS listing makes every count below the driver's alone.
    writeUsb("");

    const struct {
        const char *what;
        QByteArray listing;
        qsizetype devices;
    } cases[] = {
        {"kMaxListingLines lines", lines(most, "\n"), most},
        {"one line more", lines(most + 1, "\n"), most},
        {"CR LF ends a line once", lines(most + 1, "\r\n"), most},
        {"the last line ends at the character bound", padded(lines(1, "\n") + line(1), cap), 2},
        {"one character more drops it", padded(lines(1, "\n") + line(1), cap + 1), 1},
    };
    for (const auto &c : cases) {
        writeTusb(c.listing);
        ASSERT_TRUE(UtilityMod::GetAvailableUSBPrinters(backends)) << c.what;
        const auto printers = UtilityMod::AvailablePrinters;
        EXPECT_EQ(printers->Count(), c.devices) << c.what;
        // For 2 devices S1 must be present and S2 absent; for 1 device S0 present and S1 absent.
        EXPECT_TRUE(printers->HasKey("S" + QString::number(c.devices - 1))) << c.what;
        EXPECT_FALSE(printers->HasKey("S" + QString::number(c.devices))) << c.what;
    }
}

} // namespace
