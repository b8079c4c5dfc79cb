#include "widgets/WindowLayout.h"

#include <gtest/gtest.h>

namespace {

// Two windows put beside each other on screens of several shapes, centred in the area: side
// by side where the area is wide enough, else the second above the first where it is high
// enough, else the first in the area's bottom left corner and the second in its top right one,
// sharing only the first's top right corner and the second's bottom left one. Both lie within
// the area whenever each fits it.
TEST(WindowPlacement, TwoWindowsStandWithinTheAreaAndApartWhereTheyFit)
{
    const QSize extraction(896, 676);
    const QSize guide(744, 618);
    const struct {
        const char *screen;
        QRect area;
        QPoint first;    // where each window's frame stands
        QPoint second;
    } cases[] = {
        {"wide", {0, 0, 2560, 1440}, {460, 382}, {1356, 382}},
        {"portrait", {0, 0, 1000, 1600}, {52, 771}, {128, 153}},
        {"second screen with a top panel", {1920, 30, 1920, 1050}, {2060, 217}, {2956, 217}},
        {"1600 x 1000", {0, 0, 1600, 1000}, {0, 324}, {856, 0}},
        {"1280 x 800 with a bottom panel", {0, 0, 1280, 760}, {0, 84}, {536, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowLayout::SideBySide places = WindowLayout::besideEachOther(c.area, extraction, guide);
        EXPECT_EQ(places.first, QRect(c.first, extraction)) << places.first.x() << "," << places.first.y();
        EXPECT_EQ(places.second, QRect(c.second, guide)) << places.second.x() << "," << places.second.y();
        EXPECT_TRUE(c.area.contains(places.first));
        EXPECT_TRUE(c.area.contains(places.second));
    }
}

// A frame larger than the area keeps its top left in sight; one that fits is moved only as far
// as it must.
TEST(WindowPlacement, AFrameIsMovedIntoTheAreaOnlyAsFarAsNeeded)
{
    const QRect area(0, 24, 1600, 976);
    EXPECT_EQ(WindowLayout::keptWithin(QRect(100, 400, 736, 711), area), QRect(100, 289, 736, 711));
    EXPECT_EQ(WindowLayout::keptWithin(QRect(100, 200, 736, 711), area), QRect(100, 200, 736, 711));
    EXPECT_EQ(WindowLayout::keptWithin(QRect(1500, 0, 736, 300), area), QRect(864, 24, 736, 300));
    EXPECT_EQ(WindowLayout::keptWithin(QRect(300, 300, 2000, 1200), area), QRect(0, 24, 2000, 1200));
}

} // namespace
