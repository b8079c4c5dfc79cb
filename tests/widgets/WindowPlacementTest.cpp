#include "widgets/WindowLayout.h"

#include <gtest/gtest.h>

namespace {

// Two windows put beside each other on screens of several shapes: both lie within the area
// whenever each fits it; they share no point when the area holds them side by side or one
// above the other; else they share only a corner, the first's top right.
TEST(WindowPlacement, TwoWindowsStandWithinTheAreaAndApartWhereTheyFit)
{
    const QSize extraction(896, 676);
    const QSize guide(744, 618);
    const struct {
        const char *screen;
        QRect area;
        bool apart;
    } cases[] = {
        {"wide", {0, 0, 2560, 1440}, true},
        {"portrait", {0, 0, 1000, 1600}, true},
        {"second screen with a top panel", {1920, 30, 1920, 1050}, true},
        {"1600 x 1000", {0, 0, 1600, 1000}, false},
        {"1280 x 800 with a bottom panel", {0, 0, 1280, 760}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowLayout::SideBySide places = WindowLayout::besideEachOther(c.area, extraction, guide);
        EXPECT_EQ(places.first.size(), extraction);
        EXPECT_EQ(places.second.size(), guide);
        EXPECT_TRUE(c.area.contains(places.first)) << places.first.x() << "," << places.first.y();
        EXPECT_TRUE(c.area.contains(places.second)) << places.second.x() << "," << places.second.y();
        const QRect shared = places.first.intersected(places.second);
        if (c.apart)
            EXPECT_TRUE(shared.isEmpty());
        else
            EXPECT_EQ(shared.topRight(), places.first.topRight());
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
