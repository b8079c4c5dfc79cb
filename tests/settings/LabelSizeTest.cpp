/*
 * Checks how LabelSize keeps width and height in both millimetres and inches and names a size by
 * its points at 72 per inch, rounded, as "w<width>h<height>". Also checks that
 * UtilityMod::SetDefaultLabelSizes rebuilds ten preset objects in a fixed order with names that
 * follow the App's decimal comma, and that a default size index outside the size list counts as no
 * default.
 */
#include "SettingsFixture.h"

namespace {

using LabelSizes = SettingsFixture;

TEST_F(LabelSizes, MillimetreSizeKeepsItsMillimetres)
{
    const LabelSize s("Custom", 40.0, 20.0, true);
    EXPECT_DOUBLE_EQ(s.WidthMM(), 40);
    EXPECT_DOUBLE_EQ(s.HeightMM(), 20);
    // 40 mm / 25.4 = 1.5748 inches.
    EXPECT_NEAR(s.WidthInches(), 1.5748, 1e-4);
    // 40 mm is 113.39 points, rounded to 113; 20 mm is 56.69 points, rounded to 57.
    EXPECT_EQ(s.InternalName(), "w113h57");
}

TEST_F(LabelSizes, InternalNames)
{
    const struct {
        double w, h;
        bool mm;
        const char *name;
    } cases[] = {
        {2, 1, false, "w144h72"}, {40, 20, true, "w113h57"}, {1.6, 0.8, false, "w115h58"},
        {0, 0, false, "w0h0"},    {50.8, 25.4, true, "w144h72"}, {-1, 1, false, "w-72h72"},
    };
    // Traced: 1.6 in × 72 = 115.2 → 115 and 0.8 in × 72 = 57.6 → 58; 50.8 mm is 2 in → 144; a
    // negative width keeps its sign in the name.
    for (const auto &c : cases)
        EXPECT_EQ(LabelSize("x", c.w, c.h, c.mm).InternalName(), c.name) << c.name;
    EXPECT_EQ(LabelSize("int", qint32(2), qint32(1), false).InternalName(), "w144h72");
}

TEST_F(LabelSizes, SettingOneUnitUpdatesTheOther)
{
    LabelSize s("Label", 2.0, 1.0, false);
    // 25.4 mm is one inch, so the width becomes 72 points while the height stays 72.
    s.setWidthMM(25.4);
    EXPECT_DOUBLE_EQ(s.WidthInches(), 1);
    EXPECT_EQ(s.InternalName(), "w72h72");
    // 0.5 in is 12.7 mm and 36 points.
    s.setHeightInches(0.5);
    EXPECT_DOUBLE_EQ(s.HeightMM(), 12.7);
    EXPECT_EQ(s.InternalName(), "w72h36");
}

TEST_F(LabelSizes, PresetsAreTenFreshObjectsInTableOrder)
{
    // Preset 3 is kept in UtilityMod::sizes before the second rebuild; the rebuild makes new
    // objects, so defaultSizes[3] differs from it while sizes still holds the old one.
    UtilityMod::SetDefaultLabelSizes();
    const LabelSizeRef moved = UtilityMod::defaultSizes.at(3);
    UtilityMod::sizes.append(moved);
    UtilityMod::SetDefaultLabelSizes();

    ASSERT_EQ(UtilityMod::defaultSizes.size(), 10);
    const char *keywords[] = {"w144h72", "w216h144", "w288h432", "w288h450", "w36h18",
                              "w72h36",  "w216h72",  "w144h36",  "w115h58",  "w288h216"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(UtilityMod::defaultSizes.at(i)->InternalName(), keywords[i]) << i;
    EXPECT_EQ(UtilityMod::defaultSizes.at(8)->Name, "Label 40 x 20 mm");
    EXPECT_NE(UtilityMod::defaultSizes.at(3), moved);
    EXPECT_EQ(UtilityMod::sizes.at(0), moved);
}

TEST_F(LabelSizes, PresetNamesTakeTheDecimalComma)
{
    // With isComma set, decimal points in preset names become commas; preset 8 holds only whole
    // millimetres, so its name is unchanged.
    App::instance()->isComma = 1;
    UtilityMod::SetDefaultLabelSizes();
    EXPECT_EQ(UtilityMod::defaultSizes.at(3)->Name, "Label 4 x 6,25 inches 101,6 x 158,75 mm");
    EXPECT_EQ(UtilityMod::defaultSizes.at(4)->Name, "Label 1/2 x 1/4 inches 12,5 x 6,25 mm");
    EXPECT_EQ(UtilityMod::defaultSizes.at(8)->Name, "Label 40 x 20 mm");
}

TEST_F(LabelSizes, DefaultIndexBeyondTheListIsNoDefault)
{
    addSize("a", 2, 1);
    addSize("b", 3, 2);
    const struct {
        qint32 index;
        qint32 effective;
    } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, -1}, {7, -1}};
    for (const auto &c : cases) {
        UtilityMod::defaultSizeIndex = c.index;
        EXPECT_EQ(UtilityMod::effectiveDefaultSizeIndex(), c.effective) << c.index;
    }
}

} // namespace
