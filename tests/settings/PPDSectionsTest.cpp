/*
 * Pins the text of the PPD page-size sections and resolution entries. The fixture's addSize fills
 * the size list that UtilityMod::MakeSizes reads, along with defaultSizeIndex and the extrac,
 * extracPageWidth and extracPageHeight values of printerVars. Kinds 1 to 4 pick the PageSize,
 * PageRegion, ImageableArea or PaperDimension section, and each section ends with the tolExtrac
 * entry. MakeDPIs is tested on its own, with the line ending and quote set by hand.
 */
#include "SettingsFixture.h"

#include <QLocale>

namespace {

using PageSizes = SettingsFixture;

const char kLabel2x1[] = "Label 2 x 1 inches 50.8 x 25.4 mm";

TEST_F(PageSizes, TwoByOneInchExampleBytes)
{
    // Inches become points at 72 per inch, so 2 x 1 gives 144 x 72, and the entry is named
    // w144h72.
    addSize(kLabel2x1, 2, 1);
    // Kind 1 wraps the dimensions in a setpagedevice call. The tolExtrac entry follows the list
    // with the extraction page, here 655 x 842.
    EXPECT_EQ(UtilityMod::MakeSizes(1),
              "*DefaultPageSize: w144h72\r"
              "*PageSize w144h72/Label 2 x 1 inches 50.8 x 25.4 mm:               "
              "\"<</PageSize[144 72]/ImagingBBox null>>setpagedevice\"\r"
              "*PageSize tolExtrac/Extract From Page:               "
              "\"<</PageSize[655 842]/ImagingBBox null>>setpagedevice\"\r");
    EXPECT_EQ(UtilityMod::MakeSizes(2),
              "*DefaultPageRegion: w144h72\r"
              "*PageRegion w144h72/Label 2 x 1 inches 50.8 x 25.4 mm:               "
              "\"<</PageSize[144 72]/ImagingBBox null>>setpagedevice\"\r"
              "*PageRegion tolExtrac/Extract From Page:               "
              "\"<</PageSize[655 842]/ImagingBBox null>>setpagedevice\"\r");
    // ImageableArea spans the whole page, from the origin 0.0 0.0 to the full width and height.
    EXPECT_EQ(UtilityMod::MakeSizes(3),
              "*DefaultImageableArea: w144h72\r"
              "*ImageableArea w144h72/Label 2 x 1 inches 50.8 x 25.4 mm:               \"0.0 0.0 144 72\"\r"
              "*ImageableArea tolExtrac/Extract From Page:               \"0.0 0.0 655 842\"\r");
    EXPECT_EQ(UtilityMod::MakeSizes(4),
              "*DefaultPaperDimension: w144h72\r"
              "*PaperDimension w144h72/Label 2 x 1 inches 50.8 x 25.4 mm:               \"144 72\"\r"
              "*PaperDimension tolExtrac/Extract From Page:               \"655 842\"\r");
    // Kind 0 and kind 5, on either side of 1 to 4, each give an empty text.
    EXPECT_EQ(UtilityMod::MakeSizes(0), "");
    EXPECT_EQ(UtilityMod::MakeSizes(5), "");
}

TEST_F(PageSizes, DefaultLineFollowsIndexAndExtraction)
{
    // Two sizes: a is 144 x 72 points, and b, at 4 x 6 inches, is 288 x 432.
    addSize("a", 2, 1);
    addSize("b", 4, 6);
    // The index counts from zero, so 1 picks b. Both -1 and 2 lie outside the list and fall back
    // to the first size. A set extrac flag overrides the index and names tolExtrac.
    const struct {
        qint32 index;
        bool extrac;
        const char *defaultLine;
    } cases[] = {
        {-1, false, "*DefaultPageSize: w144h72\r"},
        {1, false, "*DefaultPageSize: w288h432\r"},
        {2, false, "*DefaultPageSize: w144h72\r"}, // left behind by an earlier printer
        {1, true, "*DefaultPageSize: tolExtrac\r"},
    };
    for (const auto &c : cases) {
        UtilityMod::defaultSizeIndex = c.index;
        UtilityMod::printerVars.set("extrac", c.extrac);
        const QString section = UtilityMod::MakeSizes(1);
        EXPECT_TRUE(section.startsWith(c.defaultLine)) << c.index << " " << section.toStdString();
        // There are always three entries: both sizes and the extraction page, whichever default is
        // chosen.
        EXPECT_EQ(section.count("*PageSize "), 3);
        EXPECT_TRUE(section.endsWith("Extract From Page:               "
                                     "\"<</PageSize[655 842]/ImagingBBox null>>setpagedevice\"\r"));
    }
    // An index past the end must stay as it is, because MakeSizes only reads it. The text False
    // stands here where the cases above set a flag.
    UtilityMod::defaultSizeIndex = 2;
    UtilityMod::printerVars.set("extrac", "False");
    (void)UtilityMod::MakeSizes(1);
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 2) << "writing the sections changes no state";
}

TEST_F(PageSizes, EmptyListNamesTheExtractionPage)
{
    // With no sizes, the default names the extraction page whether or not extrac is set.
    for (bool extrac : {true, false}) {
        UtilityMod::printerVars.set("extrac", extrac);
        EXPECT_EQ(UtilityMod::MakeSizes(4), "*DefaultPaperDimension: tolExtrac\r"
                                            "*PaperDimension tolExtrac/Extract From Page:               \"655 842\"\r");
    }
}

TEST_F(PageSizes, ExtractionPageTextsAreCopiedAsTheyStand)
{
    // A text and a number each go into the entry as written, with no rounding or formatting: 595.3
    // stays 595.3.
    UtilityMod::printerVars.set("extracPageWidth", "595.3");
    UtilityMod::printerVars.set("extracPageHeight", qint32(842));
    EXPECT_TRUE(UtilityMod::MakeSizes(3).contains("tolExtrac/Extract From Page:               \"0.0 0.0 595.3 842\""));
    // With both keys gone, the entry shows 655 842.
    UtilityMod::printerVars.remove("extracPageWidth");
    UtilityMod::printerVars.remove("extracPageHeight");
    EXPECT_TRUE(UtilityMod::MakeSizes(4).contains("\"655 842\""));
}

// A keyword stands once in an option (cupstestppd fails a PPD that repeats one): sizes of
// equal dimensions share the first one's entry, and a default on a later one names it.
TEST_F(PageSizes, EqualSizesShareTheFirstOnesEntry)
{
    // inch and mm are both 144 x 72 points. forty is 40 x 20 millimetres, which is 113.4 x 56.7
    // points and rounds to 113 x 57.
    addSize("inch", 2, 1);
    addSize("forty", 40, 20, true);
    addSize("mm", 50.8, 25.4, true);
    // Index 2 is mm, whose entry is merged into the one for inch, so the default line names
    // w144h72.
    UtilityMod::defaultSizeIndex = 2;
    for (qint32 kind = 1; kind <= 4; ++kind) {
        // Splitting on the carriage return and skipping empty parts leaves one item per line.
        const QStringList lines = UtilityMod::MakeSizes(kind).split(u'\r', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << kind; // the default, two sizes, the extraction page
        EXPECT_TRUE(lines.at(0).endsWith(": w144h72")) << lines.at(0).toStdString();
        EXPECT_TRUE(lines.at(1).contains(" w144h72/inch:")) << lines.at(1).toStdString();
        EXPECT_TRUE(lines.at(2).contains(" w113h57/forty:")) << lines.at(2).toStdString();
        EXPECT_TRUE(lines.at(3).contains(" tolExtrac/")) << lines.at(3).toStdString();
    }
}

TEST_F(PageSizes, NumbersIgnoreTheUsersDecimalComma)
{
    const QLocale previous;
    // Under a German locale with isComma set, 4 x 6.25 inches must still come out as 288 450, and
    // the extraction page as 655 842, with no decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    App::instance()->isComma = 1;
    addSize("Label 4 x 6.25", 4, 6.25);
    EXPECT_TRUE(UtilityMod::MakeSizes(1).contains("[288 450]"));
    EXPECT_TRUE(UtilityMod::MakeSizes(3).contains("\"0.0 0.0 288 450\""));
    EXPECT_TRUE(UtilityMod::MakeSizes(3).contains("\"0.0 0.0 655 842\""));
    // The previous default locale is restored so that later tests format numbers as before.
    QLocale::setDefault(previous);
}

TEST(Resolutions, Entries)
{
    // TEST runs without the fixture, so the line ending and quote that MakeDPIs writes are set
    // here.
    UtilityMod::eol = "\r";
    UtilityMod::spe = "\"";
    // Entries are split on commas and kept as written, duplicates included. An entry with no space
    // is doubled: 203 gives [203 203]. In an entry with spaces, each space becomes x in the name,
    // and the first two space-separated parts go into the array, so 300  600 gives 300xx600dpi and
    // [300 ]. An empty entry gives dpi and [ ].
    const struct {
        const char *list;
        const char *lines;
    } cases[] = {
        {"203", "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"},
        {"203,300 600",
         "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"
         "*Resolution 300x600dpi/300 600 DPI: \"<</HWResolution[300 600]>>setpagedevice\"\r"},
        {"203,203",
         "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"
         "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"},
        {"203, 300",
         "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"
         "*Resolution x300dpi/ 300 DPI: \"<</HWResolution[ 300]>>setpagedevice\"\r"},
        {"300  600", "*Resolution 300xx600dpi/300  600 DPI: \"<</HWResolution[300 ]>>setpagedevice\"\r"},
        {"203,",
         "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\r"
         "*Resolution dpi/ DPI: \"<</HWResolution[ ]>>setpagedevice\"\r"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::MakeDPIs(c.list), c.lines) << c.list;
    // Three entries give three Resolution lines.
    EXPECT_EQ(UtilityMod::MakeDPIs("203,300,600").count("*Resolution "), 3);
}

} // namespace
