#include "WindowFixture.h"
#include "TestSupport.h"

#include "platform/Modifiers.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

void MainWindowTest::SetUp()
{
    Modifiers::setForTesting(Modifiers::State{});
    Window1::fillprintmenuHandler() = nullptr;
    window = Window1::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void MainWindowTest::TearDown()
{
    TestSupport::resetRunState();
}

::testing::AssertionResult MainWindowTest::heightBecomes(int height, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Settled: the animation is over and the height is fixed again.
        if (window->height() == height && window->minimumHeight() == height && window->maximumHeight() == height)
            return ::testing::AssertionSuccess();
        QTest::qWait(20);
    }
    return ::testing::AssertionFailure() << "the window's height is " << window->height() << ", not " << height;
}

QImage MainWindowTest::grabWindow()
{
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

