// The import window on its own: a fake main window, fake backends, loopback listeners.
#include "ImportFixture.h"

#include "FakeMainWindowPort.h"
#include "HeldAnimations.h"
#include "LateAnswer.h"
#include "Handshake.h"
#include "PressCount.h"
#include "WindowSystem.h"
#include "widgets/Pictures.h"
#include "discovery/DeviceRows.h"
#include "discovery/WizardDiscovery.h"
#include "settings/EntryRules.h"
#include "widgets/PageClicks.h"
#include "widgets/WindowLayout.h"
#include "port/WizardFlow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QWindow>

#include <functional>
#include <optional>

namespace {

// One USB device in the backend listing format: device class, URI, make-and-model, info, device ID
// and location. With the info field empty, the device row and the name proposal are built from the
// quoted make-and-model "Zebra (LP)".
const QByteArray kZebraUsb =
    "direct tusb://Zebra/LP2844?serial=Z1 \"Zebra (LP)\" \"\" \"MFG:Zebra;MDL:LP2844;\" \"\"\n";
// One dnssd device line whose URI percent-encodes its spaces and "@". Here the info field "Lab
// Printer @ mac" is what the device row shows, ahead of the " - Using Bonjour" suffix.
const QByteArray kLabBonjour =
    "network dnssd://Lab%20Printer%20%40%20mac._pdl-datastream._tcp.local/ \"Zebra ZPL\" \"Lab Printer @ mac\" "
    "\"MFG:Zebra;\" \"\"\n";

// Fixture for the import window tests. It adds a helper that reaches the network form, and a fake
// main window whose counters (installs, pagesShown, tabsSelected, modelsChosen, runFlags) show
// what the window handed over.
class ImportWindow : public ImportFixture
{
protected:
    // The network row makes the first Next slide in the device page with its address form instead
    // of a device list. The protocol is then chosen on that form, which writes Connection from the
    // protocol item's text.
    void toNetworkForm(const char *protocol)
    {
        window->connectionPop->setCurrentText(Discovery::kNetworkRow);
        slideWith(window->nextBtn);
        window->PopupMenu1->setCurrentText(QString::fromLatin1(protocol));
    }

    // installs stays 0 in every test but the hand-over, so each test can show that nothing reached
    // the main window's install.
    FakeMainWindowPort port;
};

// Fresh window straight after an import with default values, before any Next.
TEST_F(ImportWindow, OpensOnTheConnectionPageWithTheOthersOutOfView)
{
    importDefault();
    // The other three pages wait at x 600, the window's width, one below another at y 51, 261 and
    // 471, so each starts just beyond the right edge.
    EXPECT_EQ(pageInView(), window->Rectangle1);
    EXPECT_EQ(window->Rectangle4->pos(), QPoint(600, 51));
    EXPECT_EQ(window->Rectangle7->pos(), QPoint(600, 261));
    EXPECT_EQ(window->Rectangle6->pos(), QPoint(600, 471));
    // No slide has run yet, so no button is disabled on any page.
    for (QPushButton *b : window->findChildren<QPushButton *>())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Three connection rows, with the USB row chosen by default.
    EXPECT_EQ(window->connectionPop->count(), 3);
    EXPECT_EQ(window->connectionPop->currentText(), "USB Connected Printer");
    EXPECT_EQ(window->PagePanel1->currentIndex(), 0);
    EXPECT_TRUE(window->CheckBox1->isChecked());
    // These are the default queue name and printer name a new window starts with, before any
    // device row proposes a name.
    EXPECT_EQ(window->TextField1->text(), "Printer_0");
    EXPECT_EQ(window->TextField3->text(), "My Printer");
    EXPECT_EQ(window->size(), QSize(600, 250));
    // The imported settings are there for the pages to add to.
    EXPECT_EQ(var("defHeat"), "12");
    // The import also filled UtilityMod::sizes, here with two entries.
    EXPECT_EQ(UtilityMod::sizes.size(), 2);
}

TEST_F(ImportWindow, ASlideMovesBothPagesAndReArmsTheButtonsAtItsEnd)
{
    importDefault();
    window->connectionPop->setCurrentText(Discovery::kNetworkRow);
    // AnimationFinished carries a bool: false when the slide ran to its end, true when
    // StopAnimation cut it short.
    QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
    // The slide runs on the event loop, so click returns with the slide under way and the buttons
    // already disabled.
    window->nextBtn->click();
    // During the slide neither page's buttons can start another.
    for (QPushButton *b : {window->nextBtn, window->cancelBtn, window->nextBtn1, window->cancelBtn1})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    // Both pages move by the window's width: the device page from x 600 to 0, and the connection
    // page from 0 to -600.
    EXPECT_EQ(window->Rectangle4->pos(), QPoint(0, 51));
    EXPECT_EQ(window->Rectangle1->pos(), QPoint(-600, 51));
    // Tag reads 0 after the forward slide and 1 after Back, so it tells which of the two slides
    // ran last.
    EXPECT_EQ(window->Animator->Tag.toInt(), 0);
    for (QPushButton *b : {window->nextBtn, window->cancelBtn, window->nextBtn1, window->cancelBtn1})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Back brings the connection page in from the left.
    window->cancelBtn1->click();
    // Back's click has only started the slide, so the connection page is still at -600.
    EXPECT_EQ(window->Rectangle1->pos(), QPoint(-600, 51));
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(window->Rectangle1->pos(), QPoint(0, 51));
    EXPECT_EQ(window->Rectangle4->pos(), QPoint(600, 51));
    EXPECT_EQ(window->Animator->Tag.toInt(), 1);
    EXPECT_TRUE(window->cancelBtn1->isEnabled() && window->nextBtn1->isEnabled());
    // The device page's panel still shows index 1, the network form chosen before Next.
    EXPECT_EQ(window->PagePanel1->currentIndex(), 1) << "Back changes no page content";
}

// The buttons are re-armed only when a slide reaches its end, not when it is stopped.
TEST_F(ImportWindow, AStoppedSlideLeavesTheButtonsDisabled)
{
    importDefault();
    window->connectionPop->setCurrentText(Discovery::kNetworkRow);
    QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
    window->nextBtn->click();
    window->Animator->StopAnimation();
    // No wait is needed here: StopAnimation emits AnimationFinished before it returns, with true
    // as its argument.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    for (QPushButton *b : {window->nextBtn, window->cancelBtn, window->nextBtn1, window->cancelBtn1})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(ImportWindow, AUsbDeviceProposesItsNameAndTakesItsTusbUri)
{
    fakeUsb(kZebraUsb);
    importDefault();
    // The USB row is the default, so Next lists USB devices.
    slideWith(window->nextBtn);
    ASSERT_EQ(window->printerPop->count(), 1);
    // The row is the make-and-model plus a backend suffix. The proposed name drops the parentheses
    // and the suffix.
    EXPECT_EQ(window->printerPop->currentText(), "Zebra LP - Using Tolvane Backend");
    EXPECT_EQ(window->TextField3->text(), "Zebra LP");
    // Connection is written as soon as the device page is reached. Backend and Address are written
    // only by that page's Next.
    EXPECT_EQ(var("Connection"), "USB");

    slideWith(window->nextBtn1);
    EXPECT_EQ(pageInView(), window->Rectangle7);
    // Backend takes the listing line's URI field unchanged.
    EXPECT_EQ(var("Backend"), "tusb://Zebra/LP2844?serial=Z1");
    EXPECT_EQ(var("Address"), "Zebra LP");
    EXPECT_FALSE(UtilityMod::printerVars.flag("isShared")) << "the exported shared flag does not follow to USB";
}

// Cancel must not close the window mid-way through Next's work. The window still goes away, but
// only once the page has turned.
TEST_F(ImportWindow, ACancelWhileTheDeviceListIsPaintedWaitsForThePageToTurn)
{
    fakeUsb(kZebraUsb);
    importDefault();
    const QPointer<printerSelWindow> open = window;
    // Queued, so it is the Cancel a user clicks while Next fills and paints the list.
    QMetaObject::invokeMethod(window->cancelBtn, &QPushButton::click, Qt::QueuedConnection);
    window->nextBtn->click();
    // The window is gone once its QPointer reads null, so the queued Cancel did close it in the
    // end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    // Clears the fixture's pointer to the deleted window.
    window = nullptr;
    // No install reached the main window before the close.
    EXPECT_EQ(port.installs, 0);
}

// Next runs one listing however often it is pressed while the listing runs: the second
// press of a double click comes through the window system and is dropped; a press through
// accessibility (a screen reader's) takes no input road and finds Next disabled.
TEST_F(ImportWindow, ADoubleClickOnNextRunsOneListing)
{
    // Two ways a second press can arrive while one listing runs. They differ in whether the second
    // press goes through the window system.
    const struct {
        const char *what;
        bool doubleClick;
    } cases[] = {{"a double click", true}, {"a press through accessibility during the listing", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fakeUsb(kZebraUsb);
        // Each listing is logged as it starts and waits until the second press is handed in.
        const TestSupport::Handshake listing;
        // The backend folder inside the test's root, where the fake tusb script is written.
        const QString folder = root("/usr/lib/cups/backend/");
        const QString log = folder + "tusb.log";
        // Removing the log first makes its line count the number of listings in this case alone.
        QFile::remove(log);
        // The script appends "listed" to the log, stops at the handshake, then prints the listing
        // file fakeUsb wrote. Mode 0755 makes it executable.
        TestSupport::writeFile(folder + "tusb",
                               "#!/bin/sh\necho listed >> " + Shell::quote(log).toUtf8() + "\n" + listing.stop() + "cat "
                                   + Shell::quote(folder + "tusb.listing").toUtf8() + "\n",
                               0755);
        importDefault();
        QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
        // Both clicks go to the same point so the window system can pair them as one double click.
        const QPoint middle = window->nextBtn->rect().center();
        bool pressedAgain = false;
        // In the accessibility case the second press is made from inside the listing's wait, when
        // Next must already be disabled.
        listing.whenStarted(window, [&] {
            if (c.doubleClick)
                return;
            QAccessibleInterface *next = QAccessible::queryAccessibleInterface(window->nextBtn);
            if (next && next->actionInterface())
                next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            pressedAgain = true;
        });
        // queueClick feeds the press through the window system's input path, unlike
        // QPushButton::click, which calls the button directly.
        TestSupport::queueClick(window->nextBtn, middle);
        if (c.doubleClick)
            TestSupport::queueClick(window->nextBtn, middle);
        ASSERT_TRUE(finished.wait(10000));
        // pressedAgain shows the accessibility press was made while the listing waited.
        EXPECT_EQ(pressedAgain, !c.doubleClick);
        // Whatever the window system still holds is handed in now.
        QCoreApplication::processEvents();
        // A single "listed" line means exactly one listing ran for both presses.
        EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(log)), "listed\n");
        EXPECT_EQ(pageInView(), window->Rectangle4);
        EXPECT_EQ(window->printerPop->count(), 1);
        // Deleting the window lets the next case's importDefault build a fresh one. processEvents
        // then flushes work the deletion left queued.
        delete printerSelWindow::existing();
        QCoreApplication::processEvents();
    }
}

using TestSupport::PressCount;

// The device list is filled and painted after the listing, before the page turns: a click
// the window system hands in then was aimed at the page before and is dropped, not taken
// by whatever stands there once the list is in view, nor by the connection page's Cancel
// or menu, which are still enabled.
TEST_F(ImportWindow, AClickHandedInWhileTheDeviceListIsPaintedIsDropped)
{
    // The three controls of the connection page that stay enabled while the list is filled.
    for (const char *name : {"nextBtn", "cancelBtn", "connectionPop"}) {
        SCOPED_TRACE(name);
        fakeUsb(kZebraUsb);
        importDefault();
        QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        // Counts the presses that actually reach the control.
        const PressCount presses(control);
        bool queued = false;
        // rowsInserted fires while Next fills the device list. The click is queued once, at the
        // first row, so the window system hands it in while the list is painted.
        QObject::connect(window->printerPop->model(), &QAbstractItemModel::rowsInserted, window, [&] {
            if (queued)
                return;
            queued = true;
            TestSupport::queueClick(control, control->rect().center());
        });
        const QPointer<printerSelWindow> open = window;
        QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
        window->nextBtn->click();
        // Next's click ran the filling before returning, so a false flag means no row was ever
        // inserted.
        ASSERT_TRUE(queued) << "the list was not filled";
        // Whatever the window system still holds is handed in now.
        QCoreApplication::processEvents();
        EXPECT_EQ(presses.presses, 0);
        // A Cancel that took the click would close the window. The failure is recorded and the
        // deferred delete flushed so the loop can go on to the next control.
        if (!open || !open->isVisible()) {
            ADD_FAILURE() << "the window closed";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        // The slide may already have ended during processEvents, hence the count is checked before
        // waiting.
        ASSERT_TRUE(finished.count() > 0 || finished.wait(3000));
        EXPECT_EQ(pageInView(), window->Rectangle4);
        delete printerSelWindow::existing();
        QCoreApplication::processEvents();
    }
}

// The name page's Next stands where the device page's was: the second press of a double
// click on the device page's Next, made as the name page has just slid in, is dropped and
// the name is seen before anything is installed.
TEST_F(ImportWindow, ADoubleClickOnTheDevicePagesNextStopsOnTheNamePage)
{
    fakeUsb(kZebraUsb);
    importDefault();
    slideWith(window->nextBtn);
    ASSERT_EQ(pageInView(), window->Rectangle4);
    // The point is kept in window coordinates, so both clicks hit the same screen spot whichever
    // page stands there.
    const QPoint at = window->nextBtn1->mapTo(window, window->nextBtn1->rect().center());
    QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
    // The presses carry explicit timestamps, so the window system takes the second, 380 later, as
    // the second half of a double click.
    const ulong first = 5000000;
    TestSupport::queueClick(window, at, first);
    ASSERT_TRUE(finished.wait(3000));
    ASSERT_EQ(pageInView(), window->Rectangle7);
    ASSERT_TRUE(window->nextBtn2->isEnabled());
    // The name page's Next lies under the same point, so the second press would land on it unless
    // dropped.
    ASSERT_TRUE(window->nextBtn2->geometry().contains(window->Rectangle7->mapFrom(window, at)));
    TestSupport::queueClick(window, at, first + 380);
    QCoreApplication::processEvents();
    // A running animator would mean the name page's Next started the slide to the install page.
    EXPECT_FALSE(window->Animator->isRunning()) << "the name page's Next took the second press";
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(pageInView(), window->Rectangle7);
    EXPECT_EQ(port.installs, 0);

    // A click of its own, later, is the name page's Next.
    TestSupport::queueClick(window, at, first + 2000);
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(pageInView(), window->Rectangle6);
}

// Keys act on the page on screen only. Given right after a Next, while the pages slide,
// they are dropped; given once the slide has ended, they reach the page that came in,
// whose first control has the focus. The pages out of view, the install page among them,
// take no focus and no key, so nothing is installed. (On the install page itself Return
// is its Install Printer, so the name page's Next is tried during its slide only.)
TEST_F(ImportWindow, KeysAfterANextReachOnlyThePageOnScreen)
{
    // The same keys are tried during a slide that is held open and after a slide has ended.
    enum Moment { DuringTheSlide, AfterTheSlide };
    const struct Keys {
        const char *what;
        QList<int> keys;
    } keySets[] = {{"Space", {Qt::Key_Space}}, {"Return", {Qt::Key_Return}}, {"Tab, Space", {Qt::Key_Tab, Qt::Key_Space}}};
    const struct {
        const char *what;
        int pagesBefore;   // the Nexts pressed to reach the page
        Moment moment;
    } cases[] = {
        {"connection page's Next, during the slide", 0, DuringTheSlide},
        {"connection page's Next, after the slide", 0, AfterTheSlide},
        {"device page's Next, during the slide", 1, DuringTheSlide},
        {"device page's Next, after the slide", 1, AfterTheSlide},
        {"name page's Next, during the slide", 2, DuringTheSlide},
    };
    for (const auto &c : cases) {
        for (const Keys &k : keySets) {
            SCOPED_TRACE(std::string(c.what) + ": " + k.what);
            fakeUsb(kZebraUsb);
            importDefault();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            // Both arrays are indexed by pagesBefore: nexts[i] is the Next on the page in view and
            // pages[i] the page it brings in.
            QPushButton *const nexts[] = {window->nextBtn, window->nextBtn1, window->nextBtn2};
            QWidget *const pages[] = {window->Rectangle4, window->Rectangle7, window->Rectangle6};
            for (int i = 0; i < c.pagesBefore; ++i)
                slideWith(nexts[i]);
            QPushButton *next = nexts[c.pagesBefore];
            QWidget *incoming = pages[c.pagesBefore];
            const QPointer<printerSelWindow> open = window;
            QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
            // Held, the slide is still under way when the keys are handed in.
            std::optional<TestSupport::HeldAnimations> held;
            if (c.moment == DuringTheSlide)
                held.emplace();
            TestSupport::queueClick(next, next->rect().center());
            // The animator starts only once the queued click has been handed in.
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->Animator->isRunning(); }));
            if (c.moment == AfterTheSlide) {
                ASSERT_TRUE(finished.count() > 0 || finished.wait(3000));
                ASSERT_EQ(pageInView(), incoming);
            }
            // The name field's text is kept to show that no key typed into it.
            const QString name = window->TextField3->text();
            for (const int key : k.keys) {
                QWidget *focus = QApplication::focusWidget();
                // Any widget holding the focus must be one PageClicks::onScreen accepts.
                EXPECT_TRUE(!focus || PageClicks::onScreen(focus))
                    << focus->objectName().toStdString() << " has the focus outside the window";
                TestSupport::queueKey(window, key);
                // Processing starts only once the queued key has been delivered.
                ASSERT_TRUE(QTest::qWaitFor([] { return TestSupport::inputHandedIn(); }));
                QCoreApplication::processEvents();
                ASSERT_FALSE(open.isNull()) << "the window went away";
            }
            if (c.moment == DuringTheSlide) {
                EXPECT_TRUE(finished.isEmpty());
                held->release();
                ASSERT_TRUE(finished.wait(3000));
                // A single finish is the slide the Next started. A second would mean a key started
                // another slide.
                EXPECT_EQ(finished.count(), 1) << "a key started another slide";
                EXPECT_EQ(pageInView(), incoming);
                EXPECT_EQ(window->TextField3->text(), name);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a key opened a menu";
            }
            // Whatever the keys did, they did it on the page in view (a menu they opened
            // is its control's).
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Animator->isRunning(); }));
            QWidget *focus = QApplication::focusWidget();
            // Walks up from the focus to the widget whose parent is the page in view. Focus
            // elsewhere ends the walk at a top widget, and the check below fails.
            while (focus && focus->parentWidget() && !(pageInView() && focus->parentWidget() == pageInView()))
                focus = focus->parentWidget();
            if (focus && pageInView())
                EXPECT_EQ(focus->parentWidget(), pageInView()) << focus->objectName().toStdString();
            EXPECT_EQ(port.installs, 0);
            delete printerSelWindow::existing();
            QCoreApplication::processEvents();
        }
    }
}

// A press through accessibility (a screen reader's) reaches the button wherever its page
// waits: Install Printer installs only with the install page standing in the window.
TEST_F(ImportWindow, InstallPrinterActsOnlyWithItsPageInView)
{
    fakeUsb(kZebraUsb);
    importDefault();
    slideWith(window->nextBtn);
    slideWith(window->nextBtn1);
    // The install page is still out of view on the right, with the name page standing in the
    // window.
    ASSERT_EQ(pageInView(), window->Rectangle7);
    QAccessibleInterface *install = QAccessible::queryAccessibleInterface(window->addPrinterBtn);
    ASSERT_TRUE(install && install->actionInterface());
    QSignalSpy clicked(window->addPrinterBtn, &QPushButton::clicked);
    // doAction reaches the button directly, with no input road, so only the button's own check of
    // its page can refuse it.
    install->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // clicked may be emitted after doAction returns, hence the wait.
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait(3000));
    EXPECT_EQ(port.installs, 0);
    EXPECT_EQ(pageInView(), window->Rectangle7);
    // The refused press neither slid the pages nor closed the window.
    EXPECT_TRUE(window->isVisible());
}

// A single press made while the pages slide is dropped: it was aimed at a page that is
// leaving, and would land on whatever the slide brings under the pointer.
TEST_F(ImportWindow, APressDuringASlideIsDropped)
{
    fakeUsb(kZebraUsb);
    importDefault();
    slideWith(window->nextBtn);
    const PressCount list(window->printerPop);
    const PressCount name(window->TextField3);
    // Counts only the presses handed in while the predicate holds, that is while the slide runs.
    const TestSupport::PressesHandedIn handedIn(window, [this] { return window->Animator->isRunning(); });
    QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
    // Held before the click, so the slide cannot end before the press arrives.
    TestSupport::HeldAnimations held;
    window->nextBtn1->click();
    ASSERT_TRUE(window->Animator->isRunning());
    // The click is aimed at the device menu, which is leaving the window.
    TestSupport::queueClick(window->printerPop, window->printerPop->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([] { return TestSupport::inputHandedIn(); }));
    ASSERT_EQ(handedIn.during, 1) << "the press came after the slide";
    held.release();
    ASSERT_TRUE(finished.wait(3000));
    // Neither the menu leaving nor the name field arriving took the press.
    EXPECT_EQ(list.presses + name.presses, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the device menu opened";
    EXPECT_EQ(pageInView(), window->Rectangle7);
}

// The window manager's close (Alt+F4) is the window's Cancel: at once when idle, and once
// the device listing that runs has ended.
TEST_F(ImportWindow, TheWindowManagersCloseCancelsAfterARunningListing)
{
    const struct {
        const char *what;
        bool duringListing;
    } cases[] = {{"idle", false}, {"during the listing", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fakeUsb(kZebraUsb);
        // The listing waits until the close is handed in, and notes its end.
        const TestSupport::Handshake listing;
        const QString folder = root("/usr/lib/cups/backend/");
        // The script touches this file after printing the listing, so its presence marks the
        // listing's end.
        const QString ended = folder + "tusb.ended";
        QFile::remove(ended);
        TestSupport::writeFile(folder + "tusb",
                               "#!/bin/sh\n" + listing.stop() + "cat " + Shell::quote(folder + "tusb.listing").toUtf8()
                                   + "\ntouch " + Shell::quote(ended).toUtf8() + "\n",
                               0755);
        importDefault();
        QPointer<printerSelWindow> open = window;
        // CloseWatch records, for the close and for the hide, whether the second function held
        // then, i.e. whether a listing was running.
        const TestSupport::CloseWatch watch([&] { return open.data(); },
                                            [&] { return listing.started() && !QFile::exists(ended); });
        QSignalSpy finished(window, &QDialog::finished);
        if (c.duringListing) {
            // The close is queued only once the script has reached its handshake, so it arrives
            // while the listing waits.
            listing.whenStarted(window, [&] {
                if (open)
                    TestSupport::queueWindowClose(open);
            });
            TestSupport::queueClick(window->nextBtn, window->nextBtn->rect().center());
        } else {
            TestSupport::queueWindowClose(window);
        }
        // 20 s allows for the listing to end before the window may go.
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 20000));
        window = nullptr;
        ASSERT_EQ(finished.count(), 1);
        // The close finishes the dialog once, with Rejected, as Cancel does.
        EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        EXPECT_EQ(port.installs, 0);
        EXPECT_EQ(watch.closedDuring, std::optional<bool>(c.duringListing));
        EXPECT_EQ(watch.hiddenDuring, std::optional<bool>(false)) << "the window went before the listing ended";
        // Only the case that started a listing can leave the end marker behind.
        EXPECT_EQ(QFile::exists(ended), c.duringListing);
    }
}

TEST_F(ImportWindow, TheNameProposalFiltersTheRowText)
{
    importDefault();
    struct Case {
        const char *row;
        const char *connection;
        const char *name;
        const char *queue;   // null: QueueName not written
    };
    // The name is the part before the first " - ", with every character outside letters, digits,
    // spaces, "@" and "-" dropped: "Zebra (LP)" becomes "Zebra LP" and "Café/Desk.2" becomes
    // "CafDesk2". A Bonjour row also writes QueueName: the part before "@" with spaces removed, or
    // the whole row without spaces when there is no "@".
    const Case cases[] = {
        {"Zebra (LP) - Using Tolvane Backend", "USB", "Zebra LP", nullptr},
        {"A - B - Using Tolvane Backend", "USB", "A", nullptr},
        {"Caf\u00e9/Desk.2 - Using CUPS USB Backend", "USB", "CafDesk2", nullptr},
        {"Lab Printer @ mac - Using Bonjour", "Bonjour", "Lab Printer @ mac", "LabPrinter"},
        {"Front Desk - Using Bonjour", "Bonjour", "Front Desk", "FrontDesk-UsingBonjour"},
    };
    for (const Case &c : cases) {
        UtilityMod::printerVars.set("Connection", c.connection);
        // The sentinel shows whether the proposal wrote QueueName at all.
        UtilityMod::printerVars.set("QueueName", "untouched");
        window->printerPop->clear();
        // Adding the first item to an empty combo box makes it current, and that is what runs the
        // proposal.
        window->printerPop->addItem(QString::fromUtf8(c.row));
        EXPECT_EQ(window->TextField3->text(), c.name) << c.row;
        EXPECT_EQ(var("QueueName"), c.queue ? c.queue : "untouched") << c.row;
    }
    // A UPS printer is proposed with its whole row.
    UtilityMod::printerVars.set("UPS", true);
    window->printerPop->clear();
    window->printerPop->addItem("Zebra - Using Tolvane Backend");
    // With UPS set, the proposal skips the filter and keeps the whole row.
    EXPECT_EQ(window->TextField3->text(), "Zebra - Using Tolvane Backend");
}

TEST_F(ImportWindow, ABonjourRowStoresItsOwnUriAndIsShared)
{
    // Two dnssd devices; kLabBonjour comes second, so it is row 1.
    fakeDnssd("network dnssd://Other._pdl-datastream._tcp.local/ \"x\" \"Other\" \"\" \"\"\n" + kLabBonjour);
    // The export's isShared False and QueueName "old" are both overridden by the Bonjour choice.
    importFile(exportText({{"isShared", "False"}, {"QueueName", "old"}}, {"Shipping 4 x 6!-!4!-!6"}));
    window->connectionPop->setCurrentText(Discovery::kBonjourRow);
    slideWith(window->nextBtn);
    // On failure, the messages shown explain why the list was short.
    ASSERT_EQ(window->printerPop->count(), 2) << messages->texts().join(" | ").toStdString();
    window->printerPop->setCurrentIndex(1);
    EXPECT_EQ(window->TextField3->text(), "Lab Printer @ mac");
    EXPECT_EQ(var("QueueName"), "LabPrinter");

    slideWith(window->nextBtn1);
    EXPECT_EQ(var("Connection"), "Bonjour");
    EXPECT_EQ(var("Backend"), "dnssd://Lab%20Printer%20%40%20mac._pdl-datastream._tcp.local/");
    EXPECT_EQ(var("Address"), "Lab Printer @ mac");
    // A Bonjour queue is shared even though the imported file said False.
    EXPECT_TRUE(UtilityMod::printerVars.flag("isShared"));
}

// Only a dnssd device becomes a Bonjour queue's device: a listed row on another scheme
// is no choice.
TEST_F(ImportWindow, ABonjourRowOnAnotherSchemeIsNoChoice)
{
    // The first line has a socket URI. Its info text still mentions dnssd, so it is listed as a
    // row.
    fakeDnssd("network socket://10.0.0.9:9100 \"x\" \"Planted dnssd: row\" \"\" \"\"\n" + kLabBonjour);
    importDefault();
    window->connectionPop->setCurrentText(Discovery::kBonjourRow);
    slideWith(window->nextBtn);
    ASSERT_EQ(window->printerPop->count(), 2) << messages->texts().join(" | ").toStdString();
    window->printerPop->setCurrentIndex(0);
    ASSERT_EQ(window->printerPop->currentText(), "Planted dnssd: row - Using Bonjour");
    // A fresh recorder, so only the refusal's message is compared.
    messages.emplace();
    window->nextBtn1->click();
    // The refusal shows the choose-printer message, and the page does not slide.
    EXPECT_EQ(messages->texts(), QStringList({Discovery::kChoosePrinter}));
    EXPECT_FALSE(window->Animator->isRunning());
    EXPECT_EQ(pageInView(), window->Rectangle4);
    // The socket URI is never written as the Backend.
    EXPECT_NE(var("Backend"), "socket://10.0.0.9:9100");
}

TEST_F(ImportWindow, NoDeviceFoundKeepsTheConnectionPage)
{
    // Both backends list nothing.
    fakeUsb("");
    fakeDnssd("");
    importDefault();
    // The default USB row is tried first, then the Bonjour row. Each shows its own message, and
    // the page stays put.
    window->nextBtn->click();
    window->connectionPop->setCurrentText(Discovery::kBonjourRow);
    window->nextBtn->click();
    EXPECT_EQ(messages->texts(),
              QStringList({Discovery::NoPrintersMessage(Discovery::DiscoveryKind::Usb),
                           Discovery::NoPrintersMessage(Discovery::DiscoveryKind::Bonjour)}));
    EXPECT_FALSE(window->Animator->isRunning());
    EXPECT_EQ(pageInView(), window->Rectangle1);
    // With no slide, the connection page's buttons were never disabled.
    EXPECT_TRUE(window->nextBtn->isEnabled() && window->cancelBtn->isEnabled());
}

TEST_F(ImportWindow, TheNameRuleStopsOnTheNamePage)
{
    fakeUsb(kZebraUsb);
    importDefault();
    slideWith(window->nextBtn);
    slideWith(window->nextBtn1);

    // The dot is refused: the field is corrected to "ab" in place, and the page stays.
    window->TextField3->setText("a.b");
    window->nextBtn2->click();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown().at(0).text, "Invalid characters");
    EXPECT_EQ(messages->shown().at(0).explanation,
              "You may only use characters A-Z, 0-9, @, - and spaces in the printer name");
    EXPECT_EQ(window->TextField3->text(), "ab");
    EXPECT_FALSE(window->Animator->isRunning());
    EXPECT_EQ(pageInView(), window->Rectangle7);

    // A name of spaces only counts as no name.
    window->TextField3->setText("   ");
    window->nextBtn2->click();
    EXPECT_EQ(messages->texts().last(), "You must enter a name for the printer");

    // Leading and trailing spaces pass the rule and are stored untrimmed.
    window->TextField3->setText(" Lab @ 2-B ");
    slideWith(window->nextBtn2);
    EXPECT_EQ(var("Name"), " Lab @ 2-B ") << "stored as typed";
    EXPECT_EQ(pageInView(), window->Rectangle6);
}

TEST_F(ImportWindow, TheAddressProbeShowsItsOutcome)
{
    importDefault();
    toNetworkForm(Discovery::kLprItem);
    QTcpServer listener;
    // A local listener that accepts the probe's connection.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString open = "127.0.0.1:" + QString::number(listener.serverPort());

    window->TextField2->setText(open);
    // checkprinterip returns the outcome's help tag and sets the tick picture.
    EXPECT_EQ(window->checkprinterip(), QString::fromUtf8(Discovery::kResponseReceived));
    EXPECT_EQ(window->valIPCanv->backdrop(), Pictures::tick());
    // Saves a picture of the window under this name.
    shot("1b-network-form");
    EXPECT_TRUE(window->nextBtn1->isEnabled() && window->cancelBtn1->isEnabled());

    // The port was just bound and is now closed, so the probe's connection is refused.
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closing.serverPort();
    closing.close();
    window->TextField2->setText("127.0.0.1:" + QString::number(closedPort));
    EXPECT_EQ(window->checkprinterip(), QString::fromUtf8(Discovery::kNotThisProtocol));
    EXPECT_EQ(window->valIPCanv->backdrop(), Pictures::exclaim());

    // No time left: the listener's answer comes too late.
    window->addressCheckTimeoutMs = 0;
    window->TextField2->setText(open);
    EXPECT_EQ(window->checkprinterip(), QString::fromUtf8(Discovery::kNotConnected));
    window->addressCheckTimeoutMs = 3000;

    // RAW probes 9100 whatever port is typed.
    window->PopupMenu1->setCurrentText(Discovery::kRawItem);
    // The expected tag comes from probing 9100 directly with the same timeout. Differing from
    // ResponseReceived then shows the typed listener port was not used.
    const QString raw = Discovery::CheckOutcome(Discovery::checkconnection("127.0.0.1", "9100", 3000)).helpTag;
    EXPECT_EQ(window->checkprinterip(), raw);
    EXPECT_NE(raw, QString::fromUtf8(Discovery::kResponseReceived)) << "something listens on 9100 here";

    // Return in the address field checks without leaving the page or writing anything.
    window->PopupMenu1->setCurrentText(Discovery::kLprItem);
    UtilityMod::printerVars.set("Address", "before");
    // Return only runs the check: the tooltip shows the outcome, and Address is untouched.
    QTest::keyClick(window->TextField2, Qt::Key_Return);
    EXPECT_EQ(window->valIPCanv->toolTip(), QString::fromUtf8(Discovery::kResponseReceived));
    EXPECT_EQ(var("Address"), "before");
    EXPECT_EQ(pageInView(), window->Rectangle4);
}

TEST_F(ImportWindow, TheNetworkFormStoresWhatPassedTheCheck)
{
    importDefault();
    toNetworkForm(Discovery::kLprItem);
    // Connection takes the protocol item's text when the network form is reached.
    EXPECT_EQ(var("Connection"), "TCP-IP LPR/LPD");
    EXPECT_EQ(window->TextField1->text(), "printer_0");
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString address = "127.0.0.1:" + QString::number(listener.serverPort());
    window->TextField2->setText(address);

    // With the default-queue box off, a queue name of one space counts as none. The refusal also
    // leaves DefaultQueue unset.
    window->TextField1->setText(" ");
    window->CheckBox1->setChecked(false);
    window->nextBtn1->click();
    EXPECT_EQ(messages->texts(), QStringList({"You must enter a printer queue name"}));
    EXPECT_FALSE(UtilityMod::printerVars.flag("DefaultQueue"));
    EXPECT_EQ(pageInView(), window->Rectangle4);

    // With the box on, an empty queue passes: DefaultQueue is set and QueueName is stored empty.
    window->TextField1->setText("");
    window->CheckBox1->setChecked(true);
    slideWith(window->nextBtn1);
    EXPECT_TRUE(UtilityMod::printerVars.flag("DefaultQueue"));
    EXPECT_EQ(var("QueueName"), "");
    EXPECT_EQ(var("Address"), address) << "the typed port is kept";
    EXPECT_FALSE(UtilityMod::printerVars.flag("isShared"));
    EXPECT_EQ(pageInView(), window->Rectangle7);
    // No device row exists on the network form, so the name keeps its default.
    EXPECT_EQ(window->TextField3->text(), "My Printer");
}

// The window closed while the address check waits: the wait ends there, and nothing is
// stored or written into the window that is gone. The listener takes no connection until a
// while after the close, so a check that waits on is seen (and its late verdict must change
// nothing either). Minimising the window is no leaving: the check goes on and its verdict
// counts. The check is started both ways the user starts it: Next, and Return in the address
// field.
TEST_F(ImportWindow, AVerdictAfterTheWindowClosedStoresNothing)
{
    const struct {
        const char *what;
        std::function<void(printerSelWindow *)> leave;
        bool leaves;
    } cases[] = {
        {"the window closed", [](printerSelWindow *w) { w->cancelBtn_Action(); }, true},
        // As the window system reports a minimise: the widgets get spontaneous hides.
        {"the window minimised", [](printerSelWindow *w) { w->windowHandle()->showMinimized(); }, false},
    };
    const struct {
        const char *what;
        std::function<void(printerSelWindow *)> check;
        bool goesOn;   // an answered check stores the address and slides to the next page
    } starts[] = {
        {"Next", [](printerSelWindow *w) { w->nextBtn1->click(); }, true},
        // The check runs in the press; a window closed meanwhile is gone before a release.
        {"Return in the address field", [](printerSelWindow *w) { QTest::keyPress(w->TextField2, Qt::Key_Return); },
         false},
    };
    for (const auto &start : starts) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(start.what) + ", then " + c.what);
            // A fresh message recorder for each combination.
            messages.emplace();
            importDefault();
            toNetworkForm(Discovery::kLprItem);
            // The listener accepts no connection until released. This keeps the check waiting for
            // as long as the test needs.
            FullListener listener;
            ASSERT_TRUE(listener.ok());
            // A long timeout, so only the close or a release ends the wait.
            window->addressCheckTimeoutMs = 20000;
            const QString typed = "127.0.0.1:" + listener.port();
            window->TextField2->setText(typed);
            // The four keys are snapshotted so the after-values can be compared with them.
            const QStringList keys = {"Address", "QueueName", "Connection", "isShared"};
            QStringList before;
            for (const QString &key : keys)
                before << UtilityMod::printerVars.text(key);

            const QPointer<printerSelWindow> open = window;
            // Once started, it releases the listener after a delay unless stopped first. fired()
            // tells whether that release happened.
            ReleaseIfStillWaiting late(listener);
            // The lambda runs when nextBtn1 is disabled, which the check does while it waits.
            const WhileDisabled during(window->nextBtn1, [&] {
                c.leave(window);
                // After a close the listener stays silent, and only the late release could answer.
                // After a minimise it answers at once, so the check can finish.
                if (c.leaves)
                    late.start();
                else
                    listener.release();
            });
            start.check(window);
            // Stopping the timer as soon as the check returns means fired() is true only if the
            // check outlasted the close.
            late.stop();
            ASSERT_TRUE(during.done());
            EXPECT_FALSE(late.fired()) << "the check waited on after the window closed";

            QStringList after;
            for (const QString &key : keys)
                after << UtilityMod::printerVars.text(key);
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
            EXPECT_EQ(port.installs, 0);
            if (c.leaves) {
                EXPECT_EQ(after, before);
                ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
            } else {
                ASSERT_TRUE(open);
                EXPECT_EQ(window->valIPCanv->backdrop(), Pictures::tick());
                // Next stores the address and slides; Return in the field only checks.
                if (start.goesOn) {
                    EXPECT_EQ(after.value(0), typed);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return pageInView() == window->Rectangle7; }));
                } else {
                    EXPECT_EQ(after, before);
                    EXPECT_EQ(pageInView(), window->Rectangle4);
                }
                // After a minimise the window is still alive, so it is deleted here.
                delete window;
            }
            window = nullptr;
        }
    }
}

TEST_F(ImportWindow, HostileAddressesAndQueuesNeverReachTheProbeOrTheRecord)
{
    importDefault();
    toNetworkForm(Discovery::kRawItem);
    // RAW hides the queue field, but its text is still checked below.
    EXPECT_FALSE(window->TextField1->isVisible());
    struct Case {
        const char *address;
        const char *queue;
        const char *message;
    };
    const Case cases[] = {
        // ";" is refused first by the rule every stored value follows.
        {"10.0.0.5:9100;cmd", "9100", "You may not use ;, \" or control characters in the printer address"},
        {"10.0.0.5:9100:7", "9100", AddressRule::kInvalidAddress},
        {"10.0.0.5:65536", "9100", AddressRule::kInvalidAddress},
        {"$(reboot)", "9100", AddressRule::kInvalidAddress},
        {"127.0.0.1", "a b", QueueRule::kInvalidQueue},
        {"127.0.0.1", "q';reboot;'", "You may not use ;, \" or control characters in the printer queue name"},
        {"127.0.0.1", "q'reboot", QueueRule::kInvalidQueue},
    };
    for (const Case &c : cases) {
        messages.emplace();
        UtilityMod::printerVars.set("Address", "before");
        UtilityMod::printerVars.set("QueueName", "before");
        // The tooltip sentinel shows the probe never ran.
        window->valIPCanv->setToolTip("unchecked");
        window->TextField2->setText(c.address);
        window->TextField1->setText(c.queue);
        window->nextBtn1->click();
        // Each case is refused with exactly one message, and nothing is stored.
        EXPECT_EQ(messages->texts(), QStringList({c.message})) << c.address << " / " << c.queue;
        EXPECT_EQ(window->valIPCanv->toolTip(), "unchecked") << c.address;
        EXPECT_EQ(var("Address"), "before") << c.address;
        EXPECT_EQ(var("QueueName"), "before") << c.address;
        EXPECT_FALSE(window->Animator->isRunning()) << c.address;
    }
}

TEST(NetworkAddress, TheAddressRule)
{
    struct Case {
        const char *typed;
        bool ok;
    };
    // A host name or IPv4 address, or a bracketed IPv6 address, takes an optional port of 1 to
    // 65535. Spaces, a leading dash, empty labels, signs and trailing text are refused.
    const Case cases[] = {
        {"10.0.0.5", true},          {"10.0.0.5:9100", true},      {"printer.local", true},
        {"my-printer_2:515", true},  {"[::1]:631", true},          {"[fe80::1]", true},
        {"", false},                 {"10.0.0.5:", false},         {"10.0.0.5:0", false},
        {"10.0.0.5:70000", false},   {"10.0.0.5:9100;id", false},  {"host name", false},
        {"host/x", false},           {"[::1]x", false},            {"[printer]:9100", false},
        {"-host", false},            {" 10.0.0.5", false},         {"10.0.0.5 ", false},            {"a..b", false},              {"10.0.0.5:+80", false},
        {"10.0.0.5:65535", true},    {"10.0.0.5:65536", false},    {"[::1]:65535", true},           {"[::1]:65536", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddressRule::problem(c.typed).isEmpty(), c.ok) << c.typed;
}

TEST_F(ImportWindow, TheHandOverInstallsTheImportedRecordThroughTheMainWindow)
{
    fakeUsb(kZebraUsb);
    importDefault();
    // A picture of each page, named in the order the pages come.
    shot("0-connection");
    slideWith(window->nextBtn);
    shot("1-device-list");
    slideWith(window->nextBtn1);
    shot("2-name");
    slideWith(window->nextBtn2);
    shot("3-install");
    QPointer<printerSelWindow> open = window;

    window->addPrinterBtn->click();
    // The main window is asked once each for the installing page, the install tab, the model and
    // an install, with dontReload set.
    EXPECT_EQ(port.pagesShown, QList<int>({WizardFlow::installingPage}));
    EXPECT_TRUE(port.runFlags.dontReload);
    EXPECT_EQ(port.tabsSelected, QList<int>({MainWindowPort::kInstallTab}));
    EXPECT_EQ(port.modelsChosen, QStringList({"OS-2140"}));
    EXPECT_EQ(port.installs, 1);
    // The name proposed from the device and the imported defHeat both reach the installed record.
    EXPECT_EQ(var("Name"), "Zebra LP");
    EXPECT_EQ(var("defHeat"), "12");
    // The window deletes itself after the hand-over, so existing() finds none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    EXPECT_EQ(printerSelWindow::existing(), nullptr);
    window = nullptr;
}

TEST_F(ImportWindow, CancelClosesAndKeepsWhatNextWrote)
{
    importDefault();
    window->connectionPop->setCurrentText(Discovery::kNetworkRow);
    slideWith(window->nextBtn);
    // Back returns to the connection page, and that page's Cancel closes the window.
    slideWith(window->cancelBtn1);
    QPointer<printerSelWindow> open = window;
    window->cancelBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    window = nullptr;
    // The Connection written when the network form was reached stays after the Cancel; no protocol
    // was chosen, so it is the form's first protocol.
    EXPECT_EQ(var("Connection"), "TCP-IP RAW (Jet Direct)");
    // instance() builds a new window whose name field holds the default again.
    EXPECT_EQ(printerSelWindow::instance()->TextField3->text(), "My Printer") << "a new window starts afresh";
}

TEST_F(ImportWindow, EscapeAndReturnAnswerOnlyForThePageInView)
{
    importDefault();
    window->connectionPop->setCurrentText(Discovery::kNetworkRow);
    slideWith(window->nextBtn);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->TextField2->setText("127.0.0.1");
    window->TextField2->setFocus();
    // Return on the device page neither installs nor slides.
    QTest::keyClick(window->TextField2, Qt::Key_Return);
    EXPECT_EQ(port.installs, 0);
    EXPECT_FALSE(window->Animator->isRunning());
    // The check's wait window has closed and handed the keyboard back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The wait for focus shows the field regained the keyboard and can take the next key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->TextField2; }));
    // Escape is the page's Back.
    QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
    // On the device page, Escape in the address field acts as Back.
    QTest::keyClick(window->TextField2, Qt::Key_Escape);
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(pageInView(), window->Rectangle1);
}

TEST_F(ImportWindow, AFileWithAHostileValueIsRefusedBeforeTheWindowOpens)
{
    struct Case {
        const char *key;
        const char *value;
    };
    // Each value breaks its key's rule: text in a number, extra characters, a bad boolean, an
    // out-of-range number, or a refused character in a name.
    const Case cases[] = {
        {"defHeat", "7 -o x"}, {"slowdown", "1&x=2"}, {"printOff", "1,x"},   {"UPS", "maybe"},
        {"UPS", "true&x"},     {"extrac", "xfalse"},  {"maxHeat", "999999999"}, {"minGap", "-999999999"},
        {"Name", "a/b"},       {"Language", "Z Z"},   {"Location", "a\tb"}, {"darkThreshold", "1e9"},
    };
    for (const Case &c : cases) {
        // Defaults are reset for each case, so the one value given is the only one that can be
        // refused.
        UtilityMod::SetPrintSetDefaults();
        QueueSettingsReader::getprinteroptions(QString(), exportText({{c.key, c.value}}, {}), true);
        // Reading stores the value as given. Refusing it is a separate step.
        ASSERT_EQ(var(c.key), c.value) << c.key;
        // invalidKey names the refused key.
        EXPECT_EQ(ImportedSettings::invalidKey(UtilityMod::printerVars), c.key) << c.value;
    }
    UtilityMod::SetPrintSetDefaults();
    // An export with only a size row passes with no key named.
    QueueSettingsReader::getprinteroptions(QString(), exportText({}, {"A!-!1!-!1"}), true);
    EXPECT_EQ(ImportedSettings::invalidKey(UtilityMod::printerVars), "") << "an ordinary export passes";

    UtilityMod::printerVars.set("defSpeed", "fast");
    messages.emplace();
    // showImport refuses the record, shows the message naming the key, and builds no window.
    EXPECT_FALSE(printerSelWindow::showImport(&port.parent));
    EXPECT_EQ(messages->texts(),
              QStringList({"This settings file cannot be imported: the value of \"defSpeed\" is not valid."}));
    EXPECT_EQ(printerSelWindow::existing(), nullptr);
}

} // namespace
