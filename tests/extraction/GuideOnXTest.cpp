// The extraction window and its courier guide as the wizard opens them, on a 1600 x 1000
// screen under a window manager (Xvfb with openbox).
#include "Artifacts.h"
#include "Xvfb.h"

#include "widgets/WindowLayout.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QRect frame(const QString &output, const char *window)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QLatin1String(window) + QStringLiteral("=(-?\\d+),(-?\\d+) (\\d+)x(\\d+)")).match(output);
    return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt())
                        : QRect();
}

// Page 18 "Web Browser", Next, page 10 "Other Website Or Application", Next: the two windows
// stand where WindowLayout::besideEachOther puts them on the screen's area (together 1636
// wide and over 1200 high, so each in a corner), neither hides a control of the other, both
// lie on the screen, and the guide's Next, clicked while the extraction window is open, shows
// step 2.
TEST(GuideOnX, TheGuideStandsBesideTheExtractionWindowAndItsNextWorks)
{
    const QString grab = TestSupport::artifactPath(QStringLiteral("extraction-window-and-guide-on-the-screen"));
    QFile::remove(grab);
    const auto run =
        TestSupport::runOnDesktop({1600, 1000}, QStringLiteral(TOLVANE_WINDOWS_PROBE), {QStringLiteral("guide"), grab});
    if (!run.missing.empty())
        GTEST_SKIP() << run.missing;
    ASSERT_EQ(run.error, "");
    const std::string said = run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << said;

    const QRect area = frame(run.output, "area");
    const QRect extraction = frame(run.output, "extraction");
    const QRect guide = frame(run.output, "guide");
    ASSERT_FALSE(area.isEmpty()) << said;
    ASSERT_FALSE(extraction.isEmpty()) << said;
    ASSERT_FALSE(guide.isEmpty()) << said;
    const WindowLayout::SideBySide places = WindowLayout::besideEachOther(area, extraction.size(), guide.size());
    const auto text = [](const QRect &r) { return QStringLiteral("%1,%2").arg(r.x()).arg(r.y()).toStdString(); };
    EXPECT_EQ(extraction, places.first) << "not at " << text(places.first) << "\n" << said;
    EXPECT_EQ(guide, places.second) << "not at " << text(places.second) << "\n" << said;
    EXPECT_FALSE(run.output.contains(QLatin1String("covered="))) << said;
    EXPECT_FALSE(run.output.contains(QLatin1String("outside="))) << said;
    EXPECT_TRUE(run.output.contains(QLatin1String("step=2"))) << said;
    EXPECT_FALSE(QImage(grab).isNull()) << "no picture of the screen at " << grab.toStdString();
}

} // namespace
