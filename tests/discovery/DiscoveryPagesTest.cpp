// The wizard's connection and printer pages in the real main window, offscreen, with fake
// backends under a temporary root and a shared-printer responder on loopback.

#include "widgets/Pictures.h"
#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"
#include "widgets/WindowLayout.h"
#include "discovery/AppleUsbPage.h"
#include "discovery/BonjourControl.h"
#include "discovery/ConnectionPage.h"
#include "discovery/DeviceRows.h"
#include "discovery/PrinterPage.h"
#include "discovery/SharedPrinterQuery.h"
#include "discovery/UsbDiscovery.h"
#include "discovery/WizardDiscovery.h"
#include "platform/Modifiers.h"
#include "platform/PlatformWords.h"
#include "platform/ShellQuote.h"
#include "port/WizardFlow.h"
#include "settings/EntryRules.h"
#include "settings/PPDWriter.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/waitWin.h"
#include "settings/UtilityMod.h"
#include "wizard/CourierPage.h"
#include "wizard/LocationPage.h"
#include "wizard/NamePage.h"

#include "Artifacts.h"
#include "Environment.h"
#include "Handshake.h"
#include "SlowRunner.h"
#include "TestSupport.h"
#include "WindowSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QWindow>

#include "LateAnswer.h"
#include "Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using UtilityMod::printerVars;

// The row suffix of a device taken with CUPS's usb backend.
QString cupsUsbSuffix()
{
    return QString::fromLatin1(PlatformWords::kSystemUsbBackendSuffix);
}

const QByteArray kTusbListing = R"L(direct tusb://Acme/LX?serial=A1 "Acme LX (ZPL 203dpi)" "" "MFG:Acme;MDL:LX;" "")L"
                                "\r\n"
                                R"(direct tusb://Acme/LY?serial=B2 "Acme LY @ Dock" "" "" "")"
                                "\r\n";
const QByteArray kUsbListing = R"(direct usb://Acme/LX?serial=A1 "Acme LX" "" "" "")" "\n";
const QByteArray kDnssdListing =
    R"L(network dnssd://Label%20Printer._pdl-datastream._tcp.local./ "" "Label Printer ZPL (203dpi) @ Office" "" "")L"
    "\r";

enum Row { UsbRow, NetworkRow, BonjourRow, BrevanRow };

class DiscoveryPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::holdFixtureCredentials();
        Modifiers::setForTesting(Modifiers::State{});
        // The driver's backend stands beside CUPS's in the root's backend folder.
        UtilityMod::usbBackends() = {root("/usr/lib/cups/backend/tusb"), QString(), 1000};
        UtilityMod::AvailablePrinters.reset();
        UtilityMod::SetPrintSetDefaults();

        window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        connection = window->connectionPage();
        printer = window->printerPage();
        window->PagePanel3->setCurrentIndex(3);
    }

    void TearDown() override
    {
        TestSupport::resetRunState();
        environment.restore();
    }

    // A backend that prints a listing, in the root's backend folder.
    void writeBackend(const char *name, const QByteArray &listing)
    {
        const QString path = root(QStringLiteral("/usr/lib/cups/backend/") + QLatin1String(name));
        TestSupport::writeFile(path + ".listing", listing);
        TestSupport::writeFile(path, "#!/bin/sh\ncat " + Shell::quote(path + ".listing").toUtf8() + "\n", 0755);
    }

    // Chooses a row as the user does and presses Next.
    void nextOn(Row row)
    {
        connection->connectionPop->setCurrentIndex(row);
        QTest::mouseClick(connection->nextBtn3, Qt::LeftButton);
    }

    void pressNext4() { QTest::mouseClick(printer->nextBtn4, Qt::LeftButton); }

    // Next on the device list goes on to the model page with the chosen device.
    void expectNextTakes(const char *backend, const char *address, const char *location)
    {
        pressNext4();
        EXPECT_EQ(page(), 5);
        EXPECT_EQ(setting("Backend"), QString(backend));
        EXPECT_EQ(setting("Address"), QString(address));
        EXPECT_EQ(window->locationPage()->EditField4->text(), QString(location));
    }

    int page() const { return window->PagePanel3->currentIndex(); }

    QString setting(const char *key) const { return printerVars.text(QLatin1String(key)); }

    static QStringList rows(const QComboBox *pop)
    {
        QStringList out;
        for (int i = 0; i < pop->count(); ++i)
            out << pop->itemText(i);
        return out;
    }

    ::testing::AssertionResult heightBecomes(int height)
    {
        if (QTest::qWaitFor([&] { return window->height() == height && window->maximumHeight() == height; }, 3000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window's height is " << window->height() << ", not " << height;
    }

    void grab(const char *name) { TestSupport::saveGrab(window, QLatin1String(name)); }

    // The shared-printer query goes to `responder` on loopback; returns the port the
    // answers are to be sent to (0 when none could be had).
    quint16 answerSharedQueriesWith(QUdpSocket &responder)
    {
        if (!responder.bind(QHostAddress::LocalHost, 0))
            return 0;
        const quint16 answerPort = TestSupport::freeUdpPort();
        environment.set("TOLVANE_QUERY_PORT", QByteArray::number(responder.localPort()));
        environment.set("TOLVANE_ANSWER_PORT", QByteArray::number(answerPort));
        environment.set("TOLVANE_BROADCAST_ADDRESS", "127.0.0.1");
        return answerPort;
    }

    // Loopback delivers on send: once the answer socket holds nothing, every datagram was read.
    static ::testing::AssertionResult sharedAnswersRead()
    {
        if (QTest::qWaitFor([] { return !SharedPrinterQuery::instance()->socket()->hasPendingDatagrams(); }, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "datagrams still wait";
    }

    TestSupport::TempRoot root;
    TestSupport::CapturedMessages messages;
    Window1 *window = nullptr;
    ConnectionPage *connection = nullptr;
    PrinterPage *printer = nullptr;
    EnvironmentOverrides environment;
};

TEST_F(DiscoveryPages, EachConnectionRowShowsItsFaceOfThePrinterPage)
{
    EXPECT_EQ(rows(connection->connectionPop), QStringList({"USB Connected Printer", "Network Connected Printer",
                                                            "Bonjour Shared Printer", "Tolvane Brevan Shared Printer"}));
    EXPECT_EQ(connection->connectionPop->currentIndex(), 0);
    grab("discovery-connection-page");

    const struct {
        Row row;
        int face;
    } cases[] = {{NetworkRow, 1}, {BonjourRow, 0}, {NetworkRow, 1}, {BrevanRow, 0}, {UsbRow, 0}};
    for (const auto &c : cases) {
        printer->EditField5->setText(QStringLiteral("10.0.0.5"));
        connection->connectionPop->setCurrentIndex(c.row);
        EXPECT_EQ(printer->PagePanel4->currentIndex(), c.face) << c.row;
        // Every change empties the address; the queue field keeps the network row's port.
        EXPECT_EQ(printer->EditField5->text(), "") << c.row;
        EXPECT_EQ(printer->EditField6->text(), "9100") << c.row;
        EXPECT_EQ(printer->StaticText20->text(), "Type a queue name.") << c.row;
    }
    // A change of the selection stores nothing.
    EXPECT_EQ(setting("Connection"), "");
    EXPECT_EQ(setting("Backend"), "tusb");
}

TEST_F(DiscoveryPages, UsbNextListsBothBackendsDevicesAndTheChoiceFillsNameAndLocation)
{
    writeBackend("tusb", kTusbListing);
    writeBackend("usb", kUsbListing);
    printerVars.set(QStringLiteral("Backend"), QStringLiteral("usb://earlier"));

    nextOn(UsbRow);
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(setting("Connection"), "USB");
    EXPECT_EQ(setting("Backend"), "tusb");
    EXPECT_EQ(rows(printer->printerPop),
              QStringList({"Acme LX - Using Tolvane Backend", "Acme LY  - Using Tolvane Backend"}));
    EXPECT_EQ(printer->printerPop->currentIndex(), 0);
    EXPECT_TRUE(printer->printerPop->isVisible());
    EXPECT_TRUE(printer->nextBtn4->isVisible());
    EXPECT_FALSE(printer->collected->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
    // The first row is chosen, and names the printer.
    EXPECT_EQ(window->namePage()->EditField3->text(), "Acme LX");
    ASSERT_TRUE(heightBecomes(320));
    grab("discovery-printer-page-usb");

    printer->printerPop->setCurrentIndex(1);
    EXPECT_EQ(window->namePage()->EditField3->text(), "Acme LY ");
    expectNextTakes("tusb://Acme/LY?serial=B2", "Acme LY ", " Dock");
}

TEST_F(DiscoveryPages, ControlHeldWhileTheListFillsTakesCupssUsbUri)
{
    writeBackend("tusb", kTusbListing);
    writeBackend("usb", kUsbListing);
    Modifiers::setForTesting(Modifiers::State{.control = true});

    nextOn(UsbRow);
    ASSERT_EQ(page(), 4);
    // Acme LY was listed by the driver's backend only: its row says so and takes it.
    EXPECT_EQ(rows(printer->printerPop),
              QStringList({"Acme LX" + cupsUsbSuffix(), "Acme LY  - Using Tolvane Backend"}));
    expectNextTakes("usb://Acme/LX?serial=A1", "Acme LX", "");

    window->PagePanel3->setCurrentIndex(4);
    printer->printerPop->setCurrentIndex(1);
    expectNextTakes("tusb://Acme/LY?serial=B2", "Acme LY ", " Dock");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// A printer only CUPS's usb backend lists: its row names that backend and Next takes it,
// with no key held.
TEST_F(DiscoveryPages, APrinterOnlyCupssUsbBackendListsIsTakenWithItsUri)
{
    writeBackend("tusb", "");
    writeBackend("usb", kUsbListing);

    nextOn(UsbRow);
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(rows(printer->printerPop), QStringList({"Acme LX" + cupsUsbSuffix()}));
    ASSERT_TRUE(heightBecomes(320));
    grab("discovery-printer-page-usb-only");
    expectNextTakes("usb://Acme/LX?serial=A1", "Acme LX", "");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// The device search runs inside the click on Next: a double click's second press, made on
// the connection page, must not press the printer page's Next at the same place.
TEST_F(DiscoveryPages, ADoubleClickOnNextActsOnTheConnectionPageOnly)
{
    writeBackend("tusb", kTusbListing);
    writeBackend("usb", kUsbListing);
    connection->connectionPop->setCurrentIndex(UsbRow);
    ASSERT_EQ(printer->nextBtn4->geometry(), connection->nextBtn3->geometry());

    const QPoint next = connection->nextBtn3->mapTo(window, connection->nextBtn3->rect().center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, next);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(setting("Backend"), "tusb");
    EXPECT_TRUE(printer->printerPop->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_TRUE(heightBecomes(320));
    grab("discovery-printer-page-after-double-click");

    // A later click on the printer page's Next is the user's own.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, next);
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(setting("Backend"), "tusb://Acme/LX?serial=A1");
}

TEST_F(DiscoveryPages, BackOnThePrinterPageReturnsToTheConnectionPage)
{
    writeBackend("tusb", kTusbListing);
    writeBackend("usb", "");
    nextOn(UsbRow);
    ASSERT_EQ(page(), 4);
    QTest::mouseClick(printer->backBtn4, Qt::LeftButton);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(connection->connectionPop->currentIndex(), int(UsbRow));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DiscoveryPages, BonjourNextListsTheDnssdDevicesAndProposesAQueueName)
{
    writeBackend("dnssd", kDnssdListing);

    nextOn(BonjourRow);
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(setting("Connection"), "Bonjour");
    EXPECT_EQ(setting("Backend"), "");
    EXPECT_EQ(rows(printer->printerPop), QStringList{"Label Printer - Using Bonjour"});
    EXPECT_EQ(window->namePage()->EditField3->text(), "Label Printer");
    EXPECT_EQ(setting("QueueName"), "LabelPrinter-UsingBonjour");
    grab("discovery-printer-page-bonjour");

    expectNextTakes("dnssd://Label%20Printer._pdl-datastream._tcp.local./", "Label Printer", "Office");
    EXPECT_FALSE(printerVars.flag(QStringLiteral("isShared")));
}

TEST_F(DiscoveryPages, NothingFoundGoesBackToTheConnectionPageWithTheMessage)
{
    const struct {
        Row row;
        const char *message;
    } cases[] = {
        {UsbRow, "There appear to be no printers responding on USB\n\n"
                 "Please check your printer is connected directly to your computer and turned on and try again"},
        {BonjourRow, "There appear to be no printers responding by Bonjour\n\n"
                     "Please check your printer is connected and turned on and try again"},
    };
    // The backends answer, but list nothing.
    writeBackend("tusb", "");
    writeBackend("usb", "");
    writeBackend("dnssd", "");
    for (const auto &c : cases) {
        const qsizetype before = messages.shown().size();
        nextOn(c.row);
        EXPECT_EQ(page(), 3) << c.row;
        ASSERT_EQ(messages.shown().size(), before + 1) << c.row;
        EXPECT_EQ(messages.shown().back().text, QString(c.message));
        EXPECT_EQ(connection->connectionPop->currentIndex(), c.row);
        // Ready for the next visit.
        EXPECT_FALSE(printer->printerPop->isHidden());
        EXPECT_FALSE(printer->nextBtn4->isHidden());
        EXPECT_TRUE(printer->collected->isHidden());
    }
    EXPECT_EQ(setting("Connection"), "Bonjour");
    ASSERT_TRUE(heightBecomes(320));

    // The same Next again runs the discovery again.
    writeBackend("dnssd", kDnssdListing);
    QTest::mouseClick(connection->nextBtn3, Qt::LeftButton);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(rows(printer->printerPop), QStringList{"Label Printer - Using Bonjour"});
}

TEST_F(DiscoveryPages, SharedPrintersAnswerIntoTheListAndThePlaceholderRowAsksForAPrinter)
{
    QUdpSocket responder;
    const quint16 answerPort = answerSharedQueriesWith(responder);
    ASSERT_NE(answerPort, 0);
    // An answer rebuilds the list (the window's handler runs before the spy's).
    QSignalSpy rebuilt(SharedPrinterQuery::instance(), &SharedPrinterQuery::printersChanged);
    const auto answer = [&](const QByteArray &data) {
        const qsizetype before = rebuilt.size();
        responder.writeDatagram(data, QHostAddress::LocalHost, answerPort);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt.size() > before; }, 5000)) << data.constData();
    };

    nextOn(BrevanRow);
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(setting("Connection"), "Brevan Printer");
    EXPECT_EQ(setting("Backend"), "BvnPrnt");
    ASSERT_TRUE(responder.waitForReadyRead(5000));
    EXPECT_EQ(responder.receiveDatagram().data(), QByteArray("bvnprnt:list"));
    // Until an answer comes the list is empty, and Next asks for a printer.
    EXPECT_EQ(printer->printerPop->count(), 0);
    EXPECT_TRUE(printer->nextBtn4->isVisible());
    pressNext4();
    EXPECT_EQ(messages.texts(), QStringList{"You need to choose a printer to print to."});
    EXPECT_EQ(page(), 4);

    // A datagram that is no answer changes nothing; an answer that names no printer says so.
    responder.writeDatagram("hello", QHostAddress::LocalHost, answerPort);
    ASSERT_TRUE(sharedAnswersRead());
    EXPECT_EQ(printer->printerPop->count(), 0);
    answer("bvnprnt:");
    EXPECT_EQ(rows(printer->printerPop), QStringList{"No Printers Found"});
    grab("discovery-printer-page-shared-none");
    // The placeholder row chosen: Next asks for a printer again and stores nothing.
    printer->printerPop->setCurrentIndex(0);
    pressNext4();
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().back(), "You need to choose a printer to print to.");
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(setting("Backend"), "BvnPrnt");

    answer("bvnprnt:Label Printer ZPL (203dpi) @ Front Desk|Shipping");
    EXPECT_EQ(rows(printer->printerPop), QStringList{"Label Printer @ Front Desk - Using Tolvane Brevan"});
    EXPECT_EQ(window->namePage()->EditField3->text(), "Label Printer @ Front Desk");
    grab("discovery-printer-page-shared");
    expectNextTakes("socket://127.0.0.1:6632/Shipping", "Label Printer", "Front Desk");
}

// Anyone may send to the answer port. What comes after the user chose a shared printer
// (nothing, garbage, another printer; before Next and during an administrator command)
// leaves the chosen row, the stored device and the name the user typed as they were.
TEST_F(DiscoveryPages, DatagramsKeepTheSharedPrinterAndTheNameTheUserChose)
{
    QUdpSocket responder, lobby, pantry;
    const quint16 answerPort = answerSharedQueriesWith(responder);
    ASSERT_NE(answerPort, 0);
    ASSERT_TRUE(lobby.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_TRUE(pantry.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    const auto send = [&](QUdpSocket &from, const QByteArray &data) {
        from.writeDatagram(data, QHostAddress::LocalHost, answerPort);
    };
    const auto listed = [&](int count) {
        return QTest::qWaitFor([&] { return printer->printerPop->count() == count; }, 5000);
    };
    QLineEdit *name = window->namePage()->EditField3;
    const QString kitchenRow = QStringLiteral("Kitchen @ Pantry - Using Tolvane Brevan");
    const QString kitchen = QStringLiteral("socket://127.0.0.3:6632/Kitchen");

    nextOn(BrevanRow);
    ASSERT_EQ(page(), 4);
    send(lobby, "bvnprnt:Front Desk@Lobby|Front");
    ASSERT_TRUE(listed(1));
    send(pantry, "bvnprnt:Kitchen@Pantry|Kitchen");
    ASSERT_TRUE(listed(2));
    printer->printerPop->setCurrentIndex(printer->printerPop->findText(kitchenRow));
    ASSERT_EQ(printer->printerPop->currentText(), kitchenRow);
    const QString proposed = name->text();
    EXPECT_EQ(proposed, "Kitchen @ Pantry");

    send(lobby, "");
    send(lobby, "\x01");
    ASSERT_TRUE(sharedAnswersRead());
    EXPECT_EQ(rows(printer->printerPop), QStringList({"Front Desk @ Lobby - Using Tolvane Brevan", kitchenRow}));
    EXPECT_EQ(printer->printerPop->currentText(), kitchenRow);
    send(lobby, "bvnprnt:Evil Printer@Lobby|Evil");
    ASSERT_TRUE(listed(3));
    EXPECT_EQ(printer->printerPop->currentText(), kitchenRow);
    EXPECT_EQ(name->text(), proposed);
    pressNext4();
    ASSERT_EQ(page(), 5);
    EXPECT_EQ(setting("Backend"), kitchen);

    // On the name page the user types a name; the datagrams arrive while an administrator
    // command runs (its event loop reads them): the command goes on once they are read.
    window->showWizardPage(WizardFlow::namePage);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Kitchen"));
    const TestSupport::SlowRunner slow;
    bool readDuring = false;
    slow.whenStarted(window, [&] { readDuring = listed(4); });
    send(lobby, "");
    send(pantry, "garbage");
    send(lobby, "bvnprnt:Other Printer@Hall|Other");
    MainMod::doSecureShell(QStringLiteral("true"));
    EXPECT_TRUE(readDuring) << "the answers were not read while the command ran";
    ASSERT_TRUE(listed(4));
    EXPECT_EQ(name->text(), "Kitchen");
    EXPECT_EQ(printer->printerPop->currentText(), kitchenRow);
    EXPECT_EQ(setting("Backend"), kitchen);

    // Back on the printer page a new query starts from an empty list: its first answer
    // chooses a row, but the name the user typed stays.
    window->showWizardPage(WizardFlow::printerPage);
    ASSERT_EQ(printer->printerPop->count(), 0);
    send(lobby, "bvnprnt:Evil Printer@Lobby|Evil");
    ASSERT_TRUE(listed(1));
    EXPECT_EQ(printer->printerPop->currentIndex(), 0);
    EXPECT_EQ(name->text(), "Kitchen");
}

// The shared-printer flag belongs to the device chosen last: a printer another computer
// shares (a Bonjour name holding "@"), chosen and then left by Back, leaves no trace in the
// PPD of the device chosen after it, and the other way round.
TEST_F(DiscoveryPages, TheSharedFlagFollowsTheDeviceChosenLast)
{
    writeBackend("dnssd", kDnssdListing);
    root.mkpath(QStringLiteral("/Library/Printers/Tolvane/PPDS"));
    // The line end and quote the start-up sets for the PPD writer.
    UtilityMod::eol = QStringLiteral("\r");
    UtilityMod::spe = QStringLiteral("\"");
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const QString sharedRow = QStringLiteral("Desk@Mac - Using Bonjour");
    const QString plainRow = QStringLiteral("Label Printer - Using Bonjour");

    // The Bonjour list: the dnssd backend's plain printer, and a shared one DNS-SD resolved.
    const auto chooseBonjour = [&](const QString &row) {
        nextOn(BonjourRow);
        ASSERT_EQ(page(), 4);
        auto record = std::make_shared<BonjourRecord>();
        record->name = QStringLiteral("Desk@Mac");
        record->txt = {{QStringLiteral("rp"), QStringLiteral("q")}, {QStringLiteral("note"), QString()}};
        const auto service = BonjourService::CreateFromPlatform(record);
        Q_EMIT window->BonjourControl1->ServiceResolved(service.get());
        printer->printerPop->setCurrentIndex(printer->printerPop->findText(row));
        ASSERT_EQ(printer->printerPop->currentText(), row);
        pressNext4();
        ASSERT_EQ(page(), 5);
    };
    const auto chooseNetwork = [&] {
        nextOn(NetworkRow);
        ASSERT_EQ(page(), 4);
        printer->PopupMenu5->setCurrentIndex(2);   // LPR: the typed port is probed
        printer->EditField5->setText("127.0.0.1:" + QString::number(listening.serverPort()));
        pressNext4();
        ASSERT_EQ(page(), 5);
    };
    // The model page's Back leads to the connection page.
    const auto goBack = [&] {
        QTest::mouseClick(window->control<QPushButton>(QStringLiteral("backBtn5")), Qt::LeftButton);
        ASSERT_EQ(page(), 3);
    };
    const QStringList sharedLines = {"*cupsFilter: \"application/pdf 0 -\"", "*cupsFilter: \"image/* 0 -\""};

    const struct {
        const char *what;
        std::function<void()> first, last;
        bool shared;
    } cases[] = {
        {"shared, then plain Bonjour", [&] { chooseBonjour(sharedRow); }, [&] { chooseBonjour(plainRow); }, false},
        {"shared, then the network form", [&] { chooseBonjour(sharedRow); }, chooseNetwork, false},
        {"plain Bonjour, then shared", [&] { chooseBonjour(plainRow); }, [&] { chooseBonjour(sharedRow); }, true},
    };
    for (const auto &c : cases) {
        UtilityMod::SetPrintSetDefaults();
        window->PagePanel3->setCurrentIndex(3);
        c.first();
        goBack();
        c.last();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << c.what;

        printerVars.set(QStringLiteral("Name"), QStringLiteral("Desk Labels"));
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting)) << c.what << messages.texts().join(" | ").toStdString();
        const QString ppd = QString::fromUtf8(TestSupport::readFile(printerVars.text(QStringLiteral("PPDLoc"))));
        ASSERT_FALSE(ppd.isEmpty()) << c.what;
        for (const QString &line : sharedLines)
            EXPECT_EQ(ppd.contains(line), c.shared) << c.what << ": " << line.toStdString();
    }
}

TEST_F(DiscoveryPages, TheProtocolChoiceSetsTheQueueField)
{
    nextOn(NetworkRow);
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(printer->PagePanel4->currentIndex(), 1);
    EXPECT_EQ(setting("Connection"), "Network Connected Printer");
    EXPECT_EQ(rows(printer->PopupMenu5),
              QStringList({"HP Jet Direct - RAW", "IPP-Internet Printing Protocol", "TCP-IP LPR/LPD"}));
    EXPECT_EQ(printer->PopupMenu5->currentIndex(), 0);
    ASSERT_TRUE(heightBecomes(320));

    const struct {
        int item;
        const char *connection, *queue;
        bool shown;
    } cases[] = {
        {2, "TCP-IP LPR/LPD", "printer_0", true},
        {1, "TCP-IP IPP", "631", true},
        {0, "TCP-IP RAW (Jet Direct)", "9100", false},
    };
    for (const auto &c : cases) {
        printer->PopupMenu5->setCurrentIndex(c.item);
        EXPECT_EQ(setting("Connection"), QString(c.connection));
        EXPECT_EQ(printer->EditField6->text(), QString(c.queue));
        EXPECT_EQ(!printer->EditField6->isHidden(), c.shown) << c.item;
        EXPECT_EQ(!printer->StaticText20->isHidden(), c.shown) << c.item;
        EXPECT_EQ(!printer->CheckBox1->isHidden(), c.shown) << c.item;
    }
}

TEST_F(DiscoveryPages, TheNetworkFormChecksTheAddressBeforeItGoesOn)
{
    nextOn(NetworkRow);
    printer->PopupMenu5->setCurrentIndex(2);   // LPR: the typed port is probed

    pressNext4();
    EXPECT_EQ(messages.texts(), QStringList{"You must enter the printer address"});

    quint16 closed = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        closed = server.serverPort();
    }
    printer->EditField5->setText("127.0.0.1:" + QString::number(closed));
    printer->CheckBox1->setChecked(false);
    printer->EditField6->setText(QStringLiteral("  "));
    pressNext4();
    EXPECT_EQ(messages.texts().back(), "You must enter a printer queue name");
    EXPECT_FALSE(printerVars.flag(QStringLiteral("DefaultQueue")));

    printer->EditField6->setText(QStringLiteral("labels"));
    pressNext4();
    ASSERT_EQ(messages.shown().size(), 3u);
    const Notifier::Shown &failed = messages.shown().back();
    EXPECT_EQ(failed.text, "Printer is not responding");
    EXPECT_EQ(failed.explanation, QString::fromUtf8("\u2717 This address does not support this protocol."));
    EXPECT_EQ(failed.buttons, QStringList{"OK"});
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(printer->valIPCanv->backdrop(), Pictures::exclaim());
    EXPECT_TRUE(printer->nextBtn4->isEnabled());
    EXPECT_EQ(setting("Address"), "");
    grab("discovery-network-form-failed");

    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const QString typed = "127.0.0.1:" + QString::number(listening.serverPort());
    printer->EditField5->setText(typed);
    // Return in the address field checks it, and the icon shows the outcome.
    QTest::keyClick(printer->EditField5, Qt::Key_Return);
    EXPECT_EQ(printer->valIPCanv->backdrop(), Pictures::tick());
    EXPECT_EQ(printer->valIPCanv->toolTip(), QString::fromUtf8(" \u2714 Response Received"));
    EXPECT_EQ(page(), 4);
    grab("discovery-network-form-responded");

    pressNext4();
    EXPECT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(setting("Connection"), "TCP-IP LPR/LPD");
    EXPECT_EQ(setting("Address"), typed);
    EXPECT_EQ(setting("QueueName"), "labels");
    EXPECT_FALSE(printerVars.flag(QStringLiteral("DefaultQueue")));
    EXPECT_EQ(setting("Backend"), "tusb");
}

// A click given while the USB listing runs, where the printer page's Next will stand, is
// dropped: the printer page shows the devices found and no device is chosen for the user.
TEST_F(DiscoveryPages, AClickDuringTheUsbListingDoesNotReachTheListsNext)
{
    // The listing waits until the click is handed in.
    const TestSupport::Handshake listing;
    const QString tusb = root("/usr/lib/cups/backend/tusb");
    TestSupport::writeFile(tusb + ".listing", kTusbListing);
    TestSupport::writeFile(tusb, "#!/bin/sh\n" + listing.stop() + "cat " + Shell::quote(tusb + ".listing").toUtf8() + "\n",
                           0755);
    writeBackend("usb", "");
    bool given = false;
    listing.whenStarted(window, [&] {
        if (!printer->collected->isVisible())
            return;
        TestSupport::queueClick(printer->nextBtn4, printer->nextBtn4->rect().center());
        given = true;
    });
    nextOn(UsbRow);
    ASSERT_TRUE(given) << "no click while the listing ran";
    // Whatever the window system still holds is handed in now.
    QCoreApplication::processEvents();
    EXPECT_EQ(page(), WizardFlow::printerPage);
    EXPECT_TRUE(printer->nextBtn4->isVisible());
    EXPECT_EQ(rows(printer->printerPop),
              QStringList({"Acme LX - Using Tolvane Backend", "Acme LY  - Using Tolvane Backend"}));
    EXPECT_EQ(setting("Backend"), "tusb");
    EXPECT_EQ(setting("Address"), "");
}

// The window manager's close of the main window asked while the USB listing runs acts once
// the listing and the message it ends with are done: then the utility ends.
TEST_F(DiscoveryPages, ClosedDuringTheUsbListingEndsTheUtilityAfterItsMessage)
{
    // The listing waits until the close is handed in, and finds nothing.
    const TestSupport::Handshake listing;
    const QString tusb = root("/usr/lib/cups/backend/tusb");
    TestSupport::writeFile(tusb, "#!/bin/sh\n" + listing.stop(), 0755);
    writeBackend("usb", "");
    const TestSupport::CloseWatch watch([this] { return window; }, [this] { return messages.shown().empty(); });
    const TestSupport::ClosedWhile run = TestSupport::closeWhileRunning(window, listing, [this] { nextOn(UsbRow); });

    EXPECT_TRUE(run.asked) << "no close while the listing ran";
    EXPECT_EQ(run.exitCode, 0) << "the utility did not end";
    EXPECT_EQ(watch.closedDuring, std::optional<bool>(true)) << "the close came after the message";
    EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false)) << "the window went before the message";
    EXPECT_EQ(messages.texts(), QStringList(Discovery::NoPrintersMessage(Discovery::DiscoveryKind::Usb)));
}

// The check waits with the window going on. Leaving the form (Back, another tab, the window
// closed) ends the wait there: Next comes back, the keyboard stays where leaving put it, and
// nothing is stored, shown or ticked. The listener takes no connection until a while after
// leaving, so a check that waits on is seen (and its late verdict must change nothing
// either). Minimising the window is no leaving: the check goes on and its verdict counts.
// The check is started both ways the user starts it: Next, and Return in the address field.
TEST_F(DiscoveryPages, AVerdictAfterTheUserLeftTheNetworkFormChangesNothing)
{
    const struct {
        const char *what;
        std::function<void(Window1 *)> leave;
        bool leaves;
        bool endsTheUtility;
    } cases[] = {
        {"Back", [](Window1 *w) { QTest::mouseClick(w->printerPage()->backBtn4, Qt::LeftButton); }, true, false},
        {"the Maintenance tab",
         [](Window1 *w) {
             QTest::mouseClick(w->MainTabs->viewport(), Qt::LeftButton, {},
                               QPoint(Window1::kMaintenanceTab * 240 + 120, 20));
         },
         true, false},
        {"the window closed", [](Window1 *w) { w->close(); }, true, true},
        // As the window system reports a minimise: the widgets get spontaneous hides.
        {"the window minimised", [](Window1 *w) { w->windowHandle()->showMinimized(); }, false, false},
    };
    const struct {
        const char *what;
        std::function<void(PrinterPage *)> check;
        bool goesOn;   // an answered check stores the address and shows the model page
    } starts[] = {
        {"Next", [](PrinterPage *p) { QTest::mouseClick(p->nextBtn4, Qt::LeftButton); }, true},
        {"Return in the address field", [](PrinterPage *p) { QTest::keyClick(p->EditField5, Qt::Key_Return); },
         false},
    };
    for (const auto &start : starts) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(start.what) + ", then " + c.what);
            window->showNormal();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            window->MainTabs->setSelectedCell(Window1::kInstallTab);
            window->PagePanel3->setCurrentIndex(3);
            nextOn(NetworkRow);
            ASSERT_EQ(page(), 4);
            printer->PopupMenu5->setCurrentIndex(2);   // LPR: the typed port is probed
            printer->addressCheckTimeoutMs = 20000;
            printer->valIPCanv->setBackdrop(nullptr);
            printerVars.set(QStringLiteral("Address"), QStringLiteral("earlier"));
            printerVars.set(QStringLiteral("QueueName"), QStringLiteral("earlier"));

            FullListener listener;
            ASSERT_TRUE(listener.ok());
            const QString typed = "127.0.0.1:" + listener.port();
            printer->EditField5->setText(typed);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            printer->EditField5->setFocus();
            const QStringList keys = {"Address", "QueueName", "Connection"};
            QStringList atLeaving;
            int pageAtLeaving = -1, tabAtLeaving = -1;
            bool shownAtLeaving = false;
            QPointer<QWidget> focusAtLeaving;
            ReleaseIfStillWaiting late(listener);
            const WhileDisabled during(printer->nextBtn4, [&] {
                c.leave(window);
                focusAtLeaving = QApplication::focusWidget();
                if (c.leaves)
                    late.start();
                else
                    listener.release();
                for (const QString &key : keys)
                    atLeaving << printerVars.text(key);
                pageAtLeaving = page();
                tabAtLeaving = window->TabPanel1->currentIndex();
                shownAtLeaving = window->isVisible();
            });
            start.check(printer);
            late.stop();
            // Run with no application loop, the close's end of the utility is left pending.
            EXPECT_EQ(TestSupport::takePendingExit(), c.endsTheUtility);

            ASSERT_TRUE(during.done());
            EXPECT_FALSE(late.fired()) << "the check waited on after the user left";
            EXPECT_TRUE(printer->nextBtn4->isEnabled());
            for (const QWidget *w : QApplication::topLevelWidgets())
                EXPECT_FALSE(qobject_cast<const waitWin *>(w) && w->isVisible()) << "the wait window is still up";
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
            EXPECT_EQ(atLeaving.value(0), "earlier");
            QStringList now;
            for (const QString &key : keys)
                now << printerVars.text(key);
            if (c.leaves) {
                EXPECT_EQ(now, atLeaving);
                EXPECT_EQ(page(), pageAtLeaving);
                EXPECT_EQ(window->TabPanel1->currentIndex(), tabAtLeaving);
                EXPECT_EQ(window->isVisible(), shownAtLeaving);
                EXPECT_EQ(printer->valIPCanv->backdrop(), nullptr);
                if (shownAtLeaving) {
                    // The window active again, the keyboard is where leaving put it.
                    window->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                    const QWidget *focus = QApplication::focusWidget();
                    const auto named = [](const QWidget *w) { return w ? w->objectName().toStdString() : "nothing"; };
                    EXPECT_EQ(focus, focusAtLeaving.get())
                        << named(focus) << " has the keyboard, not " << named(focusAtLeaving);
                }
            } else {
                EXPECT_EQ(printer->valIPCanv->backdrop(), Pictures::tick());
                EXPECT_EQ(now, start.goesOn ? QStringList({typed, "printer_0", "TCP-IP LPR/LPD"}) : atLeaving);
                EXPECT_EQ(page(), start.goesOn ? 5 : 4);
            }
        }
    }
    window->showNormal();
}

// During the address check, clicks given through the window system on Back or another tab
// leave the form at once: the check ends there and nothing is stored or ticked. Other input
// is dropped, not taken then nor after: the check runs to its verdict and Next goes on with
// the address that answered.
TEST_F(DiscoveryPages, DuringTheAddressCheckBackAndTheTabsLeaveAndOtherClicksAreDropped)
{
    const struct {
        const char *what;
        std::function<void(Window1 *)> give;
        bool leaves;
    } cases[] = {
        {"Back",
         [](Window1 *w) {
             QPushButton *back = w->printerPage()->backBtn4;
             TestSupport::queueClick(back, back->rect().center());
         },
         true},
        {"the Maintenance tab",
         [](Window1 *w) {
             TestSupport::queueClick(w->MainTabs->viewport(), QPoint(Window1::kMaintenanceTab * 240 + 120, 20));
         },
         true},
        {"the queue's check box",
         [](Window1 *w) {
             QCheckBox *box = w->printerPage()->CheckBox1;
             TestSupport::queueClick(box, QPoint(5, box->height() / 2));
         },
         false},
        // Outside the form, but its menus would run their items inside the check.
        {"the menu bar's File",
         [](Window1 *) {
             MenuBar1 *bar = MenuBar1::instance();
             TestSupport::queueClick(bar, bar->actionGeometry(bar->FileMenu->menuAction()).center());
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window->MainTabs->setSelectedCell(Window1::kInstallTab);
        window->PagePanel3->setCurrentIndex(3);
        nextOn(NetworkRow);
        ASSERT_EQ(page(), 4);
        printer->PopupMenu5->setCurrentIndex(2);   // LPR: the typed port is probed
        printer->addressCheckTimeoutMs = 20000;
        printer->valIPCanv->setBackdrop(nullptr);
        printer->CheckBox1->setChecked(false);
        ASSERT_TRUE(printer->CheckBox1->isVisible());
        printerVars.set(QStringLiteral("Address"), QStringLiteral("earlier"));
        FullListener listener;
        ASSERT_TRUE(listener.ok());
        const QString typed = "127.0.0.1:" + listener.port();
        printer->EditField5->setText(typed);
        ReleaseIfStillWaiting late(listener);
        const WhileDisabled during(printer->nextBtn4, [&] {
            c.give(window);
            if (c.leaves)
                late.start();
            else
                // Taken by the check's next turn, and only then answered.
                QTimer::singleShot(0, [&] { listener.release(); });
        });
        pressNext4();
        late.stop();
        ASSERT_TRUE(during.done());
        // Whatever the window system still holds is handed in now.
        QCoreApplication::processEvents();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        EXPECT_FALSE(printer->CheckBox1->isChecked());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        if (c.leaves) {
            EXPECT_FALSE(late.fired()) << "the check waited on after the user left";
            EXPECT_FALSE(printer->isVisible());
            EXPECT_EQ(setting("Address"), "earlier");
            EXPECT_EQ(printer->valIPCanv->backdrop(), nullptr);
        } else {
            EXPECT_EQ(page(), 5);
            EXPECT_EQ(setting("Address"), typed);
            EXPECT_EQ(printer->valIPCanv->toolTip(), QString::fromUtf8(" \u2714 Response Received"));
        }
    }
}

// The window manager's close of the address check's wait window (Alt+F4 with it in front)
// is one of the main window: the check runs to its verdict and its message, then the
// utility ends.
TEST_F(DiscoveryPages, ClosingTheAddressChecksWaitWindowEndsTheUtilityAfterTheCheck)
{
    const auto waitWindow = []() -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<waitWin *>(top) && top->isVisible())
                return top;
        }
        return nullptr;
    };
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the printer answers" : "the printer is not responding");
        window->show();
        window->MainTabs->setSelectedCell(Window1::kInstallTab);
        window->PagePanel3->setCurrentIndex(3);
        nextOn(NetworkRow);
        ASSERT_EQ(page(), 4);
        printer->PopupMenu5->setCurrentIndex(2);   // LPR: the typed port is probed
        printer->addressCheckTimeoutMs = answers ? 20000 : 2000;
        const qsizetype told = messages.texts().size();
        FullListener listener;
        ASSERT_TRUE(listener.ok());
        printer->EditField5->setText("127.0.0.1:" + listener.port());
        const TestSupport::CloseWatch watch(waitWindow, [this] { return !printer->nextBtn4->isEnabled(); });
        const WhileDisabled during(printer->nextBtn4, [&] {
            if (QWidget *wait = waitWindow())
                TestSupport::queueWindowClose(wait);
            if (answers)
                // Taken by the check's next turn, and only then answered.
                QTimer::singleShot(0, [&] { listener.release(); });
        });
        pressNext4();
        ASSERT_TRUE(during.done());
        // What the check kept is carried out once its handler is done.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(watch.closedDuring, std::optional<bool>(true)) << "no close during the check";
        EXPECT_EQ(messages.texts().mid(told), answers ? QStringList() : QStringList(Discovery::kNotResponding));
        EXPECT_FALSE(window->isVisible()) << "the close was lost";
        EXPECT_TRUE(TestSupport::takePendingExit()) << "the utility did not end";
    }
}

// 65535 is the last port: the address with it is checked, one past it is refused before.
TEST_F(DiscoveryPages, TheNetworkFormTakesPortsUpTo65535)
{
    nextOn(NetworkRow);
    printer->PopupMenu5->setCurrentIndex(2);   // LPR: the typed port is probed
    printer->addressCheckTimeoutMs = 500;
    const struct {
        const char *address;
        bool checked;
    } cases[] = {{"127.0.0.1:65536", false}, {"127.0.0.1:65535", true}, {"127.0.0.1:99999", false}};
    for (const auto &c : cases) {
        printer->valIPCanv->setToolTip("unchecked");
        printer->EditField5->setText(c.address);
        const qsizetype before = messages.texts().size();
        pressNext4();
        ASSERT_EQ(messages.texts().size(), before + 1) << c.address;
        EXPECT_EQ(messages.texts().back() == QLatin1String(AddressRule::kInvalidAddress), !c.checked) << c.address;
        EXPECT_EQ(printer->valIPCanv->toolTip() != "unchecked", c.checked) << c.address;
        EXPECT_EQ(page(), 4) << c.address;   // nothing answers on 65535
        EXPECT_EQ(setting("Address"), "") << c.address;
    }
}

TEST_F(DiscoveryPages, TheNetworkFormRefusesTheReadersKeywordsBeforeTheCheck)
{
    nextOn(NetworkRow);
    printer->PopupMenu5->setCurrentIndex(2);
    printer->CheckBox1->setChecked(false);
    const struct {
        const char *address, *queue;
    } cases[] = {{"127.0.0.1 DefaultPageSize: w1h1", "labels"}, {"127.0.0.1", "labels*QuasiSet9"}};
    for (const auto &c : cases) {
        printer->EditField5->setText(c.address);
        printer->EditField6->setText(c.queue);
        const qsizetype before = messages.texts().size();
        pressNext4();
        ASSERT_EQ(messages.texts().size(), before + 1) << c.address;
        EXPECT_TRUE(messages.texts().back().startsWith("You may not use *QuasiSet or DefaultPageSize in the printer "));
        EXPECT_EQ(page(), 4);
        EXPECT_EQ(setting("Address"), "");
        EXPECT_NE(setting("QueueName"), c.queue);
    }
}

TEST_F(DiscoveryPages, RawIgnoresATypedPortAndKeepsItInTheAddress)
{
    nextOn(NetworkRow);
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    // RAW probes 9100, where nothing of this test listens.
    printer->addressCheckTimeoutMs = 500;
    printer->EditField5->setText("127.0.0.1:" + QString::number(listening.serverPort()));
    EXPECT_NE(printer->checkprinterip(), QString::fromUtf8(" \u2714 Response Received"));
    EXPECT_EQ(printer->valIPCanv->backdrop(), Pictures::exclaim());
}

TEST_F(DiscoveryPages, PageHeightsAndTheCourierPagesFirstRow)
{
    const struct {
        int page, height;
    } cases[] = {{16, 383}, {14, 313}, {11, 383}, {7, 320}};
    for (const auto &c : cases) {
        window->PagePanel3->setCurrentIndex(c.page);
        EXPECT_TRUE(heightBecomes(c.height)) << c.page;
    }

    window->courierPage()->courierPop->setCurrentIndex(3);
    window->PagePanel3->setCurrentIndex(10);
    EXPECT_EQ(window->courierPage()->courierPop->currentIndex(), 0);
    EXPECT_TRUE(heightBecomes(320));
}

TEST_F(DiscoveryPages, TheAppleUsbPageListsUsbDevicesOrGoesBack)
{
    writeBackend("tusb", "");
    writeBackend("usb", "");
    window->PagePanel3->setCurrentIndex(17);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(messages.texts().size(), 1);

    writeBackend("tusb", kTusbListing);
    window->PagePanel3->setCurrentIndex(17);
    EXPECT_EQ(page(), 17);
    EXPECT_EQ(rows(window->appleUsbPage()->printerPop1),
              QStringList({"Acme LX - Using Tolvane Backend", "Acme LY  - Using Tolvane Backend"}));
    window->appleUsbPage()->printerPop1->setCurrentIndex(1);
    EXPECT_EQ(window->namePage()->EditField3->text(), "Acme LY ");
}

TEST_F(DiscoveryPages, AResolvedServiceIsListedAsABonjourRow)
{
    auto record = std::make_shared<BonjourRecord>();
    record->name = QStringLiteral("Label Printer 1");
    record->txt = {{QStringLiteral("rp"), QStringLiteral("printers/q 1")}, {QStringLiteral("note"), QStringLiteral("Hall")}};
    const auto service = BonjourService::CreateFromPlatform(record);
    Q_EMIT window->BonjourControl1->ServiceResolved(service.get());

    EXPECT_EQ(rows(printer->printerPop), QStringList{"Label Printer 1 - Using Bonjour"});
    const auto entry = Discovery::RowTag(printer->printerPop, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->BonjourBackend, "dnssd://Label%20Printer%201._riousbprint._tcp.local./printers/q%201");
}

TEST_F(DiscoveryPages, ABonjourDeviceNamedWithAnAtIsShared)
{
    printerVars.set(QStringLiteral("Connection"), QStringLiteral("Bonjour"));
    printerVars.set(QStringLiteral("isShared"), false);
    UtilityMod::NewAvailablePrinters();
    auto record = std::make_shared<BonjourRecord>();
    record->name = QStringLiteral("Desk@Mac");
    record->txt = {{QStringLiteral("rp"), QStringLiteral("q")}, {QStringLiteral("note"), QString()}};
    const auto service = BonjourService::CreateFromPlatform(record);
    // Shown on the network face, so no discovery run replaces the resolved device.
    printer->PagePanel4->setCurrentIndex(1);
    window->PagePanel3->setCurrentIndex(4);
    printer->PagePanel4->setCurrentIndex(0);
    Q_EMIT window->BonjourControl1->ServiceResolved(service.get());
    ASSERT_EQ(rows(printer->printerPop), QStringList{"Desk@Mac - Using Bonjour"});

    expectNextTakes("dnssd://Desk%40Mac._riousbprint._tcp.local./q", "Desk@Mac", "");
    EXPECT_TRUE(printerVars.flag(QStringLiteral("isShared")));
}

} // namespace
