/*
 * Tests the parsing of shared-printer answers and the UDP query that collects them.
 * ParseBrevanPrinters turns a "bvnprnt:" datagram of ';'-separated "name@location|queue" entries
 * from one sender host into devices, one per socket URI. It works within caps on answer size, on
 * entries per answer and on the room left, and the first group of tests calls it directly. The
 * SharedQuery fixture uses environment variables to point the query port, the answer port and the
 * broadcast address at a loopback responder. GetAvailableBrevanPrinters then sends its query
 * there, and the answers pass through BvnPrinterSocket_DataAvailable, printersChanged and
 * loadBrevanPrinterList into a combo box whose rows are checked. Those tests share the global
 * UtilityMod::AvailablePrinters, which SetUp resets.
 */
#include "discovery/DeviceRows.h"
#include "discovery/SharedPrinterQuery.h"
#include "platform/ShellQuote.h"
#include "platform/ProcessRunner.h"

#include "TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QUrl>
#include <QElapsedTimer>
#include <QMap>

#include "Environment.h"
#include "Printers.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

using UtilityMod::ParseBrevanPrinters;
using UtilityMod::PrinterDictionary;

namespace {

// Sender host given to the parser by most direct tests; it appears as the host of every URI they
// expect.
const QString kMac = QStringLiteral("192.168.1.20");

// Collects each parsed device's socket URI in the order Values() returns them, so a test can
// compare the whole list at once.
QStringList backends(const PrinterDictionary &printers)
{
    QStringList out;
    for (const auto &p : printers.Values())
        out << p->BrevanBackend;
    return out;
}

TEST(SharedPrinterAnswer, AnEntryBecomesACleanedDeviceWithASocketUri)
{
    PrinterDictionary printers;
    // The name loses its trailing " ZPL (203dpi)" while the location keeps "ZPL". The URI carries
    // port 6632 even though 6633 is passed, and the queue after '|' becomes its path.
    ASSERT_TRUE(ParseBrevanPrinters("bvnprnt:Label Printer ZPL (203dpi) @ Front Desk ZPL|Shipping", kMac, 6633,
                                    printers));
    ASSERT_EQ(printers.Count(), 1);
    const auto p = printers.Values().first();
    EXPECT_EQ(p->Name, "Label Printer");
    EXPECT_EQ(p->Location, "Front Desk ZPL");
    EXPECT_EQ(p->BrevanBackend, "socket://192.168.1.20:6632/Shipping");
    EXPECT_TRUE(p->AppleBackend.isEmpty() && p->TolvaneBackend.isEmpty() && p->BonjourBackend.isEmpty()
                && p->Serial.isEmpty());
    // Rows for this source read "Name @ Location - Using Tolvane Brevan".
    EXPECT_EQ(Discovery::RowText(*p, Discovery::DeviceSource::Brevan),
              "Label Printer @ Front Desk ZPL - Using Tolvane Brevan");
}

TEST(SharedPrinterAnswer, EntryListRules)
{
    struct Case {
        const char *what;
        QByteArray answer;
        QStringList uris;
        QStringList names;
        QStringList locations;
    };
    // An entry with no '@' gets an empty location. One with no '|' gets an empty queue, so its URI
    // ends in '/'. Queues that differ only in case share one URI, and the first entry keeps it.
    const Case cases[] = {
        {"empty list", "bvnprnt:", {}, {}, {}},
        {"no @", "bvnprnt:Solo|Q", {"socket://192.168.1.20:6632/Q"}, {"Solo"}, {""}},
        {"no |", "bvnprnt:Solo@Desk", {"socket://192.168.1.20:6632/"}, {"Solo"}, {"Desk"}},
        {"empty entries skipped", "bvnprnt:A@L|Q1;;B@M|Q2;",
         {"socket://192.168.1.20:6632/Q1", "socket://192.168.1.20:6632/Q2"}, {"A", "B"}, {"L", "M"}},
        {"text before and a second marker", "junk bvnprnt:A|Q1bvnprnt:B|Q2", {"socket://192.168.1.20:6632/Q1"},
         {"A"}, {""}},
        {"queues differing in case are one device", "bvnprnt:A|Ship;B|SHIP", {"socket://192.168.1.20:6632/Ship"},
         {"A"}, {""}},
        {"blanks-only entry", "bvnprnt:   |Q", {"socket://192.168.1.20:6632/Q"}, {""}, {""}},
        {"text after a second | ignored", "bvnprnt:A|Q|rest", {"socket://192.168.1.20:6632/Q"}, {"A"}, {""}},
        {"CR and LF inside a location are stripped", "bvnprnt:A@Front\r\nDesk|Q", {"socket://192.168.1.20:6632/Q"},
         {"A"}, {"FrontDesk"}},
        {"shell text in a queue is percent-encoded", "bvnprnt:A|$(reboot)`id`",
         {"socket://192.168.1.20:6632/%24%28reboot%29%60id%60"}, {"A"}, {""}},
        {"queues that are no queue names are skipped", "bvnprnt:A|q'uote;B|Ship ;C|a/b;D|#x;E|ok",
         {"socket://192.168.1.20:6632/ok"}, {"E"}, {""}},
        {"a queue of 127 characters is listed, one of 128 is not",
         "bvnprnt:A|" + QByteArray(127, 'q') + ";B|" + QByteArray(128, 'r'),
         {"socket://192.168.1.20:6632/" + QString(127, u'q')}, {"A"}, {""}},
    };
    // A fresh dictionary per case keeps duplicates and caps of one case out of the next; c.what
    // labels any failure.
    for (const Case &c : cases) {
        PrinterDictionary printers;
        EXPECT_TRUE(ParseBrevanPrinters(c.answer, kMac, 6633, printers)) << c.what;
        EXPECT_EQ(backends(printers), c.uris) << c.what;
        QStringList names, locations;
        for (const auto &p : printers.Values()) {
            names << p->Name;
            locations << p->Location;
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(locations, c.locations) << c.what;
    }
}

TEST(SharedPrinterAnswer, DatagramsNotInTheAnswerFormAddNothing)
{
    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", ""},
        {"no marker", "hello|Q"},
        {"another machine's query", "bvnprnt:list"},
        {"not UTF-8", "bvnprnt:A\xff\xfe|Q"},
        {"over the size cap", "bvnprnt:A|Q;" + QByteArray(UtilityMod::kMaxBrevanAnswerBytes, 'x')},
    };
    // Each of these makes the parser return false and leave the dictionary empty. "bvnprnt:list"
    // is the query text itself, as the fixture test below checks, so hearing another machine's
    // query adds nothing.
    for (const auto &c : cases) {
        PrinterDictionary printers;
        EXPECT_FALSE(ParseBrevanPrinters(c.data, kMac, 6633, printers)) << c.what;
        EXPECT_EQ(printers.Count(), 0) << c.what;
    }
    PrinterDictionary printers;
    // An empty sender host rejects an otherwise valid answer.
    EXPECT_FALSE(ParseBrevanPrinters("bvnprnt:A|Q", QString(), 6633, printers));
}

TEST(SharedPrinterAnswer, NamesAndLocationsAreCapped)
{
    PrinterDictionary printers;
    ASSERT_TRUE(ParseBrevanPrinters("bvnprnt:" + QByteArray(500, 'n') + "@" + QByteArray(500, 'l') + "|Q", kMac,
                                    6633, printers));
    // Both 500-character fields are cut to 127 characters, whereas a queue that is too long drops
    // its whole entry.
    EXPECT_EQ(printers.Values().first()->Name.size(), 127);
    EXPECT_EQ(printers.Values().first()->Location.size(), 127);
}

// Entries "P<n>@L|q<tag>_<n>" for n in [first, first + count), each a new device.
QByteArray manyEntries(int count, const QByteArray &tag, int first = 0)
{
    // For example, manyEntries(2, "a", 3) gives "bvnprnt:P3@L|qa_3;P4@L|qa_4;". The tag keeps the
    // queues of separate calls apart, so each call names new devices.
    QByteArray out = "bvnprnt:";
    for (int n = first; n < first + count; ++n)
        out += "P" + QByteArray::number(n) + "@L|q" + tag + "_" + QByteArray::number(n) + ";";
    return out;
}

TEST(SharedPrinterAnswer, OneAnswerAddsAtMostItsCapAndTheRoomLeft)
{
    PrinterDictionary printers;
    int added = -1;
    // The fifth and sixth arguments are the room left in the dictionary and where the count added
    // is written. With room 1000, the per-answer cap is what limits this answer.
    ASSERT_TRUE(ParseBrevanPrinters(manyEntries(500, "a"), kMac, 6633, printers, 1000, &added));
    EXPECT_EQ(printers.Count(), UtilityMod::kMaxBrevanEntriesPerAnswer);
    EXPECT_EQ(added, UtilityMod::kMaxBrevanEntriesPerAnswer);
    // Entries are taken in order from P0, so a last kept name of P63 means the first 64 entries
    // were kept.
    EXPECT_EQ(printers.Values().last()->Name, "P63");

    // Room 3 keeps three of ten new entries, and room 0 keeps none. Both calls still return true,
    // because the answer itself is well formed.
    ASSERT_TRUE(ParseBrevanPrinters(manyEntries(10, "b"), kMac, 6633, printers, 3, &added));
    EXPECT_EQ(added, 3);
    ASSERT_TRUE(ParseBrevanPrinters(manyEntries(10, "c"), kMac, 6633, printers, 0, &added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(printers.Count(), UtilityMod::kMaxBrevanEntriesPerAnswer + 3);
    // Entries already known count for nothing.
    ASSERT_TRUE(ParseBrevanPrinters(manyEntries(5, "a"), kMac, 6633, printers, 10, &added));
    EXPECT_EQ(added, 0);
}

TEST(SharedPrinterAnswer, FirstEntryForAUriStaysAndMacsAreKeptApart)
{
    PrinterDictionary printers;
    // Same host and queue give the same URI, so Second is dropped and First stays; port 1 still
    // yields 6632 in the URI.
    ParseBrevanPrinters("bvnprnt:First|Q", kMac, 1, printers);
    ParseBrevanPrinters("bvnprnt:Second|Q", kMac, 1, printers);
    // Senders as the socket reads them, written for a URI.
    const auto host = [](const char *address) { return UtilityMod::senderHost(QHostAddress(address)); };
    // senderHost turns an IPv4-mapped address into plain IPv4, drops the scope of a link-local
    // address and brackets IPv6, so each sender gets its own URI.
    ParseBrevanPrinters("bvnprnt:Other Mac|Q", host("192.168.1.21"), 1, printers);
    ParseBrevanPrinters("bvnprnt:Mapped|Q", host("::ffff:192.168.1.22"), 1, printers);
    ParseBrevanPrinters("bvnprnt:Scoped|Q", host("fe80::1%1"), 1, printers);
    EXPECT_EQ(backends(printers), QStringList({"socket://192.168.1.20:6632/Q", "socket://192.168.1.21:6632/Q",
                                               "socket://192.168.1.22:6632/Q", "socket://[fe80::1]:6632/Q"}));
    EXPECT_EQ(printers.Values().first()->Name, "First");
}

TEST(SharedPrinterAnswer, TheUriStaysOneInertShellWord)
{
    PrinterDictionary printers;
    // A's name holds a quote and command text, and its queue holds command text with no blanks, so
    // A is kept with the queue percent-encoded. B's queue contains a space, so B is skipped.
    ASSERT_TRUE(ParseBrevanPrinters("bvnprnt:A'$(touch pwned-a)|$(touch${IFS}pwned-b);B|`touch pwned-c`",
                                    kMac, 6633, printers));
    ASSERT_EQ(printers.Count(), 1);   // the queue with blanks is no queue name
    // The shell runs in a fresh temporary directory, so any file a touch command made would show
    // up there.
    QTemporaryDir cwd;
    for (const auto &p : printers.Values()) {
        ProcessRunner::Options options;
        options.workingDirectory = cwd.path();
        // printf echoes the quoted URI. The output must equal the URI exactly, which shows the
        // quoting kept it one word with no expansion.
        const auto r = ProcessRunner::run("/bin/sh", {"-c", "printf %s " + Shell::quote(p->BrevanBackend)}, options);
        EXPECT_EQ(r.output, p->BrevanBackend);
    }
    // An empty directory means none of the embedded commands ran.
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files).isEmpty());
}

// The query socket against a responder on loopback, on ports of the test's own.
class SharedQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The responder receives queries and sends answers on a loopback port the system picks;
        // that port becomes the query port below.
        ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
        // The query socket listens on the answer port, so the port has to be free now, before
        // Connect binds it later in SetUp.
        answerPort = TestSupport::freeUdpPort();
        ASSERT_NE(answerPort, 0);
        setEnv("TOLVANE_QUERY_PORT", QByteArray::number(responder.localPort()));
        setEnv("TOLVANE_ANSWER_PORT", QByteArray::number(answerPort));
        setEnv("TOLVANE_BROADCAST_ADDRESS", "127.0.0.1");
        // AvailablePrinters is global. Resetting it keeps an earlier test's devices out of this
        // one and lets AnAnswerBeforeAnyQueryIsDropped check that it stays null.
        UtilityMod::AvailablePrinters.reset();

        query = std::make_unique<SharedPrinterQuery>();
        // Reads run from this connection inside the event loop, so tests must spin the loop (wait,
        // qWaitFor) before results appear.
        QObject::connect(query.get(), &SharedPrinterQuery::readyRead, query.get(),
                         &SharedPrinterQuery::BvnPrinterSocket_DataAvailable);
        // As the main window does: every parsed answer rebuilds its popup.
        QObject::connect(query.get(), &SharedPrinterQuery::printersChanged, &printerPop,
                         [this] { Discovery::loadBrevanPrinterList(&printerPop, *UtilityMod::AvailablePrinters); });
        // Connect uses the ports set in the environment above, so the variables must be set before
        // this call; ASocketErrorShowsItsCode relies on that order.
        ASSERT_TRUE(query->Connect());
    }

    void TearDown() override
    {
        // The query is destroyed before the variables go back, and restore empties the saved list,
        // so the later destructor of environment changes nothing.
        query.reset();
        environment.restore();
    }

    void setEnv(const char *name, const QByteArray &value) { environment.set(name, value); }

    // The next datagram the responder receives.
    QNetworkDatagram receiveQuery()
    {
        // Polls in 50 ms steps for up to 5 s. If nothing arrives, receiveDatagram returns an
        // invalid datagram rather than blocking.
        const QDeadlineTimer deadline(5000);
        while (!responder.hasPendingDatagrams() && !deadline.hasExpired())
            responder.waitForReadyRead(50);
        return responder.receiveDatagram();
    }

    void answer(const QByteArray &data)
    {
        // Sends straight to the answer port whether or not a query was received first, which lets
        // tests send answers out of turn.
        responder.writeDatagram(data, QHostAddress::LocalHost, answerPort);
    }

    // Loopback delivers on send: once the socket holds nothing, every datagram was handled.
    ::testing::AssertionResult allRead() const
    {
        // Waits up to 10 s for the query socket to drain. A test that then sees no printersChanged
        // knows its datagram was read and dropped, not still queued.
        if (QTest::qWaitFor([this] { return !query->socket()->hasPendingDatagrams(); }, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "datagrams still wait";
    }

    QStringList rows() const
    {
        QStringList out;
        // Row texts in combo box order, the placeholder row included.
        for (int i = 0; i < printerPop.count(); ++i)
            out << printerPop.itemText(i);
        return out;
    }

    QUdpSocket responder;
    quint16 answerPort = 0;
    std::unique_ptr<SharedPrinterQuery> query;
    QComboBox printerPop;
    EnvironmentOverrides environment;
};

TEST_F(SharedQuery, TheQueryReachesTheResponderAndItsAnswerBecomesRows)
{
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    // Sends the query; isPending then reports that answers are accepted.
    UtilityMod::GetAvailableBrevanPrinters();
    EXPECT_TRUE(query->isPending());

    const QNetworkDatagram q = receiveQuery();
    EXPECT_EQ(q.data(), QByteArray("bvnprnt:list"));
    // The query comes from the answer port, so replying to its sender address and port reaches the
    // query socket.
    EXPECT_EQ(q.senderPort(), answerPort);

    responder.writeDatagram("bvnprnt:Label Printer ZPL (203dpi) @ Front Desk|Shipping;Back@Office|Q2", q.senderAddress(),
                            q.senderPort());
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(rows(), QStringList({"Label Printer @ Front Desk - Using Tolvane Brevan",
                                   "Back @ Office - Using Tolvane Brevan"}));
    EXPECT_EQ(printerPop.currentIndex(), 0);
    const auto tag = Discovery::RowTag(&printerPop, 0);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->BrevanBackend, "socket://127.0.0.1:6632/Shipping");

    // The same Mac answering again adds nothing, and nothing changes.
    printerPop.setCurrentIndex(1);
    // The signal count so far, to show that the repeat answer adds none.
    const qsizetype rebuilds = changed.size();
    answer("bvnprnt:Label Printer|Shipping");
    // No printersChanged fires for an answer that adds no device, so allRead is the only way to
    // know it was handled.
    ASSERT_TRUE(allRead());
    EXPECT_EQ(changed.size(), rebuilds);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(printerPop.currentIndex(), 1);

    // A new device is listed, and the chosen one stays chosen.
    answer("bvnprnt:Third@Hall|Q3");
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(rows().size(), 3);
    // The rebuild keeps the chosen row, so Back stays chosen after Third is added.
    EXPECT_EQ(printerPop.currentText(), "Back @ Office - Using Tolvane Brevan");
}

TEST_F(SharedQuery, AnEmptyAnswerShowsNoPrintersFound)
{
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    UtilityMod::GetAvailableBrevanPrinters();
    // A marker with no entries is a valid answer. The popup shows only the placeholder row,
    // nothing is chosen, and the placeholder has no device.
    answer("bvnprnt:");
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(rows(), QStringList{"No Printers Found"});
    EXPECT_EQ(printerPop.currentIndex(), -1);
    EXPECT_FALSE(Discovery::RowTag(&printerPop, 0));
}

TEST_F(SharedQuery, AnAnswerBeforeAnyQueryIsDropped)
{
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    EXPECT_FALSE(query->isPending());
    // With no query sent nothing is pending, so the answer is read and dropped without creating
    // the global list.
    answer("bvnprnt:Intruder|Q");
    ASSERT_TRUE(allRead());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(UtilityMod::AvailablePrinters);
}

TEST_F(SharedQuery, ALateAnswerLeavesTheNextRunsDevicesAndRowsAlone)
{
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    UtilityMod::GetAvailableBrevanPrinters();
    receiveQuery();

    // The user went back and a USB run replaced the devices and the rows.
    const auto usbRun = UtilityMod::NewAvailablePrinters();
    auto usb = std::make_shared<UtilityMod::AvailablePrinter>();
    usb->Name = "Acme LX";
    usb->TolvaneBackend = "tusb://Acme/LX?serial=A1";
    usbRun->Value("A1", usb);
    Discovery::FillPrinterPop(&printerPop, *usbRun, Discovery::DeviceSource::Usb, [] { return false; });
    // After the list is replaced, the query is no longer pending, so the answer below arrives late
    // and must touch neither usbRun nor the rows.
    EXPECT_FALSE(query->isPending());

    answer("bvnprnt:Late|Q");
    ASSERT_TRUE(allRead());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(UtilityMod::AvailablePrinters, usbRun);
    EXPECT_EQ(usbRun->Count(), 1);
    EXPECT_EQ(rows(), QStringList{"Acme LX - Using Tolvane Backend"});
}

TEST_F(SharedQuery, AnOversizedDatagramIsDroppedAndTheNextIsRead)
{
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    UtilityMod::GetAvailableBrevanPrinters();
    // This answer exceeds the size cap. The read drops it and must still handle the small answer
    // queued behind it.
    answer("bvnprnt:Big|Q;" + QByteArray(20000, 'x'));
    answer("bvnprnt:Small|Q");
    ASSERT_TRUE(allRead());
    // Small has no location, hence the two blanks after '@'.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == QStringList{"Small @  - Using Tolvane Brevan"}; }, 5000));
}

// A burst of answers leaves the socket listening: every answer of the burst is listed,
// and so are the answers to the next Refresh.
TEST_F(SharedQuery, AfterABurstOfAnswersARefreshIsStillHeard)
{
    // Waits until both the global list and the popup hold exactly count devices, so extra rows and
    // missing rows both fail.
    const auto listed = [this](int count) {
        return QTest::qWaitFor(
            [&] { return UtilityMod::AvailablePrinters->Count() == count && rows().size() == count; }, 5000);
    };
    // Bursts of several sizes, each made of single-entry datagrams sent back to back without
    // waiting for reads.
    for (const int burst : {17, 32, 100}) {
        UtilityMod::GetAvailableBrevanPrinters();
        receiveQuery();
        for (int n = 0; n < burst; ++n)
            answer(manyEntries(1, "burst" + QByteArray::number(burst), n));
        EXPECT_TRUE(listed(burst)) << UtilityMod::AvailablePrinters->Count() << " of a burst of " << burst;

        // A new query starts a new list, so only the five new answers may be listed and none from
        // the burst.
        UtilityMod::GetAvailableBrevanPrinters();
        receiveQuery();
        for (int n = 0; n < 5; ++n)
            answer(manyEntries(1, "after" + QByteArray::number(burst), n));
        ASSERT_TRUE(listed(5)) << UtilityMod::AvailablePrinters->Count() << " devices, " << rows().size()
                               << " rows after a burst of " << burst;
        // Rows follow the order the answers arrived, so P0 of the second run heads the list.
        EXPECT_EQ(rows().first(), "P0 @ L - Using Tolvane Brevan");
    }
}

TEST_F(SharedQuery, TheQueryIsSentWithAHopLimitOf32)
{
    int ttl = 0;
    socklen_t size = sizeof ttl;
    // Reads the query socket's IPv4 TTL straight from the system.
    ASSERT_EQ(::getsockopt(int(query->socket()->socketDescriptor()), IPPROTO_IP, IP_TTL, &ttl, &size), 0);
    EXPECT_EQ(ttl, 32);
}

TEST_F(SharedQuery, AnswersAfterTheWindowAreDropped)
{
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    // A window of 0 ms has already closed when GetAvailableBrevanPrinters returns, so the answer
    // is dropped while the list it created stays empty.
    query->setAnswerWindow(0);
    UtilityMod::GetAvailableBrevanPrinters();
    EXPECT_FALSE(query->isPending());
    answer("bvnprnt:Slow|Q");
    ASSERT_TRUE(allRead());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), 0);

    // Restoring the normal window lets the next query take its answer.
    query->setAnswerWindow(SharedPrinterQuery::kAnswerWindowMs);
    UtilityMod::GetAvailableBrevanPrinters();
    answer("bvnprnt:Quick|Q");
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), 1);
}

// Senders on loopback addresses of their own (127.0.0.2 and on), so the per-sender cap applies.
std::vector<std::unique_ptr<QUdpSocket>> loopbackSenders(int count)
{
    std::vector<std::unique_ptr<QUdpSocket>> senders;
    for (int i = 0; i < count; ++i) {
        auto sender = std::make_unique<QUdpSocket>();
        // Each socket gets its own source address. Any failed bind returns an empty vector, which
        // the callers' size checks then report.
        if (!sender->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2)), 0))
            return {};
        senders.push_back(std::move(sender));
    }
    return senders;
}

TEST_F(SharedQuery, DevicesAreCappedPerSenderAndPerRun)
{
    auto senders = loopbackSenders(3);
    ASSERT_EQ(senders.size(), 3u) << "cannot bind 127.0.0.2-4";
    UtilityMod::GetAvailableBrevanPrinters();
    const int perAnswer = UtilityMod::kMaxBrevanEntriesPerAnswer;
    for (int s = 0; s < 3; ++s) {
        for (int a = 0; a < 3; ++a) {
            // Offsets of a * perAnswer make all nine answers name new devices. Answers go to
            // LocalHost but leave from the bound address, so the URI host tells senders apart.
            senders[s]->writeDatagram(manyEntries(perAnswer, QByteArray::number(s), a * perAnswer),
                                      QHostAddress::LocalHost, answerPort);
            ASSERT_TRUE(allRead());
        }
    }
    QMap<QString, int> perHost;
    for (const auto &p : UtilityMod::AvailablePrinters->Values())
        ++perHost[QUrl(p->BrevanBackend).host()];
    EXPECT_EQ(perHost.value("127.0.0.2"), UtilityMod::kMaxBrevanPrintersPerSender);
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), UtilityMod::kMaxBrevanPrintersPerRun);
    // The third sender gets at most what the run cap leaves after two full senders.
    EXPECT_LE(perHost.value("127.0.0.4"), UtilityMod::kMaxBrevanPrintersPerRun - 2 * UtilityMod::kMaxBrevanPrintersPerSender);
    // The popup rebuild can trail the parse, so wait for it to reach the run cap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printerPop.count() == UtilityMod::kMaxBrevanPrintersPerRun; }, 5000));
}

// A flood of full answers from several hosts: the devices stay capped, the popup is
// rebuilt a few times a second at most, and no turn of the event loop runs long.
TEST_F(SharedQuery, AFloodKeepsTheListBoundedAndTheEventLoopTurning)
{
    auto senders = loopbackSenders(4);
    ASSERT_EQ(senders.size(), 4u) << "cannot bind 127.0.0.2-5";
    QSignalSpy changed(query.get(), &SharedPrinterQuery::printersChanged);
    UtilityMod::GetAvailableBrevanPrinters();
    receiveQuery();

    // Probe: a short timer; the longest gap between its ticks is the longest turn.
    QElapsedTimer sinceTick, floodClock;
    qint64 longestTurn = 0;
    QTimer probe;
    probe.setInterval(5);
    // Each tick records the gap since the previous one; a long gap means a slot held the event
    // loop.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (sinceTick.isValid())
            longestTurn = std::max(longestTurn, sinceTick.elapsed());
        sinceTick.start();
    });

    // Every full answer (about 8 KB, 700 entries) names devices not seen before.
    int sent = 0;
    const int total = 1000;
    QTimer flood;
    flood.setInterval(1);
    QObject::connect(&flood, &QTimer::timeout, [&] {
        // Up to 8 answers per 1 ms tick, cycling through the four senders. Using the sent index as
        // the tag makes every queue new.
        for (int i = 0; i < 8 && sent < total; ++i, ++sent) {
            QByteArray data = manyEntries(700, QByteArray::number(sent));
            // Cutting to the size cap keeps the answer parsable instead of dropped; the cut may
            // leave a partial last entry.
            data.truncate(UtilityMod::kMaxBrevanAnswerBytes);
            senders[sent % senders.size()]->writeDatagram(data, QHostAddress::LocalHost, answerPort);
        }
    });
    floodClock.start();
    probe.start();
    flood.start();
    // Sending alone can take long under load, hence the 120 s limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent == total; }, 120000));
    flood.stop();
    ASSERT_TRUE(allRead());
    // One more turn for a rebuild held back by the rate limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printerPop.count() == UtilityMod::AvailablePrinters->Count(); }, 5000));
    probe.stop();
    const qint64 floodMs = floodClock.elapsed();

    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), UtilityMod::kMaxBrevanPrintersPerRun);
    EXPECT_EQ(printerPop.count(), UtilityMod::kMaxBrevanPrintersPerRun);
    // Rebuilds are limited to one per kRebuildIntervalMs plus two of slack: a flood lasting ten
    // intervals allows at most twelve signals.
    EXPECT_LE(changed.count(), floodMs / SharedPrinterQuery::kRebuildIntervalMs + 2);
    // Generous: an unbounded read loop over a growing list takes tens of seconds.
    EXPECT_LT(longestTurn, 3000) << "flood of " << floodMs << " ms";
}

TEST_F(SharedQuery, ASocketErrorShowsItsCode)
{
    QUdpSocket holder;
    // holder keeps an IPv4 port busy for the whole test; 0 marks a failed bind, which the next
    // line rejects.
    const quint16 busy = holder.bind(QHostAddress::AnyIPv4, 0) ? holder.localPort() : 0;
    ASSERT_NE(busy, 0);
    setEnv("TOLVANE_ANSWER_PORT", QByteArray::number(busy));
    // A second query aimed at the busy port; the fixture's own query keeps its own answer port.
    SharedPrinterQuery second;
    // errorOccurred is routed to BvnPrinterSocket_Error, whose message CapturedMessages collects.
    QObject::connect(&second, &SharedPrinterQuery::errorOccurred, &second, &SharedPrinterQuery::BvnPrinterSocket_Error);
    TestSupport::CapturedMessages messages;
    EXPECT_FALSE(second.Connect());
    // The message carries the numeric socket error code and the busy port.
    EXPECT_EQ(messages.texts(), QStringList{"Error: " + QString::number(int(QAbstractSocket::AddressInUseError))
                                            + "\nThe shared-printer answer port " + QString::number(busy)
                                            + " is in use, perhaps by a second copy of the utility."});
}

} // namespace
