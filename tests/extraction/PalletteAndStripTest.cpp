/*
 * Tests the areas palette and the label preview strip, each tied to a SelectCanvas editor.
 * labelSheet draws the page whose labels both widgets picture, and fourSections builds rects
 * paired by index with destination points. The palette tests load those pairs and check the row
 * texts, the selection and removal signals, and the thumbnails. The strip tests check where cards
 * land, which blank labels they skip, how they scroll and how they shrink. The last test only
 * saves pictures of both widgets.
 */
#include "extraction/AreasPallette.h"
#include "extraction/PreviewControl.h"
#include "extraction/SelectCanvas.h"

#include "Artifacts.h"
#include "ExtractionFixtures.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page of 3 x 2 labels of 100 x 150 points, each with a dark box, except where blank.
QImage labelSheet(const QList<QPoint> &blank = {})
{
    // Labels are 100 wide and 150 high, so the page holds 3 columns (j) and 2 rows (i); a blank
    // entry is a (column, row) point.
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter g(&page);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (!blank.contains(QPoint(j, i)))
                g.fillRect(QRect(j * 100 + 20, i * 150 + 30, 40 + 10 * j, 60), QColor(40 * j, 0, 90));
    return page;
}

// Source rects and destination points, where from[n] belongs with to[n].
struct Rows {
    QList<RectPtr> from;
    QList<PointPtr> to;
};

Rows fourSections()
{
    Rows r;
    for (int i = 0; i < 4; ++i) {
        r.from.append(makeRect(10 * i, 5, 40, 30));
        r.to.append(makePoint(72 * i, 36));
    }
    return r;
}

} // namespace

TEST(AreasPallette, RowsShowTheDestinationInMillimetresAndShareTheSectionsRect)
{
    AreasPallette palette;
    const Rows rows = fourSections();
    palette.LoadAreas(rows.from, rows.to);
    ASSERT_EQ(palette.areasList()->rowCount(), 4);
    // The palette shows millimetres at 25.4/72 per point: 12.7 and 25.4 are 36 and 72 points, the
    // two coordinates of the second section's point.
    EXPECT_EQ(palette.areasList()->item(1, 1)->text(), QString("X: 12.7\rY: 25.4"));
    EXPECT_EQ(palette.rowTag(2), rows.from.at(2)) << "the very Rect, not a copy";

    rows.to.at(3)->Left = 100;
    rows.to.at(3)->Top = 0;
    // The rect passed here is row 0's, yet row 3 keeps its own tag: the row index chooses the row,
    // and the point supplies the text, 100 pt × 25.4/72 = 35.28 mm.
    palette.AreasMoved(rows.from.at(0), rows.to.at(3), 3);
    EXPECT_EQ(palette.areasList()->item(3, 1)->text(), QString("X: 35.28\rY: 0"));
    EXPECT_EQ(palette.rowTag(3), rows.from.at(3)) << "only the text is rewritten";

    // A section announced before it is placed reads 0 until the owner rewrites it.
    const RectPtr added = makeRect(0, 0, 0, 0);
    palette.AddedArea(added, makePoint(0, 0));
    EXPECT_EQ(palette.areasList()->item(4, 1)->text(), QString("X: 0\rY: 0"));
    // Empty lists clear every row rather than leaving the old ones.
    palette.LoadAreas({}, {});
    EXPECT_EQ(palette.areasList()->rowCount(), 0);
}

TEST(AreasPallette, MinusRemovesTheSelectedRowAndIgnoresAPressWithNone)
{
    AreasPallette palette;
    const Rows rows = fourSections();
    palette.LoadAreas(rows.from, rows.to);
    QSignalSpy remove(&palette, &AreasPallette::RemoveArea);
    QSignalSpy selection(&palette, &AreasPallette::SelectionChanged);
    // With no row selected yet, "-" starts disabled.
    EXPECT_FALSE(palette.areasRemBtn()->isEnabled());

    palette.areasList()->selectRow(2);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(palette.areasRemBtn()->isEnabled());
    palette.areasRemBtn()->click();
    ASSERT_EQ(remove.count(), 1);
    EXPECT_EQ(remove.at(0).at(0).toInt(), 2);
    ASSERT_EQ(palette.areasList()->rowCount(), 3);
    // The old row 3 moves up into row 2, and the removal leaves no row selected.
    EXPECT_EQ(palette.rowTag(2), rows.from.at(3));
    EXPECT_EQ(palette.selectedRow(), -1);

    // "-" stays enabled with nothing selected; the press removes nothing.
    EXPECT_TRUE(palette.areasRemBtn()->isEnabled());
    // The click and the Backspace both reach the palette with nothing selected, and the spy shows
    // neither emitted RemoveArea.
    palette.areasRemBtn()->click();
    QTest::keyClick(palette.areasList(), Qt::Key_Backspace);
    EXPECT_EQ(remove.count(), 1);
    EXPECT_EQ(palette.areasList()->rowCount(), 3);

    // Backspace in the list removes the selected row; forward delete does not.
    palette.areasList()->selectRow(0);
    // Only Backspace is bound to removal, so Delete leaves the selected row 0 in place.
    QTest::keyClick(palette.areasList(), Qt::Key_Delete);
    EXPECT_EQ(palette.areasList()->rowCount(), 3);
    QTest::keyClick(palette.areasList(), Qt::Key_Backspace);
    EXPECT_EQ(remove.count(), 2);
    EXPECT_EQ(remove.at(1).at(0).toInt(), 0);
    EXPECT_EQ(palette.areasList()->rowCount(), 2);
}

TEST(AreasPallette, ChangeSelectionIsNotReportedBack)
{
    AreasPallette palette;
    const Rows rows = fourSections();
    palette.LoadAreas(rows.from, rows.to);
    QSignalSpy selection(&palette, &AreasPallette::SelectionChanged);
    // ChangeSelection is how the owner sets the row, so it must not emit SelectionChanged; an echo
    // would send the owner's own choice back to it.
    palette.ChangeSelection(1);
    EXPECT_EQ(palette.selectedRow(), 1);
    palette.ChangeSelection(-1);
    EXPECT_EQ(palette.selectedRow(), -1);
    EXPECT_EQ(selection.count(), 0);
    // Selecting through ChangeSelection enabled "-", and clearing the selection does not disable
    // it again.
    EXPECT_TRUE(palette.areasRemBtn()->isEnabled());
    QSignalSpy add(&palette, &AreasPallette::AddArea);
    QSignalSpy done(&palette, &AreasPallette::AreasDone);
    palette.areasAddBtn()->click();
    palette.areasDoneBtn()->click();
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(done.count(), 1);
}

TEST(AreasPallette, ThumbnailsFollowTheSharedRectAndSkipNegativeSizes)
{
    SelectCanvas editor;
    editor.setImage(labelSheet());
    editor.xPos = 0;
    editor.yPos = 0;
    AreasPallette palette;
    palette.selCanvas = &editor;
    const RectPtr from = makeRect(30, 20, 40, 60);
    // The palette reads its thumbnail from selCanvas's page through this shared rect, so a later
    // edit of the rect shows on the next paint.
    palette.AddedArea(from, makePoint(0, 0));

    const auto paintCell = [&] {
        QImage cell(120, 50, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter g(&cell);
        // Only column 0 of an existing row is painted by the palette; column 1 and the missing row
        // 1 return false.
        EXPECT_TRUE(palette.areasList_CellTextPaint(g, 0, 0, cell.size()));
        EXPECT_FALSE(palette.areasList_CellTextPaint(g, 0, 1, cell.size()));
        EXPECT_FALSE(palette.areasList_CellTextPaint(g, 1, 0, cell.size()));
        g.end();
        int dark = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                dark += qGray(cell.pixel(x, y)) < 128;
        return dark;
    };
    // 40 x 60 into a 120 x 50 cell: 26 x 40 (shrunk to the height less 10).
    EXPECT_EQ(paintCell(), 26 * 40);
    // The change goes through the shared pointer, so the palette sees the negative width without
    // being told of it.
    from->Width = -40;
    EXPECT_EQ(paintCell(), 0) << "a section dragged up or left is not drawn mirrored";
}

TEST(PreviewStrip, CardsSkipBlankLabelsAndScrollWhenTheyOverflow)
{
    SelectCanvas editor;
    PreviewControl strip;
    labelPreviewCanvas *canvas = strip.previewCanvas();
    ASSERT_EQ(canvas->size(), QSize(818, 221));
    canvas->setSelectionCanvas(&editor);
    // The divisor turns 100 and 150 pixels into inches, and 1e-9 keeps each product from landing
    // just below the whole number the asserts expect.
    editor.setLabelSize(100 / 71.97290431837426 + 1e-9, 150 / 71.97290431837426 + 1e-9,
                        QStringLiteral("in"));
    ASSERT_EQ(editor.labelWid, 100);
    ASSERT_EQ(editor.labelHei, 150);
    // No page yet: no cards, and nothing read from a missing picture.
    EXPECT_TRUE(canvas->cards().isEmpty());

    editor.setImage(labelSheet({QPoint(2, 0)}));
    editor.xPos = 0;
    editor.yPos = 0;
    editor.setAcross(3);
    editor.setDown(2);
    int fullWidth = 0;
    const QList<labelPreviewCanvas::Card> cards = canvas->cards(&fullWidth);
    // Six labels less the blank one at column 2, row 0 leave 5 cards, taken row by row.
    ASSERT_EQ(cards.size(), 5);
    const QList<QPoint> order = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}}; // (column, row)
    for (qsizetype n = 0; n < cards.size(); ++n) {
        EXPECT_EQ(QPoint(cards.at(n).column, cards.at(n).row), order.at(n)) << n;
        // Each card is 100 wide with a gap of 10, so it stands at 10 + n × 110; y = 35 is (221 −
        // 150) / 2 rounded down, so the 150-high card is centred in the 221-high canvas.
        EXPECT_EQ(cards.at(n).at, QPoint(10 + int(n) * 110, 35)) << "no gap for the blank one";
    }
    EXPECT_EQ(fullWidth, 10 + 5 * 110);
    // The scroller's state is checked only after a grab, which lays the strip out and paints it.
    strip.grab();
    EXPECT_FALSE(strip.previewScroller()->isEnabled());

    // Narrower than the cards: the bar opens, and moves them.
    strip.resize(400, 236);
    strip.grab();
    ASSERT_TRUE(strip.previewScroller()->isEnabled());
    // The bar's range is the cards' full width, 560, minus the 400 pixels of strip.
    EXPECT_EQ(strip.previewScroller()->maximum(), 560 - 400);
    strip.previewCanvas_MouseWheel(0, 0, 0, 40);
    EXPECT_EQ(strip.previewScroller()->value(), 0) << "a vertical wheel does not scroll";
    strip.previewCanvas_MouseWheel(0, 0, 30, 0);
    EXPECT_EQ(strip.previewScroller()->value(), 30);
    // The first card at 10 moves left by the 30 scrolled, to −20.
    EXPECT_EQ(canvas->cards().first().at.x(), 10 - 30);
}

TEST(PreviewStrip, ADesignSizedStripShrinksFourBySixLabels)
{
    SelectCanvas editor;
    PreviewControl strip;
    strip.previewCanvas()->setSelectionCanvas(&editor);
    QImage page(900, 432, QImage::Format_RGB32);
    page.fill(Qt::black);
    editor.setImage(page);
    editor.setLabelSize(4.0153, 6.003, QStringLiteral("in"));
    ASSERT_EQ(editor.labelWid, 288);
    ASSERT_EQ(editor.labelHei, 432);
    editor.xPos = 0;
    editor.yPos = 0;
    editor.setAcross(3);
    const QList<labelPreviewCanvas::Card> cards = strip.previewCanvas()->cards();
    ASSERT_EQ(cards.size(), 3);
    // The card height 201 is the canvas's 221 less 10 above and 10 below; the scale 201/432 takes
    // the width 288 to 134.
    EXPECT_EQ(cards.at(0).picture.size(), QSize(134, 201));
    EXPECT_EQ(cards.at(0).at, QPoint(10, 10));
    // Each next card is 134 wide plus a gap of 10: 10, then 154, then 298.
    EXPECT_EQ(cards.at(1).at, QPoint(154, 10));
    EXPECT_EQ(cards.at(2).at, QPoint(298, 10));
}

TEST(PreviewStrip, PicturesOfThePaletteAndTheStrip)
{
    QTemporaryDir dir;
    SelectCanvas editor;
    editor.resize(683, 511);
    editor.setImage(labelSheet({QPoint(2, 0)}));
    editor.setLabelSize(100 / 71.97290431837426 + 1e-9, 150 / 71.97290431837426 + 1e-9,
                        QStringLiteral("in"));
    editor.xPos = 0;
    editor.yPos = 0;
    editor.setAcross(3);
    editor.setDown(2);

    PreviewControl strip;
    strip.previewCanvas()->setSelectionCanvas(&editor);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    TestSupport::saveGrab(&strip, QStringLiteral("extraction-strip"));

    AreasPallette palette;
    palette.selCanvas = &editor;
    palette.resize(211, 400);
    palette.AddedArea(makeRect(30, 20, 40, 60), makePoint(100, 50));
    palette.AddedArea(makeRect(180, 120, 60, 60), makePoint(10, 200));
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    // With row 1 selected, its highlight appears in the saved picture.
    palette.ChangeSelection(1);
    TestSupport::saveGrab(&palette, QStringLiteral("extraction-palette"));
}
