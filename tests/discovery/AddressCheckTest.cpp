/*
 * Tests the address check for network printers: splitting a typed address into host and port,
 * picking the port to probe from the protocol item, the protocol table, and the live TCP probe
 * with its three outcomes. The probe tests connect only to loopback listeners on ports the OS
 * picks, so no outside network is needed. Each outcome is checked through its status text, its
 * responded flag and its help tag. The timing tests bound how long a probe with no answer may
 * block, and check that the event loop keeps running while it waits.
 */
#include "discovery/AddressCheck.h"
#include "settings/EntryRules.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

#include "LateAnswer.h"
#include "Printers.h"

#include <gtest/gtest.h>

using namespace Discovery;

namespace {

TEST(AddressCheck, TheTypedAddressSplitsIntoHostAndPort)
{
    // Each row is the typed text with the host and port split must return. A trailing colon gives
    // an empty port, and text after a second colon is dropped. Blanks are kept as typed. Brackets
    // are removed from an IPv6 literal, and anything after "]" that is not ":port" is ignored.
    // With no closing bracket, only "[" is left as the host.
    const struct {
        const char *typed, *host, *port;
    } cases[] = {
        {"printer.local", "printer.local", ""},
        {"printer.local:", "printer.local", ""},
        {"10.0.0.5:9101", "10.0.0.5", "9101"},
        {"10.0.0.5:9101:x", "10.0.0.5", "9101"},
        {" 10.0.0.5 ", " 10.0.0.5 ", ""},
        {"[::1]:9100", "::1", "9100"},
        {"[fe80::1%eth0]:631", "fe80::1%eth0", "631"},
        {"[::1]", "::1", ""},
        {"[::1]x", "::1", ""},
        // An unbracketed IPv6 literal splits at its first colons.
        {"fe80::1", "fe80", ""},
        {"2001:db8::1", "2001", "db8"},
        {"[::1", "[", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const AddressRule::PrinterAddress a = AddressRule::split(c.typed);
        EXPECT_EQ(a.host, QString(c.host)) << c.typed;
        EXPECT_EQ(a.port, QString(c.port)) << c.typed;
    }
}

TEST(AddressCheck, RawAndIppProbeTheirOwnPortLprTheTypedOne)
{
    // Raw and IPP items probe their fixed ports 9100 and 631 whatever was typed. The LPR item
    // probes the typed port and falls back to 515 when it is empty. Text that is not a number,
    // such as "abc", passes through unchanged and is rejected later by PortNumber.
    const struct {
        const char *item, *typed, *port;
    } cases[] = {
        {kRawItem, "9101", "9100"}, {kRawItem, "", "9100"},  {kIppItem, "9101", "631"},
        {kLprItem, "9101", "9101"}, {kLprItem, "", "515"},   {kLprItem, "abc", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProbePort(c.item, c.typed), QString(c.port)) << c.item << " " << c.typed;

    // PortNumber reads the leading digits after leading blanks, so "9101abc" gives 9101 and " 631"
    // gives 631. No digits, a minus sign, or a value above the 16-bit range such as 70000 all give
    // 0.
    const struct {
        const char *text;
        int number;
    } numbers[] = {{"515", 515}, {"9101abc", 9101}, {" 631", 631}, {"abc", 0}, {"", 0}, {"70000", 0}, {"-1", 0}};
    for (const auto &n : numbers)
        EXPECT_EQ(PortNumber(n.text), n.number) << n.text;
}

TEST(AddressCheck, TheProtocolTable)
{
    // Lowercase item text still finds the raw entry, and the raw entry hides its queue field. An
    // item that is not a network protocol gives null.
    ASSERT_EQ(NetworkProtocols().size(), 3);
    const NetworkProtocol *raw = ProtocolForItem("hp jet direct - raw");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->connection, "TCP-IP RAW (Jet Direct)");
    EXPECT_EQ(raw->queueText, "9100");
    EXPECT_FALSE(raw->showsQueue);
    EXPECT_EQ(ProtocolForItem(kLprItem)->queueText, "printer_0");
    EXPECT_FALSE(ProtocolForItem("Network Connected Printer"));
}

TEST(AddressCheck, AListeningPortGivesTheTick)
{
    QTcpServer server;
    // Port 0 lets the OS choose a free port; serverPort() then reports which one it chose.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString typed = "127.0.0.1:" + QString::number(server.serverPort());

    const AddressCheck check = checkprinterip(typed, kLprItem, 3000);
    EXPECT_EQ(check.status, "Open TCP Port");
    EXPECT_TRUE(check.responded);
    // The success tag starts with a blank before the check mark; the failure tags do not.
    EXPECT_EQ(check.helpTag, QString::fromUtf8(" \u2714 Response Received"));
}

TEST(AddressCheck, AnIpv6LiteralInBracketsIsProbed)
{
    QTcpServer server;
    // Machines without an IPv6 loopback cannot listen here, so the test skips there instead of
    // failing.
    if (!server.listen(QHostAddress::LocalHostIPv6, 0))
        GTEST_SKIP() << "this machine has no IPv6 loopback: " << server.errorString().toStdString();
    // The brackets are required: as the split table shows, an unbracketed "::1" would be cut at
    // its first colon.
    const AddressCheck check = checkprinterip("[::1]:" + QString::number(server.serverPort()), kLprItem, 3000);
    EXPECT_TRUE(check.responded) << check.status.toStdString();
}

TEST(AddressCheck, AClosedPortIsASocketError)
{
    // The server lives only in the inner block, so its port is closed once the block ends. A
    // connect to it is refused at once, which gives a socket error rather than a time-out.
    quint16 closed = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        closed = server.serverPort();
    }
    const AddressCheck check = checkprinterip("127.0.0.1:" + QString::number(closed), kLprItem, 3000);
    EXPECT_EQ(check.status, "Socket Error");
    EXPECT_FALSE(check.responded);
    EXPECT_EQ(check.helpTag, QString::fromUtf8("\u2717 This address does not support this protocol."));

    // Port 0 (a port that is no number) fails the same way.
    EXPECT_FALSE(checkprinterip("127.0.0.1:abc", kLprItem, 3000).responded);
}

TEST(AddressCheck, NoAnswerWithinTheTimeOutIsNoConnection)
{
    // The test expects a connect to this listener's port to go unanswered, so the probe runs into
    // its 400 ms time-out. ok() reports whether the listener could be set up.
    const FullListener listener;
    ASSERT_TRUE(listener.ok());
    const QString port = listener.port();

    QElapsedTimer clock;
    clock.start();
    const AddressCheck check = checkprinterip("127.0.0.1:" + port, kLprItem, 400);
    const qint64 took = clock.elapsed();
    // The time-out status ends in a blank, and the comparison must include it.
    EXPECT_EQ(check.status, "No connection ");
    EXPECT_FALSE(check.responded);
    EXPECT_EQ(check.helpTag, QString::fromUtf8("\u2717 No Response Received. This address is not connected."));
    // At least 350 ms allows for timer slack just under the 400 ms time-out. Less than 3000 ms
    // shows the wait ended near the given time-out.
    EXPECT_GE(took, 350);
    EXPECT_LT(took, 3000);
}

// The window goes on while the probe waits: timers fire, paints and the wait window's bar run.
TEST(AddressCheck, TheProbeKeepsTheEventLoopTurning)
{
    const FullListener listener;
    ASSERT_TRUE(listener.ok());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // If the loop keeps turning, a 20 ms timer over a 1000 ms probe ticks about 50 times. At least
    // 20 ticks shows the probe did not block the thread.
    timer.start(20);
    const QString status = checkconnection("127.0.0.1", listener.port(), 1000);
    timer.stop();
    EXPECT_EQ(status, "No connection ");
    EXPECT_GE(ticks, 20);
}

} // namespace
