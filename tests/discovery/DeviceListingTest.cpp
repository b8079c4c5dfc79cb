/*
 * Tests the helpers that turn backend listing lines into devices: NthField, Lines, CleanName,
 * ReadUsbLine and ReadBonjourLine, plus the model-name mapping tied to the current printer make.
 * Make sets App's driverType for one scope and restores it on exit, because the mapping reads that
 * global. Most tests are tables, where each row gives the input and every expected output.
 */
#include "app/App.h"
#include "discovery/AvailablePrinters.h"
#include "discovery/DeviceListing.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace DeviceListing;

namespace {

// Sets the printer make for one test.
class Make
{
public:
    // The saved make is restored by the destructor, even when a failed ASSERT leaves the test
    // early.
    explicit Make(const QString &make) : m_saved(App::instance()->driverType) { App::instance()->driverType = make; }
    ~Make() { App::instance()->driverType = m_saved; }

private:
    QString m_saved;
};

TEST(DeviceListing, NthFieldCountsFromOneAndIgnoresLetterCase)
{
    struct Case { const char *text, *sep; int n; const char *expected; };
    // Fields are split at each match of the separator, ignoring case, and counted from 1. A field
    // past the last one is empty. A field ends at the next match, so "1location=2" gives "1". With
    // no separator in the text, field 1 is the whole text.
    const Case cases[] = {
        {"direct usb://A/B?serial=1 \"A B\"", " ", 2, "usb://A/B?serial=1"},
        {"a\"b\"c\"d\"e", "\"", 4, "d"},
        {"a\"b", "\"", 4, ""},
        {"usb://x?LOCATION=14&serial=9", "location=", 2, "14&serial=9"},
        {"k?location=1location=2", "location=", 2, "1"},
        {"x=y&Serial=7", "serial=", 2, "7"},
        {"", " ", 1, ""},
        {"abc", " ", 1, "abc"},
        // Folded as QString folds: the Kelvin sign is a "k"; a separator beyond ASCII too.
        {"usb://x?serial=\u212A9", "k", 2, "9"},
        {"a\u00C9b\u00E9c", "\u00E9", 3, "c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NthField(c.text, c.sep, c.n), QString(c.expected)) << c.text << " / " << c.n;
}

TEST(DeviceListing, LineFeedsAndCarriageReturnsBothEndLines)
{
    // "\r\n" counts as two line ends, which gives the empty line between "a" and "b". Empty text
    // gives no lines at all.
    EXPECT_EQ(Lines("a\r\nb\rc\nd"), QStringList({"a", "", "b", "c", "d"}));
    EXPECT_TRUE(Lines("").isEmpty());
}

TEST(DeviceListing, CleanNameRemovesLanguageAndResolutionWordsAnyCase)
{
    // Language and resolution words are removed in any case, along with the parentheses here. The
    // blanks between words stay, but the result is trimmed at both ends, so " EPL 300DPI " becomes
    // empty.
    EXPECT_EQ(CleanName("Acme LX (ZPL 203dpi)"), "Acme LX");
    EXPECT_EQ(CleanName("Acme zpl Zpl LX"), "Acme   LX");
    // A removed word leaves the blanks on both sides.
    EXPECT_EQ(CleanName("Acme ZPL LX"), "Acme  LX");
    EXPECT_EQ(CleanName(" EPL 300DPI "), "");
}

TEST(DeviceListing, UsbLinesGiveUriKeyNameAndLocation)
{
    struct Case {
        const char *line;
        UsbBackend backend;
        bool read;
        const char *uri, *serial, *name, *location;
    };
    // Each row gives the line, the backend and whether it is read, then the URI, serial, name and
    // location. The name comes from the first quoted field. When that field is empty or "Unknown",
    // the name falls back to the device id's MFG and MDL with dots removed.
    const Case cases[] = {
        {R"L(direct usb://Acme/LX?serial=A1 "Acme LX (ZPL 203dpi)" "Acme LX" "MFG:Acme;MDL:LX;" "")L",
         UsbBackend::Apple, true, "usb://Acme/LX?serial=A1", "A1", "Acme LX", ""},
        {R"(direct tusb://Acme/LX?location=1410&serial=A1 "Acme LX" "" "" "")",
         UsbBackend::Tolvane, true, "tusb://Acme/LX?location=1410&serial=A1", "1410&serial=A1", "Acme LX", ""},
        {R"(direct TUSB://Acme/LX?SERIAL=A1 "Acme LX" "" "" "")",
         UsbBackend::Tolvane, true, "TUSB://Acme/LX?SERIAL=A1", "A1", "Acme LX", ""},
        // Blanks around "@" stay for USB.
        {R"(direct usb://Acme/LX?serial=A1 "Acme LX @ Front desk" "" "" "")",
         UsbBackend::Apple, true, "usb://Acme/LX?serial=A1", "A1", "Acme LX ", " Front desk"},
        // Fallback from the device id, dots removed.
        {R"(direct usb://Acme/LX?serial=A1 "Unknown" "" "MFG:Acme;MDL:LX.2;" "")",
         UsbBackend::Apple, true, "usb://Acme/LX?serial=A1", "A1", "Acme LX2", ""},
        {R"(direct usb://Acme/LX?serial=A1 "" "" "CMD:ZPL;MDL:LX.2;" "")",
         UsbBackend::Apple, true, "usb://Acme/LX?serial=A1", "A1", "LX2", ""},
        {R"(direct usb://Acme/LX "unknown" "" "" "")",
         UsbBackend::Apple, true, "usb://Acme/LX", "", "", ""},
        // Debug and unknown URIs are dropped; "DEBUG" without a colon is a URI for USB.
        {R"(x DEBUG:usb://a "A" "" "" "")", UsbBackend::Apple, false, "", "", "", ""},
        {R"(x debug:usb://a "A" "" "" "")", UsbBackend::Apple, false, "", "", "", ""},
        {R"(direct UNKNOWN "usb: A" "" "" "")", UsbBackend::Apple, false, "", "", "", ""},
        {R"(x DEBUGusb://a "A" "" "" "")", UsbBackend::Apple, true, "DEBUGusb://a", "", "A", ""},
        // The line test: the backend's scheme anywhere in the line.
        {R"(direct parallel:/dev/lp0 "A" "" "" "")", UsbBackend::Apple, false, "", "", "", ""},
        {R"(direct usb://Acme/LX?serial=A1 "A" "" "" "")", UsbBackend::Tolvane, false, "", "", "", ""},
        {"", UsbBackend::Apple, false, "", "", "", ""},
        // A shell's error about a missing backend names the scheme outside any URI.
        {"sh: 1: /usr/lib/cups/backend/tusb: not found", UsbBackend::Tolvane, false, "", "", "", ""},
        {"/usr/lib/cups/backend/usb: Permission denied", UsbBackend::Apple, false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        // A line that is not read gives no value, and the row's other fields are then ignored.
        const auto device = ReadUsbLine(c.line, c.backend);
        ASSERT_EQ(device.has_value(), c.read) << c.line;
        if (!device)
            continue;
        EXPECT_EQ(device->uri, QString(c.uri)) << c.line;
        EXPECT_EQ(device->serial, QString(c.serial)) << c.line;
        EXPECT_EQ(device->name, QString(c.name)) << c.line;
        EXPECT_EQ(device->location, QString(c.location)) << c.line;
    }
}

TEST(DeviceListing, BonjourLinesTrimTheAtPartsAndDropDebugWithoutColon)
{
    const auto device = ReadBonjourLine(
        R"L(network dnssd://Acme%20LX._ipp._tcp.local./ "Acme" "Label Printer ZPL (203dpi) @ Office" "" "")L");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->uri, "dnssd://Acme%20LX._ipp._tcp.local./");
    EXPECT_EQ(device->name, "Label Printer");
    EXPECT_EQ(device->location, "Office");

    // A DEBUG prefix is rejected even without a colon, unlike USB, and so are an unknown URI and
    // any class other than network. "Network" matches in any case, and a class with a URI alone is
    // enough.
    EXPECT_FALSE(ReadBonjourLine(R"(network DEBUGdnssd://x "" "A" "" "")"));
    EXPECT_FALSE(ReadBonjourLine(R"(NETWORK unknown "dnssd:" "A" "" "")"));
    EXPECT_FALSE(ReadBonjourLine(R"(direct dnssd://x "" "A" "" "")"));
    EXPECT_TRUE(ReadBonjourLine(R"(Network dnssd://x)"));
}

TEST(DeviceListing, BonjourNamesLoseControlCharactersAndAreCapped)
{
    // The tab, the escape and the delete characters are removed, but the printable "[2J" after the
    // escape stays. The location is cut to 127 characters.
    const QString line = QString("network dnssd://x \"\" \"Acme\tLX\x1b[2J @ Front\x7f Desk %1\" \"\" \"\"")
                             .arg(QString(300, u'x'));
    const auto device = ReadBonjourLine(line);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->name, "AcmeLX[2J");
    EXPECT_TRUE(device->location.startsWith("Front Desk xxx"));
    EXPECT_EQ(device->location.size(), 127);
}

TEST(DeviceListing, ModelNamesAreMappedOnlyForTheirMake)
{
    {
        // With this make set, matching model names map to the make's name in any case, keeping the
        // text that follows. ReadUsbLine applies the same mapping. Under another make, names pass
        // through unchanged.
        Make make("Ostrel 5");
        EXPECT_EQ(UtilityMod::ReplaceTolvaneNames("METAPACE L-43DT"), "Ostrel 5");
        EXPECT_EQ(UtilityMod::ReplaceTolvaneNames("metapace l-42d x"), "Ostrel 5 x");
        const auto device = ReadUsbLine(R"(direct usb://M/L?serial=1 "METAPACE L-42DT" "" "" "")",
                                        UsbBackend::Apple);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->name, "Ostrel 5");
    }
    Make make("Argox");
    EXPECT_EQ(UtilityMod::ReplaceTolvaneNames("METAPACE L-43DT"), "METAPACE L-43DT");
}

} // namespace
