/*
 * Checks the extraction value types and a new preset: makeRect and makePoint take the top before
 * the left, copies of a RectPtr or PointPtr share one object, and a new extracSetting starts at
 * scale 100 with its four texts empty.
 */
#include "extraction/Point.h"
#include "extraction/Rect.h"
#include "settings/extracSetting.h"

#include <gtest/gtest.h>

TEST(ValueTypes, RectAndPointTakeTopBeforeLeftAndKeepNegativeSizes)
{
    // Arguments run top, left, width, height, so 5 lands in Top and 10 in Left.
    const RectPtr r = makeRect(5, 10, 20, 30);
    EXPECT_EQ(r->Left, 10);
    EXPECT_EQ(r->Top, 5);
    EXPECT_EQ(r->Width, 20);
    EXPECT_EQ(r->Height, 30);
    const PointPtr p = makePoint(7, 3);
    EXPECT_EQ(p->Left, 3);
    EXPECT_EQ(p->Top, 7);
    // A negative width is stored as given, not clamped to zero.
    EXPECT_EQ(makeRect(0, 0, -20, -1)->Width, -20);
}

TEST(ValueTypes, HoldersOfOneRectSeeEachOthersChanges)
{
    const RectPtr first = makeRect(5, 10, 20, 30);
    const RectPtr second = first;
    first->Left = 50;
    EXPECT_EQ(second->Left, 50);
    const PointPtr to = makePoint(0, 0);
    const PointPtr other = to;
    other->Top = 12;
    EXPECT_EQ(to->Top, 12);
}

TEST(ValueTypes, NewPresetHasScale100AndEverythingElseEmpty)
{
    const extracSetting preset;
    EXPECT_EQ(preset.scale, 100);
    EXPECT_EQ(preset.labelHeight + preset.labelWidth + preset.left + preset.rotation
                  + preset.special + preset.top,
              0);
    EXPECT_TRUE(preset.description.isEmpty() && preset.forSite.isEmpty() && preset.image.isEmpty()
                && preset.name.isEmpty());
}
