/*
 * Checks HelperMod's conversions between inches, millimetres and points at 72 per inch, MainMod's
 * decimal rounding and comma rewriting, and NumberText's writing and reading of numbers regardless
 * of locale. Several checks feed a reader what the writer produced, to test the round trip.
 */
#include "SettingsFixture.h"

#include "settings/DecimalText.h"
#include "settings/HelperMod.h"

#include <QLocale>

namespace {

TEST(Units, PointConversionsRoundToWholePoints)
{
    const struct {
        double in;
        qint32 points;
    } inches[] = {{2, 144}, {6.25, 450}, {1.6, 115}, {0.8, 58}, {-1, -72}, {0, 0}};
    for (const auto &c : inches)
        EXPECT_EQ(HelperMod::InchesToPx(c.in), c.points) << c.in;

    const struct {
        double mm;
        qint32 points;
    } mms[] = {{40, 113}, {20, 57}, {12.7, 36}};
    for (const auto &c : mms)
        EXPECT_EQ(HelperMod::mmToPx(c.mm), c.points) << c.mm;
}

TEST(Units, MillimetresAndInches)
{
    EXPECT_DOUBLE_EQ(HelperMod::InchesToMM(6.25), 158.75);
    EXPECT_DOUBLE_EQ(HelperMod::InchesToMM(0.25), 6.35);
    EXPECT_DOUBLE_EQ(HelperMod::mmToInches(50.8), 2);
    EXPECT_DOUBLE_EQ(HelperMod::pxToMM(144), 50.8);
    // Going back keeps the earlier rounding: 113 points is 113 / 72 * 25.4 = 39.8638 mm, not 40.
    EXPECT_NEAR(HelperMod::pxToMM(113), 39.8638, 1e-4);
}

TEST(Units, RoundDecimals)
{
    EXPECT_DOUBLE_EQ(MainMod::RoundDecimals(HelperMod::pxToMM(113), 2), 39.86);
    EXPECT_DOUBLE_EQ(MainMod::RoundDecimals(HelperMod::pxToMM(57), 2), 20.11);
    EXPECT_DOUBLE_EQ(MainMod::RoundDecimals(40.6394, 2), 40.64);
    EXPECT_DOUBLE_EQ(MainMod::RoundDecimals(144, 2), 144);
    // A tie of 2.5 at zero places rounds up to 3.
    EXPECT_DOUBLE_EQ(MainMod::RoundDecimals(2.5, 0), 3);
}

TEST(Units, CommaFollowsTheFlag)
{
    App *app = App::instance();
    // isComma is shared App state, so the test sets it back to 0 at the end.
    app->isComma = 0;
    EXPECT_EQ(MainMod::iscommafunc("Label 4 x 6.25 inches 101.6 x 158.75 mm"), "Label 4 x 6.25 inches 101.6 x 158.75 mm");
    app->isComma = 1;
    EXPECT_EQ(MainMod::iscommafunc("Label 4 x 6.25 inches 101.6 x 158.75 mm"), "Label 4 x 6,25 inches 101,6 x 158,75 mm");
    EXPECT_EQ(MainMod::iscommafunc("1.6"), "1,6");
    // Only a point between digits becomes a comma, and text without one is unchanged.
    EXPECT_EQ(MainMod::iscommafunc("Label 40 x 20 mm"), "Label 40 x 20 mm");
    app->isComma = 0;
}

TEST(NumberText, LeadingNumber)
{
    // Only the leading number counts: "7|2" gives 7, and text that starts without a number gives
    // 0.
    const struct {
        const char *text;
        double value;
    } cases[] = {{"4", 4}, {" 12.5mm", 12.5}, {"-3", -3}, {"2.", 2}, {".5", 0.5}, {"abc", 0}, {"", 0}, {"-", 0}, {"7|2", 7}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(NumberText::leadingNumber(c.text), c.value) << c.text;
}

TEST(NumberText, PlainNumbersIgnoreTheLocale)
{
    const QLocale previous;
    // The German locale writes a decimal comma, yet plain() and leadingNumber() must still use a
    // point. The previous default is put back afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberText::plain(6.25), "6.25");
    EXPECT_EQ(NumberText::plain(2), "2");
    EXPECT_EQ(NumberText::leadingNumber("1.5"), 1.5);
    const double inches = HelperMod::mmToInches(40);
    EXPECT_EQ(NumberText::leadingNumber(NumberText::plain(inches)), inches);
    QLocale::setDefault(previous);
}

// The readers stop at an exponent, so no number is written with one.
TEST(NumberText, PlainNumbersHaveNoExponent)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {{0.000005, "0.000005"}, {0.00002, "0.00002"}, {1e21, "1000000000000000000000"}, {-2.5e-7, "-0.00000025"}};
    for (const auto &c : cases) {
        EXPECT_EQ(NumberText::plain(c.value), c.text) << c.text;
        EXPECT_EQ(NumberText::leadingNumber(NumberText::plain(c.value)), c.value) << c.text;
    }
}

} // namespace
