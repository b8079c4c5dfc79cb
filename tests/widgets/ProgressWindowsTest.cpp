/*
 * Tests the two wait windows. loadingWin is shown on creation, then shown and hidden again around
 * a spinning wheel. waitWin has a label and an indeterminate progress bar, and is deleted once
 * closed. MainWindow gives each test a shown 760x316 parent at (100, 100), so the children's size
 * and placement can be compared with it. Pixel checks read the screenshots saved through saveGrab.
 */
#include "widgets/loadingWin.h"
#include "widgets/waitWin.h"

#include "Artifacts.h"
#include "QtPrint.h"
#include "widgets/Label.h"
#include "widgets/ProgressWheel.h"
#include "widgets/Rectangle.h"

#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct MainWindow {
    MainWindow()
    {
        // A fixed geometry keeps the position checks below independent of the screen.
        window.setGeometry(100, 100, 760, 316);
        window.show();
    }
    QWidget window;
};

TEST(loadingWin, TheMainWindowsWaitSheetShowsSpinsAndHidesAgain)
{
    MainWindow main;
    // As the main window's open event makes it: created (shown), hidden at once.
    loadingWin loader(&main.window);
    EXPECT_TRUE(loader.isVisible()) << "shown on creation, as its layout marks it";
    loader.hide();
    // The size is checked after hiding, so it does not depend on being visible.
    EXPECT_EQ(loader.size(), QSize(348, 110));
    EXPECT_EQ(loader.Label1->text(), "Updating Printer Settings\nPlease Wait");
    EXPECT_FALSE(loader.loader->isSpinning());

    // The second round shows that showing again after a hide gives the same state; only the first
    // round takes the screenshot.
    for (int action = 0; action < 2; ++action) {
        loader.ShowWithin(&main.window);
        loader.loader->startAnimation();
        EXPECT_TRUE(loader.isVisible());
        EXPECT_TRUE(loader.isModal());
        // The sheet is aligned with the top of the main window.
        EXPECT_EQ(loader.geometry().top(), main.window.geometry().top());
        EXPECT_EQ(loader.Label1->text(), "Updating Printer Settings\nPlease Wait");
        EXPECT_TRUE(loader.loader->isSpinning());
        if (action == 0) {
            const QImage first = TestSupport::saveGrab(&loader, "loadingWin");
            EXPECT_EQ(first.pixelColor(5, 100), QColor(0xFF, 0xFF, 0xFF));
            // Compares the wheel's own grab with the same region of the first screenshot, waiting
            // up to 3 seconds for a frame that differs.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return loader.loader->grab().toImage() != first.copy(156, 61, 36, 34); }, 3000))
                << "the wheel turns";
        }
        loader.loader->stopAnimation();
        loader.hide();
        EXPECT_FALSE(loader.isVisible());
    }
    // Stopping and hiding while hidden (the end of "Test") changes nothing.
    loader.loader->stopAnimation();
    loader.hide();
    EXPECT_FALSE(loader.isVisible());
    EXPECT_FALSE(loader.loader->isSpinning());
}

TEST(loadingWin, EscapeDoesNotHideIt)
{
    MainWindow main;
    loadingWin loader(&main.window);
    // Escape is sent to the sheet itself, and the sheet must stay shown.
    QTest::keyClick(&loader, Qt::Key_Escape);
    EXPECT_TRUE(loader.isVisible());
}

TEST(waitWin, ShowsUntitledUntilTheCallerSetsItsMessage)
{
    MainWindow main;
    // Not deleted here: close below ends it, as the later test shows.
    auto *wait = new waitWin(&main.window);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->mainLbl->text(), "Untitled");
    TestSupport::saveGrab(wait, "waitWin-untitled");
    wait->close();
}

TEST(waitWin, TheAddressCheckWindowLooksAsItsLayoutSays)
{
    MainWindow main;
    QPointer<waitWin> wait = new waitWin(&main.window);
    wait->mainLbl->setText("Checking connection to printer\r\rPlease Wait");
    wait->show();
    // The carriage returns set above read back as newlines.
    EXPECT_EQ(wait->mainLbl->text(), "Checking connection to printer\n\nPlease Wait");
    EXPECT_EQ(wait->size(), QSize(454, 120));
    EXPECT_EQ(wait->geometry().center(), main.window.geometry().center());
    EXPECT_EQ(wait->ProgressBar1->maximum(), 0) << "an indeterminate bar";
    // Positions are relative to the window's top left corner.
    EXPECT_EQ(wait->ProgressBar1->mapTo(wait, QPoint(0, 0)), QPoint(20, 86));
    EXPECT_EQ(wait->mainLbl->mapTo(wait, QPoint(0, 0)), QPoint(20, 16));
    EXPECT_FALSE(wait->windowFlags() & Qt::WindowCloseButtonHint);

    const QImage shot = TestSupport::saveGrab(wait, "waitWin");
    EXPECT_EQ(shot.pixelColor(200, 0), QColor(0x7D, 0xAF, 0xEC));
    EXPECT_EQ(shot.pixelColor(200, 1), QColor(0x22, 0x56, 0x84));
    EXPECT_EQ(shot.pixelColor(5, 2), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(shot.pixelColor(5, 119), QColor(0xFF, 0xFF, 0xFF));

    wait->close();
    // Runs the pending deleteLater work without an event loop, so the QPointer can be checked at
    // once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wait.isNull()) << "Close ends the instance";
}

TEST(waitWin, TwoChecksInARowGetTwoWindows)
{
    MainWindow main;
    QPointer<waitWin> first = new waitWin(&main.window);
    first->close();
    // The first window is gone before the second is created, so the second cannot be the first one
    // reused.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<waitWin> second = new waitWin(&main.window);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second->isVisible());
    second->close();
}

TEST(waitWin, WithoutAParentItTakesTheWindowInFront)
{
    MainWindow main;
    QApplication::setActiveWindow(&main.window);
    // With no parent given, the active main window is adopted.
    auto *wait = new waitWin(nullptr);
    EXPECT_EQ(wait->parentWidget(), QApplication::activeWindow());
    wait->close();
}

} // namespace
