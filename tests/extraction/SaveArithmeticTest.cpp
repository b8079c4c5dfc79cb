/*
 * Checks the settings that ExtractionSave::compute derives from an editor's page, label, crop,
 * repeats and move sections, and what apply then writes into a SettingsRecord. Each test builds an
 * Editor for a US Letter page with letterPage, calls compute with chosen options, and flattens the
 * Result's ordered keys into texts with written so they can be compared as strings. Expected
 * lengths are about 35.28 times their point values: 10 points gives 353 and 288 gives 10160. The
 * cases cover rotation and scale, the refusal of a label that is not smaller than the page,
 * refused scales, crop swapping, repeats and move sections.
 */
#include "extraction/ExtractionSave.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace ExtractionSave;

namespace {

// The keys as texts (a flag "True"/"False", the count as digits), and their order.
struct Written {
    // Key names in the order compute returned them, so the order can be checked apart from the
    // values.
    QStringList order;
    QHash<QString, QString> value;
};

Written written(const Result &result)
{
    Written w;
    // Walks the keys in their stored order; a key returned twice would appear twice in order but
    // keep only its last text in value, since QHash::insert replaces.
    for (const auto &[key, value] : result.keys) {
        w.order << key;
        w.value.insert(key, SettingsRecord::toText(value));
    }
    return w;
}

// A US Letter page shown at a rotation and scale, as the editor would hold it.
Editor letterPage(int rotation, int scale, int x = 10, int y = 20, int w = 288, int h = 432)
{
    Editor e;
    e.page = QSize(612, 792);
    // At 90 and 270 degrees the shown page is landscape, 792 by 612; the scale is applied by
    // integer division, so 50 gives 306 by 396 for an upright page.
    QSize shown = rotation == 90 || rotation == 270 ? QSize(792, 612) : QSize(612, 792);
    e.shown = QSize(shown.width() * scale / 100, shown.height() * scale / 100);
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    // The crop starts as the whole label, so unless a test changes it the crop keys equal the
    // label's size.
    e.crop = Rect(0, 0, w, h);
    return e;
}

TEST(SaveArithmetic, LabelAreaByRotationAndScale)
{
    struct Case {
        int rotation;
        const char *scale;
        int x;
        const char *left, *top, *width, *height;
    };
    // At 0 degrees left and top follow x and y: 10 and 20 points give 353 and 706. At 50 % the
    // place is divided by the scale first, so 10 becomes 20 points and gives 706, while width and
    // height stay as they are. At 90 degrees left comes from y, and top is 792 - 10 - 288 = 494
    // points, giving 17427. At 180 left is 612 - 10 - 288 = 314 and top is 792 - 20 - 432 = 340.
    // At 270 left is 612 - 20 - 432 = 160 and top comes from x. A quarter turn swaps width and
    // height.
    const Case cases[] = {
        {0, "100", 10, "353", "706", "10160", "15240"},
        {0, "50", 10, "706", "1411", "10160", "15240"},   // rounded after the scale correction
        {90, "100", 10, "706", "17427", "15240", "10160"},
        {180, "100", 10, "11077", "11994", "10160", "15240"},
        {270, "100", 10, "5644", "353", "15240", "10160"},
        {0, "100", -10, "-353", "706", "10160", "15240"},   // past the page's left edge
    };
    for (const Case &c : cases) {
        const std::string name = std::to_string(c.rotation) + " degrees at " + c.scale + ", x " + std::to_string(c.x);
        // The integer scale parsed from the same text sizes the shown page, so the editor and the
        // options agree.
        const Result result = compute(letterPage(c.rotation, QString(c.scale).toInt(), c.x),
                                      {.rotation = c.rotation, .scaleText = c.scale});
        // ASSERT returns from the whole test, so one refused case hides every case after it.
        ASSERT_EQ(result.outcome, Outcome::Saved) << name;
        const Written w = written(result);
        EXPECT_EQ(w.value["extrac"], "True") << name;
        EXPECT_EQ(w.value["extracPageWidth"], "612") << name;
        EXPECT_EQ(w.value["extracPageHeight"], "792") << name;
        EXPECT_EQ(w.value["extracLeft"], c.left) << name;
        EXPECT_EQ(w.value["extracTop"], c.top) << name;
        EXPECT_EQ(w.value["extracScale"], c.scale) << name;
        EXPECT_EQ(w.value["extracRot"], QString::number(c.rotation)) << name;
        EXPECT_EQ(w.value["extracWidth"], c.width) << name;
        EXPECT_EQ(w.value["extracHeight"], c.height) << name;
        EXPECT_EQ(w.value["cropLeft"], "0") << name;
        EXPECT_EQ(w.value["cropTop"], "0") << name;
        EXPECT_EQ(w.value["cropWidth"], c.width) << name;
        EXPECT_EQ(w.value["cropHeight"], c.height) << name;
        // Without multipleLabels the repeat keys keep their single-label values.
        EXPECT_EQ(w.value["repeatAcross"], "1") << name;
        EXPECT_EQ(w.value["repeatDown"], "1") << name;
        EXPECT_EQ(w.value["repeatHOff"], "0") << name;
        EXPECT_EQ(w.value["repeatVOff"], "0") << name;
    }
}

TEST(SaveArithmetic, KeysComeInTheirOrder)
{
    // Only the order is checked here, and all 24 keys must be listed, including the move-section
    // keys even though moveSections is off.
    const Written w = written(compute(letterPage(0, 100), {.scaleText = "100"}));
    EXPECT_EQ(w.order, QStringList({"extrac", "extracPageWidth", "extracPageHeight", "extracLeft", "extracTop",
                                    "extracScale", "extracRot", "extracWidth", "extracHeight", "cropLeft", "cropTop",
                                    "cropWidth", "cropHeight", "repeatAcross", "repeatDown", "repeatHOff",
                                    "repeatVOff", "over", "overTop", "overLeft", "overWidth", "overHeight",
                                    "overToTop", "overToLeft"}));
}

TEST(SaveArithmetic, SizeTestRefusesALabelNotSmallerThanTheShownPage)
{
    struct Case {
        const char *name;
        int w, h;
        const char *scale;
        bool saved;
    };
    // A label is refused only when neither side is smaller than the shown page. 612 by 700 passes
    // on its height, and so does 700 by 500. At 50 % the page shows as 306 by 396, so 400 by 600
    // is refused.
    const Case cases[] = {
        {"400 x 600 at 100", 400, 600, "100", true},
        {"400 x 600 at 50", 400, 600, "50", false},
        {"exactly the page", 612, 792, "100", false},
        {"equal in width, smaller in height", 612, 700, "100", true},
        {"wider, but shorter", 700, 500, "100", true},
    };
    for (const Case &c : cases) {
        const Result result = compute(letterPage(0, QString(c.scale).toInt(), 0, 0, c.w, c.h), {.scaleText = c.scale});
        EXPECT_EQ(result.outcome, c.saved ? Outcome::Saved : Outcome::NotRequired) << c.name;
        if (!c.saved) {
            EXPECT_EQ(result.message, "The label you are trying to print is smaller than or equal size to the label "
                                      "size.\r\rExtraction not required.")
                << c.name;
            // A refusal still carries one key, extrac, holding False.
            EXPECT_EQ(written(result).order, QStringList({"extrac"})) << c.name;
            EXPECT_EQ(written(result).value["extrac"], "False") << c.name;
        }
    }
}

TEST(SaveArithmetic, NoPageAndUnusableScalesAreRefusedWithoutKeys)
{
    // A default Editor has no page and is refused as NoPage even with a valid scale.
    EXPECT_EQ(compute(Editor{}, {.scaleText = "100"}).outcome, Outcome::NoPage);
    EXPECT_EQ(compute(Editor{}, {.scaleText = "100"}).message, "You need to drop an image onto the window");
    // Empty, blank, non-numeric, zero, negative and 30 % scales are each refused with no keys, so
    // apply has nothing to write; 50 is accepted in the first test.
    for (const char *scale : {"", " ", "0", "abc", "-20", "30"}) {
        const Result result = compute(letterPage(0, 100), {.scaleText = scale});
        EXPECT_EQ(result.outcome, Outcome::BadScale) << '"' << scale << '"';
        EXPECT_EQ(result.message, "To maintain the labels readability you cannot scale it below 50%") << scale;
        EXPECT_TRUE(result.keys.isEmpty()) << scale;
    }
    // Trailing characters do not reach the settings.
    EXPECT_EQ(written(compute(letterPage(0, 85), {.scaleText = "85 %"})).value["extracScale"], "85");
}

TEST(SaveArithmetic, AScaleAbove100IsSavedAs100)
{
    // The page as shown at 100 %: the label's place is not corrected by the scale.
    for (const char *scale : {"100", "101", "150", "999", "1000", "5000"}) {
        // Above 100 the saved scale is 100, and left and top keep their 100 % values, 353 and 706
        // for x 10 and y 20.
        const Written w = written(compute(letterPage(0, 100), {.scaleText = scale}));
        EXPECT_EQ(w.value["extracScale"], "100") << scale;
        EXPECT_EQ(w.value["extracLeft"], "353") << scale;
        EXPECT_EQ(w.value["extracTop"], "706") << scale;
    }
}

TEST(SaveArithmetic, CropTradesWidthAndHeightOnlyWhenTurned)
{
    Editor e = letterPage(90, 100);
    // Rect takes top, left, width, height here, so this crop starts 10 points from the left and 20
    // from the top.
    e.crop = Rect(20, 10, 100, 200);   // top 20, left 10
    const Written w = written(compute(e, {.rotation = 90, .scaleText = "100", .crop = true}));
    // At 90 degrees left and top are not traded (10 and 20 points give 353 and 706), but width and
    // height are: 200 points gives 7056 and 100 gives 3528.
    EXPECT_EQ(w.value["cropLeft"], "353");
    EXPECT_EQ(w.value["cropTop"], "706");
    EXPECT_EQ(w.value["cropWidth"], "7056");   // the crop's height, 200 points
    EXPECT_EQ(w.value["cropHeight"], "3528");
}

TEST(SaveArithmetic, RepeatsCountOnlyInMultipleLabelMode)
{
    Editor e = letterPage(0, 100);
    e.across = 2;
    e.down = 3;
    // The gaps become offsets by the same factor: 28 points gives 988 and 3 gives 106. The across
    // and down counts are written as they stand.
    e.hSpace = 28;   // a 10 mm gap
    e.vSpace = 3;
    const Written on = written(compute(e, {.scaleText = "100", .multipleLabels = true}));
    EXPECT_EQ(on.value["repeatAcross"], "2");
    EXPECT_EQ(on.value["repeatDown"], "3");
    EXPECT_EQ(on.value["repeatHOff"], "988");
    EXPECT_EQ(on.value["repeatVOff"], "106");
    const Written off = written(compute(e, {.scaleText = "100"}));
    EXPECT_EQ(QStringList({off.value["repeatAcross"], off.value["repeatDown"], off.value["repeatHOff"],
                           off.value["repeatVOff"]}),
              QStringList({"1", "1", "0", "0"}));
}

TEST(SaveArithmetic, MoveSectionsAreListedWhenTickedAndClearedWhenNot)
{
    Editor e = letterPage(0, 100);
    // Rects are top, left, width, height and Points are top, left. The first section therefore
    // gives 353, 35, 706 and 1058, and its destination gives 3528 and 106.
    e.moveFrom = {Rect(10, 1, 20, 30), Rect(20, 2, 40, 50)};
    e.moveTo = {Point(100, 3), Point(200, 4)};
    const Written ticked = written(compute(e, {.scaleText = "100", .moveSections = true}));
    EXPECT_EQ(ticked.value["over"], "2");
    // Every list entry is followed by a bar, the last one included.
    EXPECT_EQ(ticked.value["overTop"], "353|706|");
    EXPECT_EQ(ticked.value["overLeft"], "35|71|");
    EXPECT_EQ(ticked.value["overWidth"], "706|1411|");
    EXPECT_EQ(ticked.value["overHeight"], "1058|1764|");
    EXPECT_EQ(ticked.value["overToTop"], "3528|7056|");
    EXPECT_EQ(ticked.value["overToLeft"], "106|141|");

    Editor none = letterPage(0, 100);
    // With the box ticked but no sections, the count is 0 and each list is a lone bar.
    const Written empty = written(compute(none, {.scaleText = "100", .moveSections = true}));
    EXPECT_EQ(empty.value["over"], "0");
    for (const char *key : {"overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft"})
        EXPECT_EQ(empty.value[key], "|") << key;

    // Unticked, sections an old PPD left in the record are switched off.
    const Written unticked = written(compute(e, {.scaleText = "100"}));
    // Unticked, the lists are empty texts rather than a lone bar, whatever sections the editor
    // holds.
    EXPECT_EQ(unticked.value["over"], "0");
    for (const char *key : {"overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft"})
        EXPECT_EQ(unticked.value[key], "") << key;
}

TEST(SaveArithmetic, ApplyWritesFlagCountAndTextsIntoTheRecord)
{
    SettingsRecord record;
    // A stale list already in the record must be replaced, not appended to.
    record.set("overTop", "999|");
    Editor e = letterPage(0, 100);
    // The flag is expected as a bool, the count as a qint32 and the rest as text, and the flag is
    // expected to be found under EXTRAC as well.
    apply(compute(e, {.scaleText = "100", .moveSections = true}), record);
    EXPECT_TRUE(std::holds_alternative<bool>(record.value("EXTRAC")));
    EXPECT_TRUE(record.flag("extrac"));
    EXPECT_TRUE(std::holds_alternative<qint32>(record.value("over")));
    EXPECT_EQ(record.text("overTop"), "|");
    EXPECT_EQ(record.text("extracLeft"), "353");
}

} // namespace
