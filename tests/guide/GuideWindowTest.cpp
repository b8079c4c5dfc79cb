/*
 * Drives the guide window through the wizard's popup choices and checks the mode and width it
 * picks, how its steps slide, how clicks and keys that come during a slide are handled, and how
 * its help viewer loads pages from a loopback server. The Guide fixture writes the two popup texts
 * into a fake main window and points TOLVANE_WEB_BASE at the server while the fixture lives. Its
 * tests choose, take the shared guide from instrWin::instance(), size and show it, then act on it.
 * TearDown deletes any guide still existing, so the next test starts without one.
 */
#include "guide/HTMLViewer.h"
#include "guide/instrWin.h"

#include "Artifacts.h"
#include "FakeMainWindowPort.h"
#include "HeldAnimations.h"
#include "LoopbackHttpServer.h"
#include "PressCount.h"
#include "ScopedEnv.h"
#include "WindowSystem.h"
#include "widgets/Pictures.h"
#include "widgets/Label.h"
#include "widgets/LumoCocoaAnimation.h"
#include "widgets/PageClicks.h"
#include "widgets/Rectangle.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using TestSupport::LoopbackHttpServer;

namespace {

// The wizard's two popups as the guide reads them, with the maker's server on loopback.
struct Guide : ::testing::Test {
    // Holds the popup texts the guide reads; choose() fills them before the guide is made or
    // shown.
    FakeMainWindowPort main;
    LoopbackHttpServer server;
    // Declared after server on purpose: members are built in order, so server.base() already
    // answers when this variable is set, and the variable is restored before the server goes away.
    TestSupport::ScopedEnv base{"TOLVANE_WEB_BASE", server.base().toUtf8()};

    // Keys popupTexts by the popup names the guide looks up: courierPop holds the site,
    // courierPop1 the application.
    void choose(const QString &site, const QString &app)
    {
        main.popupTexts["courierPop"] = site;
        main.popupTexts["courierPop1"] = app;
    }
    void TearDown() override
    {
        // A guide left alive would be handed out again by instance() in the next test. Tests that
        // already closed or deleted theirs find existing() null here.
        if (instrWin *guide = instrWin::existing())
            delete guide;
    }
    // Presses a button and waits for the slide it starts to end.
    static void slide(instrWin *guide, QPushButton *button)
    {
        // The spy is made before the click so a slide that ends quickly still counts.
        QSignalSpy finished(guide->Animator1, &LumoCocoaAnimation::AnimationFinished);
        QTest::mouseClick(button, Qt::LeftButton);
        // A fatal failure here returns from slide() only, so the calling test runs on after it.
        ASSERT_TRUE(finished.wait(3000));
    }
};

// Checks the pure rules with no window. Worked rows: "UPS Website" with a browser gives help mode
// at 1024; " dpd website " with spaces and lower case still gives help mode and 1024; "Other
// Website Or Application" gives 742; an empty site with a browser gives no help mode, while "Some
// Other Site" with a browser does.
TEST(instrWinRules, ModeAndWidthFollowTheWizardsChoices)
{
    const struct {
        const char *site;
        const char *app;
        bool help;
        int width;
    } cases[] = {
        {"UPS Website", "Web Browser (ie Firefox, Chrome etc)", true, 1024},
        {" dpd website ", "Other Application i.e. a word processor", true, 1024},
        {"eBay Shipping", "PDF Viewer", false, 1024},
        {"Fedex Website", "Amazon Workspaces", false, 1024},
        {"Other Website Or Application", "Web Browser (ie Firefox, Chrome etc)", false, 742},
        {"", "Web Browser (ie Firefox, Chrome etc)", false, 742},
        {"Some Other Site", "Web Browser (ie Firefox, Chrome etc)", true, 742},
    };
    for (const auto &c : cases) {
        // Each failure names its site and application, because the same expectation runs for every
        // row.
        EXPECT_EQ(instrWin::helpModeFor(c.site, c.app), c.help) << c.site << " / " << c.app;
        EXPECT_EQ(instrWin::widthFor(c.site), c.width) << c.site;
    }
    // "PDF Viewer" chooses the two-picture set, starting with the preview picture.
    EXPECT_EQ(instrWin::carouselPictures("PDF Viewer"), QStringList({"custStepPre.jpg", "custStep4.jpg"}));
    // A single leading space already misses the two-picture rule and gives four pictures.
    EXPECT_EQ(instrWin::carouselPictures(" PDF Viewer").size(), 4) << "the untrimmed text decides";
}

// In carousel mode with two pictures, Next moves to step 2 and turns into Done, and Done closes
// and deletes the guide.
TEST_F(Guide, PreviewGivesTwoPagesAndASecondNextCloses)
{
    choose("Other Website Or Application", "PDF Viewer");
    // A QPointer because the guide deletes itself on Done; it becomes null then, where a raw
    // pointer would dangle.
    QPointer<instrWin> guide = instrWin::instance();
    EXPECT_EQ(instrWin::instance(), guide) << "one shared guide";
    // Sets the width before Show, as the wizard does.
    guide->setWidth(instrWin::widthFor("Other Website Or Application"));
    guide->Show();
    ASSERT_FALSE(guide->helpMode());
    EXPECT_EQ(guide->images, (QList<const QPixmap *>{Pictures::custStepPre(), Pictures::custStep4()}));
    EXPECT_EQ(guide->view0->backdrop(), Pictures::custStepPre());
    // The help viewer is parked at or past the right edge, out of sight, while the carousel is on
    // screen.
    EXPECT_GE(guide->HTMLView->x(), guide->width()) << "the viewer waits outside";
    EXPECT_FALSE(guide->prevBtn->isEnabled());
    EXPECT_EQ(guide->nextBtn->text(), "Next");
    TestSupport::saveGrab(guide, "instrWin-carousel");

    // After one slide both pageOn and canvOn are 1: the second canvas, view1, now holds step 2 at
    // x 0.
    slide(guide, guide->nextBtn);
    EXPECT_EQ(guide->pageOn, 1);
    EXPECT_EQ(guide->canvOn, 1);
    EXPECT_EQ(guide->view1->x(), 0);
    EXPECT_EQ(guide->view1->backdrop(), Pictures::custStep4());
    EXPECT_EQ(guide->stepLbl2->text(), "2");
    // On the last page Next reads Done; the button is not replaced.
    EXPECT_EQ(guide->nextBtn->text(), "Done");
    EXPECT_TRUE(guide->prevBtn->isEnabled());
    TestSupport::saveGrab(guide, "instrWin-carousel-done");

    QTest::mouseClick(guide->nextBtn, Qt::LeftButton);
    // Deletion comes later through the event loop, so the test waits for the pointer to clear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return guide.isNull(); }));
    EXPECT_EQ(instrWin::existing(), nullptr);
    // This call makes a fresh guide, which TearDown then deletes.
    EXPECT_NE(instrWin::instance(), nullptr) << "the next use makes a fresh guide";
}

// After the slide Next reads Done at the same place: the second press of a double click on
// step 1's Next is dropped, and the guide stays on step 2 until a click of its own.
TEST_F(Guide, ADoubleClickOnNextMovesOneStep)
{
    choose("Other Website Or Application", "PDF Viewer");
    // QPointer, so a guide that Done deleted shows up as null instead of dangling.
    QPointer<instrWin> guide = instrWin::instance();
    guide->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
    // Both clicks land at the same point of the same button, which reads Next for the first and
    // Done for the second.
    const QPoint at = guide->nextBtn->rect().center();
    QSignalSpy finished(guide->Animator1, &LumoCocoaAnimation::AnimationFinished);
    // Explicit event times let the pair be read as a double click: the second press comes 380 ms
    // after the first, whatever the machine's speed.
    const ulong first = 7000000;
    TestSupport::queueClick(guide->nextBtn, at, first);
    // The slide has to end before Next reads Done and is enabled again.
    ASSERT_TRUE(finished.wait(3000));
    ASSERT_EQ(guide->nextBtn->text(), "Done");
    ASSERT_TRUE(guide->nextBtn->isEnabled());
    TestSupport::queueClick(guide->nextBtn, at, first + 380);
    // One pass of the loop delivers the queued second click; had it counted as Done, the guide
    // would be gone after it.
    QCoreApplication::processEvents();
    ASSERT_FALSE(guide.isNull()) << "the second press was taken as Done";
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->pageOn, 1);

    // Two seconds after the first click, far enough apart to count as a click of its own, so it
    // closes the guide.
    TestSupport::queueClick(guide->nextBtn, at, first + 2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guide.isNull(); }));
}

// Keys act on the step on screen: given while a step slides in they are dropped, and at no
// time does the viewer waiting outside the window (or anything else there) take the focus.
TEST_F(Guide, KeysAfterNextReachOnlyTheStepOnScreen)
{
    // Six runs: three key sequences, each given during the slide and after it. Every run makes a
    // fresh guide and deletes it at the end, so TearDown finds none.
    const struct {
        const char *what;
        QList<int> keys;
    } keySets[] = {{"Space", {Qt::Key_Space}}, {"Return", {Qt::Key_Return}}, {"Tab, Space", {Qt::Key_Tab, Qt::Key_Space}}};
    for (const bool duringTheSlide : {true, false}) {
        for (const auto &k : keySets) {
            SCOPED_TRACE(std::string(k.what) + (duringTheSlide ? " during the slide" : " after the slide"));
            // UPS with Amazon Workspaces gives the four-picture carousel, so step 2 is not the
            // last and Next does not close the guide.
            choose("UPS Website", "Amazon Workspaces");
            QPointer<instrWin> guide = instrWin::instance();
            guide->Show();
            // Waits for an active window, since keys only reach a window that has the focus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
            ASSERT_FALSE(guide->helpMode());
            QSignalSpy finished(guide->Animator1, &LumoCocoaAnimation::AnimationFinished);
            // Held, the slide is still under way when the keys are handed in.
            std::optional<TestSupport::HeldAnimations> held;
            if (duringTheSlide)
                held.emplace();
            TestSupport::queueClick(guide->nextBtn, guide->nextBtn->rect().center());
            // The click is queued, so the test waits until it is delivered and the slide has
            // started.
            ASSERT_TRUE(QTest::qWaitFor([&] { return guide->Animator1->isRunning(); }));
            if (!duringTheSlide)
                ASSERT_TRUE(finished.count() > 0 || finished.wait(3000));
            for (const int key : k.keys) {
                QWidget *focus = QApplication::focusWidget();
                // The streamed message is built only on failure, which needs a non-null focus, so
                // dereferencing focus is safe there.
                EXPECT_TRUE(!focus || PageClicks::onScreen(focus))
                    << focus->objectName().toStdString() << " has the focus outside the window";
                TestSupport::queueKey(guide, key);
                // Each key is waited for until it has been handed in, so the checks that follow
                // see its effect.
                ASSERT_TRUE(QTest::qWaitFor([] { return TestSupport::inputHandedIn(); }));
                QCoreApplication::processEvents();
                ASSERT_FALSE(guide.isNull());
            }
            if (duringTheSlide) {
                // While the hold lasts no slide may end; then exactly one does, and the guide is
                // on step 2, not further.
                EXPECT_TRUE(finished.isEmpty());
                held->release();
                ASSERT_TRUE(finished.wait(3000));
                EXPECT_EQ(finished.count(), 1) << "a key moved another step";
                EXPECT_EQ(guide->pageOn, 1);
            }
            // The final focus check is made with no animation running, so no widget is caught
            // partway across the window.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !guide->Animator1->isRunning(); }));
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(!focus || PageClicks::onScreen(focus)) << focus->objectName().toStdString();
            // Deleted here so the next run's instance() builds a new guide.
            delete guide;
        }
    }
}

// A single press made while a step slides in is dropped, on the step leaving and on the
// step coming in alike.
TEST_F(Guide, APressDuringASlideIsDropped)
{
    // Counts presses on both canvases, and on the guide while its animator runs, to show that a
    // press made mid-slide reaches neither canvas.
    choose("UPS Website", "Amazon Workspaces");
    instrWin *guide = instrWin::instance();
    guide->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
    const TestSupport::PressCount leaving(guide->view0);
    const TestSupport::PressCount coming(guide->view1);
    // Counts the presses handed in while the predicate holds, that is, during the slide.
    const TestSupport::PressesHandedIn handedIn(guide, [guide] { return guide->Animator1->isRunning(); });
    QSignalSpy finished(guide->Animator1, &LumoCocoaAnimation::AnimationFinished);
    // Keeps the slide running until release(), so the queued press is certain to arrive mid-slide.
    TestSupport::HeldAnimations held;
    // click() runs synchronously, so the slide has already started when it returns.
    guide->nextBtn->click();
    ASSERT_TRUE(guide->Animator1->isRunning());
    TestSupport::queueClick(guide, guide->view0->geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([] { return TestSupport::inputHandedIn(); }));
    // Without this check the test could pass on a press that came after the slide, which it is not
    // meant to test.
    ASSERT_EQ(handedIn.during, 1) << "the press came after the slide";
    held.release();
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(leaving.presses + coming.presses, 0);
}

// Traces the two canvases through four moves: Next puts step 2 on view1 and pushes view0 left to
// -width; Next puts step 3 on view0; Previous puts step 2 back on view1 and pushes view0 right to
// +width; Previous returns to step 1. The step badges alternate with the canvases, stepLbl2 with
// view1 and stepLbl1 with view0.
TEST_F(Guide, FourPicturesSlideBothWaysWithTheirBadges)
{
    choose("UPS Website", "Amazon Workspaces");
    instrWin *guide = instrWin::instance();
    guide->Show();
    ASSERT_EQ(guide->images.size(), 4);
    EXPECT_EQ(guide->images.first(), Pictures::custStep1());

    slide(guide, guide->nextBtn);
    EXPECT_EQ(guide->stepLbl2->text(), "2");
    EXPECT_EQ(guide->view1->x(), 0);
    EXPECT_EQ(guide->view0->x(), -guide->view0->width()) << "Next sends the old page off to the left";
    slide(guide, guide->nextBtn);
    EXPECT_EQ(guide->stepLbl1->text(), "3");
    EXPECT_EQ(guide->view0->x(), 0);
    EXPECT_EQ(guide->view0->backdrop(), Pictures::custStep3());
    EXPECT_EQ(guide->nextBtn->text(), "Next");
    slide(guide, guide->prevBtn);
    EXPECT_EQ(guide->stepLbl2->text(), "2");
    EXPECT_EQ(guide->view1->x(), 0);
    EXPECT_EQ(guide->view0->x(), guide->width()) << "Previous sends the old page off to the right";
    slide(guide, guide->prevBtn);
    EXPECT_EQ(guide->pageOn, 0);
    EXPECT_FALSE(guide->prevBtn->isEnabled()) << "page 1 again";
    // Calls the slot directly, since the disabled button would ignore a click.
    guide->prevBtn_Action();
    EXPECT_EQ(guide->pageOn, 0) << "Previous on page 1 changes nothing";
    EXPECT_FALSE(guide->Animator1->isRunning());
}

TEST_F(Guide, WidenedCarouselKeepsItsButtonsUncovered)
{
    // eBay with a PDF viewer is carousel mode at the wide width of 1024.
    choose("eBay Shipping", "PDF Viewer");
    instrWin *guide = instrWin::instance();
    guide->setWidth(instrWin::widthFor("eBay Shipping"));
    guide->Show();
    EXPECT_EQ(guide->width(), 1024);
    // 1024 - 742 = 282: Next moves right by exactly the width gained, from 644 at the narrow
    // width.
    EXPECT_EQ(guide->nextBtn->x(), 644 + 282);
    EXPECT_EQ(guide->view0->width(), 1024);
    for (QPushButton *button : {guide->nextBtn, guide->prevBtn})
        EXPECT_EQ(guide->childAt(button->geometry().center()), button) << button->objectName().toStdString();
    EXPECT_GE(guide->view1->x(), guide->width()) << "the waiting canvas stays outside";
    slide(guide, guide->nextBtn);
    EXPECT_EQ(guide->view1->x(), 0);
    EXPECT_EQ(guide->view1->width(), 1024);
}

TEST_F(Guide, HelpModeShowsOnlyTheFourHelpPages)
{
    // Same server and port under the name localhost, which the guide counts as a host other than
    // the page's.
    const QString other = "http://localhost:" + QString::number(QUrl(server.base()).port());
    // The help page links one picture on its own host, one on the other host and a relative link
    // to another help page.
    server.route("/tolvane-driver/help/upsi.html",
                 LoopbackHttpServer::page("<h1>UPS set-up</h1><img src=\"step.png\"><img src=\"" + other.toUtf8()
                                          + "/far.png\"><a href=\"dpdi.html\">DPD</a>"));
    server.route("/tolvane-driver/help/dpdi.html", LoopbackHttpServer::page("<h1>DPD set-up</h1>"));
    server.route("/tolvane-driver/help/fedexi.html", LoopbackHttpServer::redirect("/tolvane-driver/help/moved.html"));
    server.route("/tolvane-driver/help/moved.html", LoopbackHttpServer::page("moved"));
    server.route("/tolvane-driver/other.html", LoopbackHttpServer::page("other"));
    // A 40 x 20 red PNG served at both picture addresses, so only the host differs between them.
    QImage step(40, 20, QImage::Format_RGB32);
    step.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        step.save(&buffer, "PNG");
    }
    server.route("/tolvane-driver/help/step.png", LoopbackHttpServer::page(png, "image/png"));
    server.route("/far.png", LoopbackHttpServer::page(png, "image/png"));

    choose("UPS Website", "Web Browser (ie Firefox, Chrome etc)");
    instrWin *guide = instrWin::instance();
    QSignalSpy loaded(guide->HTMLView, &HTMLViewer::pageLoaded);
    QSignalSpy picture(guide->HTMLView, &HTMLViewer::pictureLoaded);
    guide->setWidth(instrWin::widthFor("UPS Website"));
    guide->Show();
    ASSERT_TRUE(guide->helpMode());
    // The viewer is two pixels wider than the 1024 window and starts at y 46.
    EXPECT_EQ(guide->HTMLView->geometry(), QRect(0, 46, 1024 + 2, 545));
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_TRUE(guide->HTMLView->pageUrl().path().endsWith("/upsi.html"));
    EXPECT_TRUE(guide->HTMLView->toPlainText().contains("UPS set-up"));
    // The picture may already have come with the page, so an existing count is enough.
    ASSERT_TRUE(picture.count() > 0 || picture.wait(5000));
    EXPECT_EQ(server.requests("/tolvane-driver/help/step.png"), 1);
    EXPECT_EQ(server.requests("/far.png"), 0) << "pictures come only from the page's host";
    TestSupport::saveGrab(guide, "instrWin-help");

    // Links elsewhere, by address or by redirect, leave the page as it is.
    QSignalSpy refused(guide->HTMLView, &HTMLViewer::loadRefused);
    QSignalSpy failed(guide->HTMLView, &HTMLViewer::loadFailed);
    // Three links are refused without a request: the right path on the other host, a path outside
    // the help pages, and another scheme and host.
    Q_EMIT guide->HTMLView->anchorClicked(QUrl(other + "/tolvane-driver/help/dpdi.html"));
    Q_EMIT guide->HTMLView->anchorClicked(QUrl("/tolvane-driver/other.html"));
    Q_EMIT guide->HTMLView->anchorClicked(QUrl("https://example.invalid/upsi.html"));
    EXPECT_EQ(refused.count(), 3);
    // fedexi.html is a help page and is requested, but it redirects to an address it may not
    // follow, so the load fails with moved.html never fetched.
    Q_EMIT guide->HTMLView->anchorClicked(QUrl("fedexi.html"));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(server.requests("/tolvane-driver/help/moved.html"), 0);
    EXPECT_EQ(server.requests("/tolvane-driver/other.html"), 0);
    EXPECT_TRUE(guide->HTMLView->pageUrl().path().endsWith("/upsi.html"));
    EXPECT_TRUE(guide->HTMLView->toPlainText().contains("UPS set-up"));

    // A link to another help page loads it.
    Q_EMIT guide->HTMLView->anchorClicked(QUrl("dpdi.html"));
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_TRUE(guide->HTMLView->pageUrl().path().endsWith("/dpdi.html"));
    EXPECT_TRUE(guide->HTMLView->toPlainText().contains("DPD set-up"));

    // The viewer covers the button bar; the close box still closes the guide.
    EXPECT_TRUE(guide->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // close() leads to the guide being deleted, which the QPointer shows.
    QPointer<instrWin> gone = guide;
    guide->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
}

TEST_F(Guide, OfflineTheGuideSaysWhichPageFailedAndWhy)
{
    // Overrides the fixture's address for this test only, pointing the guide at a port with no
    // server, so the load fails.
    TestSupport::ScopedEnv offline{"TOLVANE_WEB_BASE", LoopbackHttpServer::closedPortBase().toUtf8()};
    choose("UPS Website", "Web Browser (ie Firefox, Chrome etc)");
    instrWin *guide = instrWin::instance();
    QSignalSpy failed(guide->HTMLView, &HTMLViewer::loadFailed);
    guide->setWidth(instrWin::widthFor("UPS Website"));
    guide->Show();
    // Ten seconds allow for the connection failure to be reported.
    ASSERT_TRUE(failed.wait(10000));
    const QString shown = guide->HTMLView->toPlainText();
    EXPECT_TRUE(shown.contains("The page could not be loaded.")) << shown.toStdString();
    // The first signal argument is the failed address and the second the reason; the page shown
    // has to contain both.
    EXPECT_TRUE(shown.contains(failed.at(0).at(0).toUrl().toDisplayString())) << shown.toStdString();
    EXPECT_TRUE(shown.contains("/tolvane-driver/help/upsi.html")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(failed.at(0).at(1).toString())) << shown.toStdString();
    TestSupport::saveGrab(guide, "instrWin-offline");
}

// Runs once in carousel mode and once in help mode, since the save notice comes on top of either.
TEST_F(Guide, TheSaveNoticeShowsItsPictureAndCanAlwaysBeClosed)
{
    server.route("/tolvane-driver/help/upsi.html", LoopbackHttpServer::page("<h1>UPS</h1>"));
    for (const char *app : {"PDF Viewer", "Web Browser (ie Firefox, Chrome etc)"}) {
        choose("UPS Website", app);
        instrWin *shared = instrWin::instance();
        shared->Show();
        // saveNotice() makes a window of its own rather than reusing the shared guide.
        QPointer<instrWin> notice = instrWin::saveNotice();
        ASSERT_NE(notice.data(), shared) << "a separate window";
        EXPECT_EQ(notice->view0->backdrop(), Pictures::extracPrinSet());
        EXPECT_EQ(notice->width(), 742);
        // The notice hides every step control and the Done button and leaves only the picture and
        // its close button.
        for (QWidget *hidden : std::initializer_list<QWidget *>{notice->nextBtn, notice->prevBtn, notice->stepLbl1,
                                                                  notice->stepLbl2, notice->stepRect, notice->stepRect1,
                                                                  notice->doneBtn})
            EXPECT_TRUE(hidden->isHidden()) << app << " " << hidden->objectName().toStdString();
        EXPECT_EQ(notice->doneBtn->text(), "Close");
        EXPECT_EQ(notice->closeBtn->geometry(), QRect(331, 557, 80, 20));

        bool checked = false;
        // ShowModal blocks in its own loop, so the checks and the closing click are queued to run
        // inside it; without the click ShowModal would not return.
        QTimer::singleShot(0, notice, [&] {
            EXPECT_TRUE(notice->isVisible());
            EXPECT_TRUE(notice->isModal());
            EXPECT_EQ(notice->childAt(notice->closeBtn->geometry().center()), notice->closeBtn) << app;
            // 371 is half of 742, a point in the middle of the picture.
            EXPECT_EQ(notice->childAt(371, 300), notice->view0) << app << ": the picture is not covered";
            TestSupport::saveGrab(notice, QString("instrWin-notice-") + (QString(app) == "PDF Viewer" ? "carousel" : "help"));
            checked = true;
            QTest::mouseClick(notice->closeBtn, Qt::LeftButton);
        });
        notice->ShowModal();
        // Shows that the queued checks ran before ShowModal returned.
        EXPECT_TRUE(checked);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }));
        EXPECT_EQ(instrWin::existing(), shared) << "the shared guide stays open";
        EXPECT_TRUE(shared->isVisible());
        // The shared guide is deleted here so the second loop run starts afresh.
        delete shared;
    }
}

} // namespace
