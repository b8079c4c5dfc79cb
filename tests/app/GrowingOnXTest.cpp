// The main window on a 1600 x 1000 screen under a window manager (Xvfb with openbox), as the
// user sees it there.
#include "Artifacts.h"
#include "Xvfb.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Placed low on the screen, the window grows by the debug section as the Maintenance tab is
// Ctrl+Alt-clicked: it rises as far as needed, so its frame, and the section's bottom row
// with it, stays within the screen.
TEST(GrowingOnX, AWindowGrownPastTheScreensBottomRisesToStayOnIt)
{
    const QString grab = TestSupport::artifactPath(QStringLiteral("main-window-grown-low-on-the-screen"));
    QFile::remove(grab);
    // At 420 the frame of the 316 high window fits; grown to 685 it would end below 1000.
    const auto run = TestSupport::runOnDesktop({1600, 1000}, QStringLiteral(TOLVANE_WINDOWS_PROBE),
                                               {QStringLiteral("grow"), grab, QStringLiteral("420")});
    if (!run.missing.empty())
        GTEST_SKIP() << run.missing;
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("height=685"))) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QLatin1String("outside="))) << run.output.toStdString();
    EXPECT_FALSE(QImage(grab).isNull()) << "no picture of the screen at " << grab.toStdString();
}

} // namespace
