/*
 * Checks the editor's pure geometry functions against tables of cases with hand-worked numbers.
 * These cover label sizes from units and centring on a fixed 879 x 511 canvas, rounding and
 * bounding of rendered page sizes, and quarter turns and scaling of a page picture. Further cases
 * cover crop handle drags, hit zones and bars, section hits and cuts, scroll bars, thumbnails,
 * millimetre text, strip layout and blank cards. Rect and Point both take the vertical coordinate
 * first. The only fixture used is cornerMarked, to trace where pixel (0, 0) lands.
 */
#include "extraction/EditorGeometry.h"
#include "extraction/PdfPageSource.h"

#include "ExtractionFixtures.h"

#include <gtest/gtest.h>

using namespace EditorGeometry;

TEST(EditorGeometry, LabelSizeUsesTheStoredFactorsAndCentresOnTheCanvas)
{
    struct Case {
        double w, h;
        const char *unit;
        QSize label;
        QPoint corner; // on an 879 x 511 canvas
    };
    // 4 inches gives 287, not 288, and 4.0153 inches reaches 288, so the factor times the size is
    // truncated. "MM" matches "mm", while "cm" and an empty unit give the inch result. Centring is
    // (879 - 287) / 2 = 296 and (511 - 431) / 2 = 40. Likewise (511 - 424) / 2 = 43.5 drops to 43.
    const Case cases[] = {
        {4, 6, "in", {287, 431}, {296, 40}},
        {100, 150, "mm", {283, 424}, {298, 43}},
        {100, 150, "MM", {283, 424}, {298, 43}},
        {4, 6, "cm", {287, 431}, {296, 40}},
        {4, 6, "", {287, 431}, {296, 40}},
        {4.0153, 6, "in", {288, 431}, {295, 40}},
        // Wider than the canvas: the corner is negative, the fraction dropped toward zero.
        {12.5, 6, "in", {899, 431}, {-10, 40}},
    };
    for (const Case &c : cases) {
        const QSize label = labelPoints(c.w, c.h, QString::fromLatin1(c.unit));
        EXPECT_EQ(label, c.label) << c.w << " x " << c.h << " " << c.unit;
        EXPECT_EQ(centred(QSize(879, 511), label), c.corner) << c.w << " x " << c.h << c.unit;
    }
    // The editor's starting label, before any size is set: 295.5 and 39.5 give 295 and 39.
    EXPECT_EQ(centred(QSize(879, 511), QSize(288, 432)), QPoint(295, 39));
}

TEST(EditorGeometry, PdfPagesOfFractionalPointsRoundToTheNearestPoint)
{
    // Each side is rounded to the nearest point: 595.276 gives 595, 841.89 gives 842, 288.4 gives
    // 288 and 431.6 gives 432.
    EXPECT_EQ(pagePixels(QSizeF(595.276, 841.89)), QSize(595, 842));
    EXPECT_EQ(pagePixels(QSizeF(612, 792)), QSize(612, 792));
    EXPECT_EQ(pagePixels(QSizeF(288.4, 431.6)), QSize(288, 432));
}

TEST(EditorGeometry, PagesPastThePixelBoundAreRenderedScaledDownInProportion)
{
    struct Case {
        QSize page, picture;
    };
    // Both sides are scaled by one factor and the fractions dropped. At 4097 x 4096 the factor is
    // about 0.99988, giving 4096.5 and 4095.5, then 4096 x 4095. At 30000 x 20000 it is about
    // 0.16722, giving 5016 x 3344. 4096 x 4096 and 16384 x 1024 both have exactly the bound's
    // pixel count. At 100000 x 1 the side bound scales the height to 0.16, which drops to 0.
    const Case cases[] = {
        {{612, 792}, {612, 792}},
        {{4096, 4096}, {4096, 4096}},        // at the pixel bound
        {{4097, 4096}, {4096, 4095}},        // one column past it
        {{16384, 1024}, {16384, 1024}},      // at the side bound and the pixel bound
        {{16385, 100}, {16384, 99}},         // one point past the side bound
        {{14400, 14400}, {4096, 4096}},
        {{30000, 20000}, {5016, 3344}},
        {{100000, 1}, {}},                   // no pixel of height is left: refused
        {{0, 792}, {}},
    };
    for (const Case &c : cases) {
        const QSize picture = boundedPixels(c.page, kMaxPagePixels, kMaxPageSide);
        EXPECT_EQ(picture, c.picture) << c.page.width() << " x " << c.page.height();
        // This holds for every case, including the refused ones, whose empty size has zero pixels.
        EXPECT_LE(qint64(picture.width()) * picture.height(), kMaxPagePixels);
    }
}

TEST(EditorGeometry, TurningCopiesPixelsExactlyAndScalingDropsFractions)
{
    // The page's only non-white pixel is red at (0, 0).
    const QImage page = ExtractionFixtures::cornerMarked(612, 792);
    struct Case {
        int rotation;
        double percent;
        QSize size;
        QPoint corner; // where pixel (0, 0) lands, at 100 %
    };
    // A quarter turn moves the top-left pixel to the top-right (791, 0), so the turn is clockwise.
    // At 33.3 % the turned 792 x 612 page gives 263.7 x 203.8, which drop to 263 x 203. Scaled
    // cases skip the pixel check.
    const Case cases[] = {
        {0, 100, {612, 792}, {0, 0}},     {90, 100, {792, 612}, {791, 0}},
        {180, 100, {612, 792}, {611, 791}}, {270, 100, {792, 612}, {0, 611}},
        {0, 50, {306, 396}, {-1, -1}},    {0, 75, {459, 594}, {-1, -1}},
        {90, 33.3, {263, 203}, {-1, -1}},
    };
    for (const Case &c : cases) {
        const QImage shown = displayed(page, c.rotation, c.percent);
        EXPECT_EQ(shown.size(), c.size) << c.rotation << "/" << c.percent;
        EXPECT_EQ(displayedSize(page.size(), c.rotation, c.percent), c.size);
        EXPECT_EQ(shown.format(), QImage::Format_RGB32);
        if (c.corner.x() < 0)
            continue;
        EXPECT_EQ(shown.pixel(c.corner), qRgb(255, 0, 0)) << c.rotation;
        // Exactly one non-white pixel after the turn proves no pixel was smoothed into its
        // neighbours.
        int marked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                marked += shown.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(marked, 1) << "an exact copy blends nothing, at " << c.rotation;
    }
    // A turn that is not a multiple of 90 degrees gives a null picture.
    EXPECT_TRUE(displayed(page, 45, 100).isNull());
}

TEST(EditorGeometry, CropHandleDragsKeepTheOppositeEdgeAndTheLimits)
{
    struct Case {
        const char *name;
        Rect start;
        int handle, lx, ly;
        Rect end;
    };
    // Label 287 x 431. Rect takes Top, Left, Width, Height.
    const Case cases[] = {
        {"top above the label", {30, 20, 100, 100}, TopHandle, 50, -5, {0, 20, 100, 130}},
        {"top inside", {30, 20, 100, 100}, TopHandle, 50, 60, {60, 20, 100, 70}},
        {"top below the bottom", {30, 20, 100, 100}, TopHandle, 50, 200, {200, 20, 100, 10}},
        {"bottom above the top", {30, 20, 100, 100}, BottomHandle, 50, 10, {30, 20, 100, 10}},
        {"bottom past the label", {30, 20, 100, 100}, BottomHandle, 50, 900, {30, 20, 100, 401}},
        {"right past the label", {30, 20, 100, 100}, RightHandle, 500, 50, {30, 20, 267, 100}},
        {"right left of the left edge", {30, 20, 100, 100}, RightHandle, 5, 50, {30, 20, 10, 100}},
        {"left before the label", {30, 20, 100, 100}, LeftHandle, 0, 50, {30, 0, 120, 100}},
        {"left inside", {30, 20, 100, 100}, LeftHandle, 70, 50, {30, 70, 50, 100}},
        {"size of exactly 10 stays", {30, 20, 100, 100}, RightHandle, 30, 50, {30, 20, 10, 100}},
    };
    for (const Case &c : cases) {
        Rect r = c.start;
        // The label is 287 x 431. The edge opposite a dragged handle stays where it was unless the
        // 10-point minimum pushes it. A top dragged to -5 clamps to 0 and leaves a height of 130.
        // A bottom dragged to 900 stops at 431 - 30 = 401. A top dragged to 200 stays at 200, with
        // the height held at 10.
        dragCropHandle(r, c.handle, c.lx, c.ly, 287, 431);
        EXPECT_EQ(r.Top, c.end.Top) << c.name;
        EXPECT_EQ(r.Left, c.end.Left) << c.name;
        EXPECT_EQ(r.Width, c.end.Width) << c.name;
        EXPECT_EQ(r.Height, c.end.Height) << c.name;
    }
}

TEST(EditorGeometry, CropHandleZonesReachPastTheirBarsAndExcludeTheirBorders)
{
    // Crop Left 20, Top 30, 100 x 100 with the label's corner at canvas (296, 40):
    // L 316, T 70, middles 366 and 120. A zone reaches 6 across its edge and 9 along it.
    const Rect crop(30, 20, 100, 100);
    const QPoint view(296, 40);
    struct Case {
        int x, y, handle;
    };
    const Case cases[] = {
        {316, 120, LeftHandle},   {321, 128, LeftHandle},  {311, 112, LeftHandle},  {322, 120, NoHandle},
        {310, 120, NoHandle},     {316, 129, NoHandle},    {416, 120, RightHandle}, {421, 120, RightHandle},
        {366, 70, TopHandle},     {366, 65, TopHandle},    {374, 75, TopHandle},    {357, 70, NoHandle},
        {366, 64, NoHandle},      {366, 170, BottomHandle}, {366, 175, BottomHandle}, {366, 176, NoHandle},
        {200, 200, NoHandle},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cropHandleAt(crop, view, c.x, c.y), c.handle) << c.x << "," << c.y;
}

TEST(EditorGeometry, CropHandleBarsSitAtTheEdgeMiddles)
{
    // Bars are 10 long and 4 thick, centred on each edge's middle: 366 across and 120 down. The
    // top and left bars start one pixel outside the edge (69, 315). The bottom and right bars
    // start two pixels before QRect's last row and column (170 - 2, 415 - 2).
    const QList<QRect> bars = cropHandleBars(QRect(316, 70, 100, 101));
    ASSERT_EQ(bars.size(), 4);
    EXPECT_EQ(bars.at(0), QRect(361, 69, 10, 4));  // top
    EXPECT_EQ(bars.at(1), QRect(361, 168, 10, 4)); // bottom
    EXPECT_EQ(bars.at(2), QRect(315, 115, 4, 10)); // left
    EXPECT_EQ(bars.at(3), QRect(413, 115, 4, 10)); // right
}

TEST(EditorGeometry, SectionHitTestPrefersTheHigherIndexAndIgnoresNegativeSizes)
{
    const QList<RectPtr> from = {makeRect(0, 0, 100, 100), makeRect(0, 0, 100, 100),
                                 makeRect(0, 0, -50, -50)};
    const QList<PointPtr> to = {makePoint(10, 10), makePoint(50, 50), makePoint(200, 200)};
    const QPoint view(20, 20);
    // With the view at (20, 20), section 0 starts at (30, 30) and section 1 at (70, 70). (100,
    // 100) lies in both, and the later one wins.
    EXPECT_EQ(sectionAt(from, to, view, 100, 100), 1) << "the overlap";
    EXPECT_EQ(sectionAt(from, to, view, 40, 40), 0);
    EXPECT_EQ(sectionAt(from, to, view, 30, 40), -1) << "the left border is outside";
    EXPECT_EQ(sectionAt(from, to, view, 200, 200), -1);
    // Section 2 starts at (220, 220). Had its -50 size been flipped, it would reach back over
    // (210, 210); the test requires a miss.
    EXPECT_EQ(sectionAt(from, to, view, 210, 210), -1) << "a negative size holds nothing";
}

TEST(EditorGeometry, SectionsAreCutOnlyAtTheLabelsRightAndBottomEdges)
{
    const Rect from(0, 0, 100, 60);
    // Point(400, 250) places the section 250 across and 400 down, so the cut leaves 287 - 250 = 37
    // by 431 - 400 = 31. With false, no cut is made.
    EXPECT_EQ(sectionDrawSize(from, Point(400, 250), 287, 431, true), QSize(37, 31));
    EXPECT_EQ(sectionDrawSize(from, Point(400, 250), 287, 431, false), QSize(100, 60));
    EXPECT_EQ(sectionDrawSize(from, Point(-20, -30), 287, 431, true), QSize(100, 60));
    // Beyond the label the cut leaves nothing to draw.
    EXPECT_FALSE(drawable(sectionDrawSize(from, Point(10, 300), 287, 431, true)));
    // A size with a negative side is not drawable.
    EXPECT_FALSE(drawable(QSize(-20, -20)));
}

TEST(EditorGeometry, ScrollBarsOpenOnlyWhenTheLabelDoesNotFit)
{
    // The bar opens when offset plus size passes the canvas. 20 + 859 = 879 just fits the 879
    // canvas, and 20 + 860 does not.
    EXPECT_EQ(scrollAxis(879, 20, 900).enabled, true);
    EXPECT_EQ(scrollAxis(879, 20, 900).maximum, 61);
    EXPECT_EQ(scrollAxis(879, 295, 289).enabled, false);
    EXPECT_EQ(scrollAxis(879, 20, 859).enabled, false) << "a label that just fits";
    EXPECT_EQ(scrollAxis(879, 20, 860).enabled, true);
}

TEST(EditorGeometry, ThumbnailsShrinkToTheCellButNeverGrow)
{
    // The cell is 120 x 50 with 5 kept clear on each side. 30 x 20 stays its own size and is
    // centred at (45, 15). 220 x 20 is halved to 110 x 10. 40 x 200 is scaled by 0.2 to 8 x 40.
    EXPECT_EQ(thumbnailRect(QSize(120, 50), 30, 20), QRect(45, 15, 30, 20));
    EXPECT_EQ(thumbnailRect(QSize(120, 50), 220, 20), QRect(5, 20, 110, 10));
    EXPECT_EQ(thumbnailRect(QSize(120, 50), 40, 200), QRect(56, 5, 8, 40));
}

TEST(EditorGeometry, DestinationsReadInMillimetres)
{
    // Points are converted at 25.4 / 72 mm each, and X comes from Point's second value. So 36
    // gives 12.7 and 72 gives 25.4, 100 gives 35.28 and -10 gives -3.53. The two lines are joined
    // by a carriage return.
    EXPECT_EQ(destinationText(Point(72, 36)), QString("X: 12.7\rY: 25.4"));
    EXPECT_EQ(destinationText(Point(0, 100)), QString("X: 35.28\rY: 0"));
    EXPECT_EQ(destinationText(Point(-10, 0)), QString("X: 0\rY: -3.53"));
}

TEST(EditorGeometry, StripCardsFitTheCanvasHeight)
{
    const Rect whole(0, 0, 288, 432);
    const StripLayout s = stripLayout(QSize(818, 221), 288, 432, whole);
    // 134 x 201 keeps the 288 x 432 ratio, and 201 + 20 = 221 is the canvas height.
    EXPECT_EQ(s.P, 134);
    EXPECT_EQ(s.Q, 201);
    EXPECT_EQ(s.R, 134);
    EXPECT_EQ(s.S, 201);
    EXPECT_EQ(s.U, 10);
    // High enough: own size, centred when there is room to spare.
    const StripLayout tall = stripLayout(QSize(818, 500), 288, 432, Rect(0, 0, 100, 50));
    EXPECT_EQ(tall.f, 1.0);
    EXPECT_EQ(tall.P, 288);
    EXPECT_EQ(tall.R, 100);
    // With a 500-high canvas, (500 - 432) / 2 = 34.
    EXPECT_EQ(tall.U, 34);
    EXPECT_EQ(stripLayout(QSize(818, 452), 288, 432, whole).U, 10) << "Q + 20 equal to H";
    EXPECT_EQ(stripSource(Rect(5, 10, 100, 50), QPoint(-1, 3), 1, 2, 7, 9), QPoint(223, 67));
}

TEST(EditorGeometry, BlankCardsIgnoreTheirFirstRowAndColumn)
{
    QImage card(20, 30, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    EXPECT_TRUE(isBlankCard(card));
    // Black pixels in column 0 and row 0 are ignored, so the card still counts as blank.
    card.setPixel(0, 12, qRgb(0, 0, 0));
    card.setPixel(7, 0, qRgb(0, 0, 0));
    EXPECT_TRUE(isBlankCard(card));
    // A single value of 254 in the red channel is enough to make the card not blank.
    card.setPixel(19, 29, qRgb(254, 255, 255));
    EXPECT_FALSE(isBlankCard(card));
}
