/*
 * Tests exampleWin, the shared window that shows an example picture below a two-row rule. The
 * first test shows it modal over a plain widget, checks its size and pixels, and closes it with
 * Return. It then takes a new instance with fromExtracWin set, checks that the scale-set picture
 * is shown, and closes it with Done. The second test opens it through the extraction intro page's
 * button and checks its parent and modality. Each close destroys the window, so instance() gives a
 * new one afterwards.
 */
#include "guide/exampleWin.h"

#include "Artifacts.h"
#include "FakeMainWindowPort.h"
#include "widgets/Pictures.h"
#include "wizard/ExtractionIntroPage.h"

#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(exampleWin, ShowsTheExampleUnderItsRuleAndClosesOnDoneOrReturn)
{
    QWidget main;
    main.setGeometry(100, 100, 736, 316);
    main.show();
    // The QPointer becomes null once closing deletes the window, which the waits below rely on.
    QPointer<exampleWin> window = exampleWin::instance();
    EXPECT_EQ(exampleWin::instance(), window) << "one shared window";
    EXPECT_FALSE(window->fromExtracWin);
    bool looked = false;
    // Queued before ShowModalWithin, these checks run while the window is shown; the check after
    // that call expects them to have run.
    QTimer::singleShot(0, window, [&] {
        EXPECT_TRUE(window->isModal());
        EXPECT_EQ(window->size(), QSize(775, 592));
        const QImage shot = TestSupport::saveGrab(window, "exampleWin");
        const QImage example = Pictures::extractionExample()->toImage();
        // This allows a difference of up to 2 per channel for the rule's blended colours; the
        // picture rows below are compared exactly.
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
        };
        EXPECT_TRUE(near(shot.pixelColor(300, 0), QColor(0x84, 0xB0, 0xD7))) << "white at 40 percent over the blue";
        EXPECT_TRUE(near(shot.pixelColor(300, 1), QColor(0x1E, 0x4A, 0x71))) << "black at 40 percent over the blue";
        // Window row 102 matches picture row 100, so the picture is drawn two rows down, under the
        // rule.
        EXPECT_EQ(shot.pixelColor(300, 102), example.pixelColor(300, 100)) << "the picture from row 2";
        EXPECT_EQ(shot.pixelColor(300, 541), QColor(0x57, 0x5E, 0x63));
        EXPECT_EQ(shot.pixelColor(300, 542), QColor(0xFF, 0xFF, 0xFF));
        looked = true;
        QTest::keyClick(window, Qt::Key_Return);
    });
    window->ShowModalWithin(&main);
    EXPECT_TRUE(looked);
    // This stops the test if the window is never destroyed, since the next instance() would then
    // return the same window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));

    window = exampleWin::instance();
    EXPECT_FALSE(window->fromExtracWin) << "a fresh window";
    // This is set before showing, which makes the window show the scale-set picture instead of the
    // extraction example.
    window->fromExtracWin = true;
    QTimer::singleShot(0, window, [&] {
        const QImage shot = TestSupport::saveGrab(window, "exampleWin-scaleSet");
        EXPECT_EQ(shot.pixelColor(300, 102), Pictures::scaleSet()->toImage().pixelColor(300, 100));
        QTest::mouseClick(window->doneBtn, Qt::LeftButton);
    });
    window->ShowModalWithin(&main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
}

TEST(exampleWin, ShowExampleOpensItModalWithinTheMainWindow)
{
    FakeMainWindowPort main;
    main.parent.setGeometry(100, 100, 736, 316);
    main.parent.show();
    QStackedWidget panel(&main.parent);
    panel.setGeometry(0, 60, 736, 400);
    auto *page = new ExtractionIntroPage(&panel);
    panel.addWidget(page);
    panel.show();
    QPointer<exampleWin> shown;
    bool opened = false;
    // There is no context object, because the window does not exist until the button's click
    // creates it.
    QTimer::singleShot(0, [&] {
        shown = exampleWin::instance();
        opened = true;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->parentWidget(), &main.parent);
        EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
        QTest::mouseClick(shown->doneBtn, Qt::LeftButton);
    });
    // The click opens the window modally, and the expectation below relies on the timer's checks
    // having run by then.
    QTest::mouseClick(page->PushButton10, Qt::LeftButton);
    EXPECT_TRUE(opened) << "the window is shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }));
}

} // namespace
