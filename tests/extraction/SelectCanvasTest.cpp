/*
 * Drives the extraction editor's SelectCanvas and SelectControl through a fixture that shows them
 * with a page source wrapping the real PDF reader and counting each open and render. Tests load
 * files with setImageLocation or Event_DropObject and pick pages with setPDFPage. They press,
 * drag, key and wheel either through the canvas's Event_ methods or through real QTest events.
 * Then they check canvas fields, signals from canvas and control, the messages the fixture
 * collects, and grabbed pixels. The counters show that page switches reopen nothing and that drags
 * never render. An event filter checks that a crop-handle drag repaints every pixel it changes.
 * Label points become canvas pixels through at, which adds the view's offset.
 */
#include "extraction/EditorGeometry.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"

#include "Artifacts.h"
#include "TestSupport.h"
#include "EditorFixture.h"
#include "ExtractionFixtures.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ExtractionFixtures;

namespace {

// The real reader source, counting what it opens and renders.
class CountingSource : public PdfPageSource
{
public:
    // Counts through pointers into the fixture's own members, so a test reads the totals directly
    // while the editor holds the source.
    CountingSource(int *renders, int *opens) : m_real(makeReaderPageSource()), m_renders(renders), m_opens(opens) {}
    bool open(const QString &path) override
    {
        // Counted before the real open, so a failed open still adds one.
        ++*m_opens;
        return m_real->open(path);
    }
    QString failure() const override { return m_real->failure(); }
    int pageCount() const override { return m_real->pageCount(); }
    QSizeF pagePointSize(int page) const override { return m_real->pagePointSize(page); }
    QImage render(int page, const QSize &size) override
    {
        // Counted before rendering, so every call is counted whatever it returns.
        ++*m_renders;
        return m_real->render(page, size);
    }

private:
    std::unique_ptr<PdfPageSource> m_real;
    int *m_renders;
    int *m_opens;
};

bool isDark(QRgb pixel)
{
    // A grey level below 80 out of 255 counts as a mark.
    return qGray(pixel) < 80;
}

class EditorTest : public EditorFixture
{
protected:
    // Each test's editor gets a fresh CountingSource wired to that test's counters, so the counts
    // start at zero.
    void SetUp() override { showEditor([this] { return std::make_unique<CountingSource>(&renders, &opens); }); }

    // Label point (lx, ly) as a canvas pixel.
    QPoint at(int lx, int ly) const { return QPoint(canvas->viewX() + lx, canvas->viewY() + ly); }

    int renders = 0;
    int opens = 0;
};

} // namespace

TEST_F(EditorTest, AThreePagePdfFillsThePopupAndShowsTheChosenPage)
{
    const QString pdf = writePdf(dir, QStringLiteral("three.pdf"),
                                 {{QPageSize(QPageSize::Letter), 100, 100},
                                  {QPageSize(QPageSize::Letter), 300, 400},
                                  {QPageSize(QPageSize::Letter), 500, 700}});
    // FileDropped carries the file's extension as it is spelled, here pdf.
    QSignalSpy dropped(canvas, &SelectCanvas::FileDropped);
    canvas->setImageLocation(pdf);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toString(), QString("pdf"));
    // The popup lists page numbers from 1 and is enabled when there is more than one page.
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.itemText(0), QString("1"));
    EXPECT_EQ(pages.itemText(2), QString("3"));
    EXPECT_TRUE(pages.isEnabled());
    // Letter renders at one pixel per point, 612 by 792; the dark pixels show which page is in
    // image2.
    EXPECT_EQ(canvas->image2.size(), QSize(612, 792));
    EXPECT_TRUE(isDark(canvas->image2.pixel(125, 125)));
    EXPECT_FALSE(isDark(canvas->image2.pixel(325, 425)));

    // Pages count from 1, so 2 is the second page.
    canvas->setPDFPage(2);
    EXPECT_EQ(canvas->PDFPage(), 2);
    EXPECT_TRUE(isDark(canvas->image2.pixel(325, 425)));
    EXPECT_FALSE(isDark(canvas->image2.pixel(125, 125)));
    EXPECT_EQ(pages.count(), 3);

    const int before = renders;
    // 2 is already shown, 0 and -1 are below the first page, and 4 is past the third; none of them
    // renders or changes the page.
    for (int page : {2, 0, 4, -1})
        canvas->setPDFPage(page);
    EXPECT_EQ(renders, before) << "the same page, 0 and beyond the count do nothing";
    EXPECT_EQ(canvas->PDFPage(), 2);
    EXPECT_EQ(dropped.count(), 1) << "choosing a page is not a drop";
}

TEST_F(EditorTest, TheDocumentIsOpenedOnceAndEachPageShownIsRenderedOnce)
{
    const QString pdf = writePdf(dir, QStringLiteral("three.pdf"),
                                 {{QPageSize(QPageSize::Letter), 100, 100},
                                  {QPageSize(QPageSize::A4), 300, 400},
                                  {QPageSize(QPageSize::Letter), 500, 700}});
    canvas->setImageLocation(pdf);
    ASSERT_EQ(pages.count(), 3);
    // Spying on the popup's model shows that switching pages never rebuilds it.
    QSignalSpy removed(pages.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(pages.model(), &QAbstractItemModel::rowsInserted);
    // Each switch renders, revisiting page 2 included, on top of the render at load: 1 + 4 = 5 in
    // all.
    const int shown[] = {2, 3, 1, 2};
    for (const int page : shown) {
        canvas->setPDFPage(page);
        EXPECT_EQ(canvas->PDFPage(), page);
    }
    EXPECT_EQ(opens, 1) << "page switches keep the document open";
    EXPECT_EQ(renders, 1 + int(std::size(shown)));
    EXPECT_EQ(removed.count() + inserted.count(), 0) << "the page popup is filled when the document opens";
    // The last page shown is the A4 one, so the picture is 595 by 842.
    EXPECT_EQ(canvas->image2.size(), QSize(595, 842));

    canvas->setImageLocation(pdf);
    EXPECT_EQ(opens, 2) << "loading a file opens it anew";
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EditorTest, AOnePagePdfLeavesTheRepeatedOneAndADisabledPopup)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("one.pdf"), {{QPageSize(QPageSize::Letter)}}));
    // A one-page document leaves the popup with two entries both reading 1, disabled and with no
    // current index.
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.itemText(0), QString("1"));
    EXPECT_EQ(pages.itemText(1), QString("1"));
    EXPECT_FALSE(pages.isEnabled());
    EXPECT_EQ(pages.currentIndex(), -1);
}

TEST_F(EditorTest, EachPageIsRenderedAtItsOwnSizeWithA4RoundedToWholePoints)
{
    const QString pdf = writePdf(dir, QStringLiteral("mixed.pdf"),
                                 {{QPageSize(QPageSize::A4), 100, 100},
                                  {QPageSize(QPageSize::Letter), 100, 700}});
    canvas->setImageLocation(pdf);
    // A4 is 595.276 x 841.89 points: rounded, not cut to 841.
    EXPECT_EQ(canvas->image2.size(), QSize(595, 842));
    EXPECT_TRUE(isDark(canvas->image2.pixel(125, 125)));
    // The second page is rendered at its own size, not the first page's.
    canvas->setPDFPage(2);
    EXPECT_EQ(canvas->image2.size(), QSize(612, 792));
    // The mark near the bottom of the taller Letter page is there, not clipped.
    EXPECT_TRUE(isDark(canvas->image2.pixel(125, 725)));
}

TEST_F(EditorTest, FilesThatDoNotLoadChangeNothing)
{
    const QString good = writePdf(dir, QStringLiteral("good.pdf"), {{QPageSize(QPageSize::Letter)}});
    canvas->setImageLocation(good);
    // cacheKey identifies the shown picture, so an unchanged key means no failed load replaced it.
    const qint64 shown = canvas->image.cacheKey();
    QSignalSpy dropped(canvas, &SelectCanvas::FileDropped);

    QFile broken(QDir(dir.path()).filePath(QStringLiteral("broken.pdf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a pdf at all");
    broken.close();
    const QString png = QDir(dir.path()).filePath(QStringLiteral("label.png"));
    ASSERT_TRUE(cornerMarked(20, 20).save(png));

    QFile text(QDir(dir.path()).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("a text file");
    text.close();
    QFile cut(QDir(dir.path()).filePath(QStringLiteral("cut.pdf")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The first 40 bytes of a good PDF give a truncated document.
    cut.write(whole.read(40));
    cut.close();
    QFile noise(QDir(dir.path()).filePath(QStringLiteral("noise.png")));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    // A fixed byte pattern under a .png name, which the test expects not to decode as a picture.
    for (int i = 0; i < 4096; ++i)
        noise.putChar(char((i * 7919) % 251));
    noise.close();

    // Seven attempts give six messages: the missing.pdf path adds none, and the png given to
    // setImageLocation is refused for its type rather than read.
    canvas->setImageLocation(broken.fileName());
    canvas->setImageLocation(png); // only PDFs come this way
    canvas->setImageLocation(cut.fileName());
    canvas->setImageLocation(QDir(dir.path()).filePath(QStringLiteral("missing.pdf")));
    canvas->Event_DropObject(text.fileName());
    canvas->Event_DropObject(broken.fileName());
    canvas->Event_DropObject(noise.fileName());

    const QString notPdf = QStringLiteral("it is not a PDF document, or it is damaged.");
    const QStringList said = messages.texts();
    ASSERT_EQ(said.size(), 6) << said.join(" | ").toStdString();
    EXPECT_EQ(said.at(0), "The file \"broken.pdf\" cannot be read: " + notPdf);
    EXPECT_EQ(said.at(1), "The file \"label.png\" cannot be read: only PDF files open this way.");
    EXPECT_EQ(said.at(2), "The file \"cut.pdf\" cannot be read: " + notPdf);
    EXPECT_EQ(said.at(3), "The file \"notes.txt\" cannot be read: only PDF, JPEG, PNG and TIFF files can be shown.");
    EXPECT_EQ(said.at(4), "The file \"broken.pdf\" cannot be read: " + notPdf);
    EXPECT_TRUE(said.at(5).startsWith("The file \"noise.png\" cannot be read: it is not a picture that can be shown"))
        << said.at(5).toStdString();
    // None of the failures emits FileDropped or replaces the shown picture.
    EXPECT_EQ(dropped.count(), 0);
    EXPECT_EQ(canvas->image.cacheKey(), shown);
    EXPECT_EQ(canvas->pictureLoc, good) << "a save must name the file that is shown";
}

TEST_F(EditorTest, DroppedFilesKeepTheirExtensionsSpellingAndTransparencyTurnsWhite)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    // Fully transparent pixels must come out white in both image2 and image, while the opaque blue
    // pixel is kept.
    picture.fill(Qt::transparent);
    picture.setPixel(5, 5, qRgba(0, 0, 255, 255));
    const QString png = QDir(dir.path()).filePath(QStringLiteral("Label.PNG"));
    ASSERT_TRUE(picture.save(png));
    QSignalSpy dropped(canvas, &SelectCanvas::FileDropped);
    canvas->Event_DropObject(png);
    ASSERT_EQ(dropped.count(), 1);
    // The extension is passed exactly as spelled in the name, upper case included.
    EXPECT_EQ(dropped.at(0).at(0).toString(), QString("PNG"));
    EXPECT_EQ(canvas->image2.size(), QSize(40, 30));
    EXPECT_EQ(canvas->image2.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas->image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas->image2.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(canvas->pictureLoc, png);

    const QString pdf = writePdf(dir, QStringLiteral("Label.Pdf"), {{QPageSize(QPageSize::Letter)}});
    canvas->setImageLocation(pdf);
    ASSERT_EQ(dropped.count(), 2);
    EXPECT_EQ(dropped.at(1).at(0).toString(), QString("Pdf"));
}

TEST_F(EditorTest, ScaleBeforeALoadIsIgnoredButRotationIsKept)
{
    // With nothing loaded the scale is ignored and stays at 100, but the rotation is stored and
    // applied at the next load.
    canvas->setScale(60);
    EXPECT_EQ(canvas->myScale, 100.0);
    control.setRotation(180);
    EXPECT_EQ(canvas->rotation, 180);
    const QString png = QDir(dir.path()).filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(cornerMarked(612, 792).save(png));
    canvas->Event_DropObject(png);
    EXPECT_EQ(canvas->image.size(), QSize(612, 792));
    // With the kept 180-degree rotation, the loaded image is expected to show red at its
    // bottom-right pixel.
    EXPECT_EQ(canvas->image.pixel(611, 791), qRgb(255, 0, 0));
    control.setScale(50);
    // image is the scaled and turned view: 50 % gives 306 by 396, and a quarter turn swaps it to
    // 396 by 306.
    EXPECT_EQ(canvas->image.size(), QSize(306, 396));
    control.setRotation(90);
    EXPECT_EQ(canvas->image.size(), QSize(396, 306));
    EXPECT_EQ(canvas->image2.size(), QSize(612, 792)) << "the page picture is never turned";
}

TEST_F(EditorTest, LabelSizeCentresResetsTheCropAndKeepsThePage)
{
    // The canvas is 879 by 511 and the default label 287 by 431, centred: (879 - 287) / 2 = 296
    // and (511 - 431) / 2 = 40.
    EXPECT_EQ(canvas->size(), QSize(879, 511));
    EXPECT_EQ(canvas->labelWid, 287);
    EXPECT_EQ(canvas->labelHei, 431);
    EXPECT_EQ(canvas->viewX(), 296);
    EXPECT_EQ(canvas->viewY(), 40);
    ASSERT_TRUE(canvas->cropRect);
    EXPECT_EQ(canvas->cropRect->Width, 287);
    EXPECT_EQ(canvas->cropRect->Height, 431);
    const RectPtr before = canvas->cropRect;
    // setCrops puts in a new rectangle even when turning crops off, so anyone holding the old
    // pointer keeps a detached one.
    canvas->setCrops(false);
    EXPECT_NE(canvas->cropRect, before) << "crops replaces the rectangle whatever its value";
    canvas->xPos = 12;
    // A new label size changes labelWid and labelHei but leaves xPos as it was; 100 by 150 mm
    // gives 283 by 424.
    control.setLabelSize(100, 150, QStringLiteral("mm"));
    EXPECT_EQ(canvas->labelWid, 283);
    EXPECT_EQ(canvas->labelHei, 424);
    EXPECT_EQ(canvas->xPos, 12);
}

TEST_F(EditorTest, ArrowKeysMoveThePageOnlyOnceOneIsLoaded)
{
    QSignalSpy changed(canvas, &SelectCanvas::selectionChanged);
    // Before a page is loaded a key changes nothing and emits nothing; xPos rests at -1.
    canvas->Event_KeyUp(28);
    EXPECT_EQ(canvas->xPos, -1);
    EXPECT_EQ(changed.count(), 0);

    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    struct Case {
        int qtKey;
        int dx, dy;
    };
    // Left and Up add one to the page position, Right and Down subtract one, and every key, A
    // included, emits selectionChanged.
    for (const Case &c : {Case{Qt::Key_Left, 1, 0}, Case{Qt::Key_Right, -1, 0},
                          Case{Qt::Key_Up, 0, 1}, Case{Qt::Key_Down, 0, -1}, Case{Qt::Key_A, 0, 0}}) {
        const int x = canvas->xPos;
        const int y = canvas->yPos;
        const int before = changed.count();
        QTest::keyClick(canvas, Qt::Key(c.qtKey));
        EXPECT_EQ(canvas->xPos, x + c.dx) << c.qtKey;
        EXPECT_EQ(canvas->yPos, y + c.dy) << c.qtKey;
        EXPECT_EQ(changed.count(), before + 1) << "every key, " << c.qtKey;
    }
}

TEST_F(EditorTest, AddingASectionAnnouncesTheSharedObjectsBeforePlacingThem)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    RectPtr seenRect;
    PointPtr seenPoint;
    // Set to 1 in the slot only if the shared rect and point still hold zeros when announced,
    // which shows the signal comes before they are filled in.
    int zerosWhenAnnounced = -1;
    QObject::connect(&control, &SelectControl::AddedMoveSection, [&](RectPtr r, PointPtr p) {
        seenRect = r;
        seenPoint = p;
        zerosWhenAnnounced = r->Left == 0 && r->Top == 0 && r->Width == 0 && p->Left == 0;
    });
    QSignalSpy selection(&control, &SelectControl::MoveSelectionChanged);
    QSignalSpy resized(&control, &SelectControl::ResizedMoveSection);

    // Step 1 is the adding mode; after the drag it falls back to 0.
    canvas->setMoveStep(1);
    const QPoint from = at(50, 60);
    const QPoint to = at(30, 40);
    // Dragging up and left from (50, 60) to (30, 40) leaves the rect at Left 50, Top 60 with width
    // and height of -20 each, not normalised, and the destination starts at the press point.
    canvas->Event_MouseDown(from.x(), from.y());
    canvas->Event_MouseDrag(to.x(), to.y());
    canvas->Event_MouseUp(to.x(), to.y());

    ASSERT_EQ(canvas->MoveFromRects.size(), 1);
    EXPECT_EQ(zerosWhenAnnounced, 1);
    // The announced objects are the same pointers kept in the lists, so later edits reach every
    // slot that kept them.
    EXPECT_EQ(seenRect, canvas->MoveFromRects.at(0));
    EXPECT_EQ(seenPoint, canvas->MoveToPoints.at(0));
    EXPECT_EQ(seenRect->Left, 50);
    EXPECT_EQ(seenRect->Top, 60);
    EXPECT_EQ(seenRect->Width, -20) << "kept as dragged";
    EXPECT_EQ(seenRect->Height, -20);
    EXPECT_EQ(seenPoint->Left, 50);
    EXPECT_EQ(seenPoint->Top, 60);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).toInt(), 0);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(canvas->MoveStep(), 0);
    EXPECT_EQ(canvas->hoverMoveObject, -1);
}

TEST_F(EditorTest, SectionsAreSelectedMovedAndRemovedInModeZero)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    // Both sources span 0 to 100 and both destinations, at 10 and 50, contain (80, 80), so the
    // press hits two sections whichever box is tested.
    canvas->MoveFromRects = {makeRect(0, 0, 100, 100), makeRect(0, 0, 100, 100)};
    canvas->MoveToPoints = {makePoint(10, 10), makePoint(50, 50)};
    canvas->setMoveStep(0);
    QSignalSpy selection(&control, &SelectControl::MoveSelectionChanged);
    QSignalSpy moved(&control, &SelectControl::MovedMoveSection);
    QSignalSpy removed(&control, &SelectControl::RemovedMoveSection);

    // Backspace with nothing selected removes nothing.
    canvas->Event_KeyUp(8);
    EXPECT_EQ(canvas->MoveFromRects.size(), 2);

    const QPoint overlap = at(80, 80);
    canvas->Event_MouseDown(overlap.x(), overlap.y());
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).toInt(), 1) << "the higher index wins";
    // A drag of +15, -5 moves the selected destination from (50, 50) to (65, 45) and emits
    // MovedMoveSection with its index.
    canvas->Event_MouseDrag(overlap.x() + 15, overlap.y() - 5);
    EXPECT_EQ(canvas->MoveToPoints.at(1)->Left, 65);
    EXPECT_EQ(canvas->MoveToPoints.at(1)->Top, 45);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1);
    canvas->Event_MouseUp(overlap.x(), overlap.y());
    EXPECT_EQ(canvas->hoverMoveObject, -1);

    // Outside every section: -1 only when something was selected.
    canvas->Event_MouseDown(at(400, 400).x(), at(400, 400).y());
    // The release cleared the selection, so a press on bare page emits nothing.
    EXPECT_EQ(selection.count(), 1);

    // Selected through the palette, then Backspace.
    canvas->hoverMoveObject = 0;
    canvas->Event_KeyUp(8);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(canvas->MoveFromRects.size(), 1);
    EXPECT_EQ(canvas->MoveToPoints.size(), 1);
    EXPECT_EQ(canvas->hoverMoveObject, -1);

    // In page mode, step -1, Backspace is ignored even with an index set.
    canvas->setMoveStep(-1);
    canvas->hoverMoveObject = 0;
    canvas->Event_KeyUp(8);
    EXPECT_EQ(canvas->MoveFromRects.size(), 1) << "Backspace in page mode removes nothing";
}

TEST_F(EditorTest, CropHandlesAreDraggedWithTheMouse)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    canvas->setCrops(true);
    canvas->cropRect->Top = 30;
    canvas->cropRect->Height = 100;
    canvas->cropRect->Left = 20;
    canvas->cropRect->Width = 100;
    // The top handle's middle, through real mouse events.
    const QPoint handle = at(70, 30);
    QTest::mouseMove(canvas, handle);
    // Handle 0 is the top one, shown with the vertical resize cursor.
    EXPECT_EQ(canvas->hoverCropHandle(), 0);
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeVerCursor);
    QTest::mousePress(canvas, Qt::LeftButton, {}, handle);
    // Dragged to 5 above the label, the top edge stops at 0 while the bottom stays at 130, so the
    // height grows to 130.
    QTest::mouseMove(canvas, at(70, -5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(70, -5));
    EXPECT_EQ(canvas->cropRect->Top, 0);
    EXPECT_EQ(canvas->cropRect->Height, 130);

    // Over the page away from the handles: the open hand.
    QTest::mouseMove(canvas, at(200, 300));
    EXPECT_EQ(canvas->hoverCropHandle(), -1);
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(EditorTest, AGrabAFewPixelsOffAHandleTakesTheHandleNotThePage)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    canvas->setCrops(true);
    struct Case {
        const char *name;
        QPoint press;   // label point
        QPoint offset;  // the drag
        Rect crop;      // top, left, width, height after it
    };
    // The crop starts at Left 40, Top 50, 150 x 200; the handles' middles are at x 115, y 150;
    // the bars are 4 pixels thick, one outside the frame's edge and three inside.
    const Case cases[] = {
        {"4 above the top bar", {115, 45}, {0, 20}, Rect(65, 40, 150, 185)},
        {"4 below the bottom bar", {118, 254}, {0, -30}, Rect(50, 40, 150, 174)},
        {"4 left of the left bar", {35, 156}, {10, 0}, Rect(50, 45, 145, 200)},
        {"4 right of the right bar", {194, 146}, {-20, 0}, Rect(50, 40, 134, 200)},
    };
    // Each case starts from the same crop and page position, so its result does not depend on the
    // case before it.
    for (const Case &c : cases) {
        *canvas->cropRect = Rect(50, 40, 150, 200);
        canvas->xPos = -1;
        canvas->yPos = -1;
        const QPoint press = at(c.press.x(), c.press.y());
        QTest::mouseMove(canvas, press);
        EXPECT_NE(canvas->hoverCropHandle(), -1) << c.name;
        QTest::mousePress(canvas, Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas, press + c.offset);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, press + c.offset);
        EXPECT_EQ(canvas->xPos, -1) << c.name << ": the page stays";
        EXPECT_EQ(canvas->yPos, -1) << c.name << ": the page stays";
        // Off the bar, the edge jumps to the mouse rather than moving by the offset. The press at
        // y 45 dragged 20 down to 65 leaves Top 65 and Height 250 - 65 = 185. The left press at 35
        // moved to 45 leaves Left 45 and Width 190 - 45 = 145.
        EXPECT_EQ(canvas->cropRect->Top, c.crop.Top) << c.name;
        EXPECT_EQ(canvas->cropRect->Left, c.crop.Left) << c.name;
        EXPECT_EQ(canvas->cropRect->Width, c.crop.Width) << c.name;
        EXPECT_EQ(canvas->cropRect->Height, c.crop.Height) << c.name;
    }
    // Further off, the page is grabbed.
    const QPoint page = at(115, 50 - 12);
    QTest::mouseMove(canvas, page);
    EXPECT_EQ(canvas->hoverCropHandle(), -1);
    QTest::mousePress(canvas, Qt::LeftButton, {}, page);
    QTest::mouseMove(canvas, page + QPoint(5, 5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, page + QPoint(5, 5));
    EXPECT_EQ(canvas->xPos, -6);
    TestSupport::saveGrab(&control, QStringLiteral("extraction-crop-handles"));
}

TEST_F(EditorTest, DraggingThePageOrACropHandleNeverRendersOrRebuildsThePicture)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::A4)}}));
    // The load itself is the one render.
    ASSERT_EQ(renders, 1);
    const qint64 shown = canvas->image.cacheKey();
    QSignalSpy changed(canvas, &SelectCanvas::selectionChanged);

    const QPoint grab = at(100, 100);
    QTest::mouseMove(canvas, grab);
    ASSERT_TRUE(canvas->hoverObj);
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    // Five moves of (4, 3) end 20, 15 from the grab, and each emits selectionChanged; the repaint
    // between steps must reuse the picture.
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(canvas, grab + QPoint(step * 4, step * 3));
        control.grab(); // a repaint after each step
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(20, 15));
    // The grabbed page point stays under the mouse.
    EXPECT_EQ(canvas->xPos, -1 - 20);
    EXPECT_EQ(canvas->yPos, -1 - 15);
    EXPECT_EQ(changed.count(), 5);

    canvas->setCrops(true);
    // The crop starts as the whole label, so the right handle's middle is at x labelWid, half way
    // down.
    const QPoint right = at(canvas->labelWid, canvas->labelHei / 2);
    QTest::mouseMove(canvas, right);
    ASSERT_EQ(canvas->hoverCropHandle(), 1);
    QTest::mousePress(canvas, Qt::LeftButton, {}, right);
    QTest::mouseMove(canvas, right - QPoint(40, 0));
    control.grab();
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, right - QPoint(40, 0));
    EXPECT_EQ(canvas->cropRect->Width, canvas->labelWid - 40);

    // Neither drag rendered a page or rebuilt image, whose cacheKey is unchanged.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(canvas->image.cacheKey(), shown);
}

// Collects the regions the canvas is asked to paint.
class PaintedRegions : public QObject
{
public:
    // Grows across paints until a test resets it.
    QRegion painted;

protected:
    // Adds the region of every paint event to painted and returns false, so the paint itself still
    // happens.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

TEST_F(EditorTest, ACropHandleDragRepaintsEveryPixelItChanges)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::A4)}}));
    canvas->xPos = 40;
    canvas->yPos = 380;
    canvas->setCrops(true);
    PaintedRegions regions;
    canvas->installEventFilter(&regions);
    using namespace EditorGeometry;
    struct Case {
        const char *name;
        int handle;
        QPoint from; // label point on the handle
        QPoint to;
    };
    // The crop starts at Left 40, Top 50, 150 x 200.
    const Case cases[] = {
        {"top shrinks", TopHandle, {115, 50}, {115, 90}},
        {"top grows past the label", TopHandle, {115, 50}, {115, -30}},
        {"right shrinks", RightHandle, {190, 150}, {120, 150}},
        {"right grows", RightHandle, {190, 150}, {260, 170}},
        {"bottom stops at its minimum", BottomHandle, {115, 250}, {115, 20}},
        {"left grows", LeftHandle, {40, 150}, {5, 150}},
        {"left shrinks", LeftHandle, {40, 150}, {100, 150}},
    };
    for (const Case &c : cases) {
        *canvas->cropRect = Rect(50, 40, 150, 200);
        canvas->update();
        QCoreApplication::processEvents();
        const QImage before = canvas->grab().toImage();
        QTest::mouseMove(canvas, at(c.from.x(), c.from.y()));
        ASSERT_EQ(canvas->hoverCropHandle(), c.handle) << c.name;
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(c.from.x(), c.from.y()));
        QCoreApplication::processEvents();
        // Only the paints caused by the move are collected; the press's own paints are cleared
        // first.
        regions.painted = QRegion();
        QTest::mouseMove(canvas, at(c.to.x(), c.to.y()));
        // Waits for at least one paint, since the update after the move is delivered later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !regions.painted.isEmpty(); }));
        const QRegion painted = regions.painted;
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(c.to.x(), c.to.y()));
        QCoreApplication::processEvents();
        // The move must not repaint the whole canvas.
        EXPECT_NE(painted.boundingRect(), canvas->rect()) << c.name << ": only the frame's area";
        const QImage after = canvas->grab().toImage();
        int stale = 0;
        QPoint first(-1, -1);
        // A pixel that differs between the grabs but lies outside the painted region would stay
        // stale on screen; the first one found is reported.
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y) && !painted.contains(QPoint(x, y))) {
                    if (!stale)
                        first = QPoint(x, y);
                    ++stale;
                }
        EXPECT_EQ(stale, 0) << c.name << ": first at " << first.x() << "," << first.y();
    }
}

TEST_F(EditorTest, PaintingSettlesTheLabelAndTheScrollBars)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    // 12.5 inches: 899 points on an 879-pixel canvas.
    control.setLabelSize(12.5, 6, QStringLiteral("in"));
    canvas->settleView();
    // A label wider than the canvas keeps a 20-pixel margin: viewX is 20 and the scroll range is
    // 899 + 40 - 879 = 60.
    EXPECT_EQ(canvas->viewX(), 20);
    EXPECT_TRUE(control.horizScroller()->isEnabled());
    EXPECT_EQ(control.horizScroller()->maximum(), 899 + 40 - 879);
    EXPECT_FALSE(control.vertScroller()->isEnabled());
    // At the maximum the label's right edge sits 20 pixels from the canvas's right edge, and
    // settling again must not move it.
    control.horizScroller()->setValue(60);
    canvas->settleView();
    canvas->settleView();
    EXPECT_EQ(canvas->viewX(), 20 - 60) << "repeated paints do not drift";
    EXPECT_EQ(canvas->viewX() + canvas->labelWid, 879 - 20);

    // A 4-inch label fits, so the bar is disabled, reset to 0, and the label is centred at 296
    // again.
    control.setLabelSize(4, 6, QStringLiteral("in"));
    canvas->settleView();
    EXPECT_FALSE(control.horizScroller()->isEnabled());
    EXPECT_EQ(control.horizScroller()->value(), 0);
    EXPECT_EQ(canvas->viewX(), 296);

    // The wheel moves the scroll bars, within their ranges.
    control.setLabelSize(12.5, 6, QStringLiteral("in"));
    canvas->settleView();
    // The bar ends at 60, its maximum, so the wheel is held to the range.
    canvas->Event_MouseWheel(0, 0, 500, 30);
    EXPECT_EQ(control.horizScroller()->value(), 60);
    // A disabled bar goes back to 0 at the next paint.
    canvas->settleView();
    EXPECT_EQ(control.vertScroller()->value(), 0);
    EXPECT_EQ(canvas->viewY(), 40);
}

TEST_F(EditorTest, PaintingReportsItselfAndSetsTheTitle)
{
    QSignalSpy redrew(&control, &SelectControl::RedrewCanvas);
    control.grab();
    // RedrewCanvas is emitted once per paint, even with no page loaded.
    EXPECT_EQ(redrew.count(), 1) << "also with no page";
    EXPECT_EQ(control.windowTitle(), QString());
    EXPECT_EQ(canvas->emptyPrompt(), QString("Drag and Drop The PDF You Just Saved Here"));
    // The empty prompt changes with adjusting.
    canvas->adjusting = true;
    EXPECT_EQ(canvas->emptyPrompt(), QString("Drag and Drop PDF To Print Here"));

    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"), {{QPageSize(QPageSize::Letter)}}));
    // The window may paint while the document is read.
    redrew.clear();
    control.grab();
    EXPECT_EQ(redrew.count(), 1);
    EXPECT_EQ(control.windowTitle(), QString("Click and Drag the image to reposition"));

    // A zero label width makes the paint return before RedrewCanvas, so the count stays at 1.
    canvas->labelWid = 0;
    control.grab();
    EXPECT_EQ(redrew.count(), 1) << "an empty label stops the paint before it reports";
}

TEST_F(EditorTest, SectionsOfNegativeSizeAreNotDrawnMirrored)
{
    canvas->setImageLocation(writePdf(dir, QStringLiteral("p.pdf"),
                                      {{QPageSize(QPageSize::Letter), 0, 0}}));
    // Sections are drawn in step 0.
    canvas->setMoveStep(0);
    // The same hint band either way: one section, first of no size.
    canvas->MoveFromRects = {makeRect(40, 40, 0, 0)};
    canvas->MoveToPoints = {makePoint(200, 200)};
    const QImage without = control.grab().toImage();
    // Its source is the black mark at the page's corner; mirrored, it would paint it up and
    // to the left of its destination.
    canvas->MoveFromRects.first()->Width = -30;
    canvas->MoveFromRects.first()->Height = -30;
    const QImage with = control.grab().toImage();
    int differ = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                if (!differ)
                    first = QPoint(x, y);
                ++differ;
            }
    // Every pixel must match, so a section of negative size draws the same as one of no size.
    EXPECT_EQ(differ, 0) << first.x() << "," << first.y();
}

TEST_F(EditorTest, ScreenshotsOfTheEditor)
{
    const QString pdf = writeShippingPdf(dir, QStringLiteral("shipping.pdf"));
    control.grab();
    // saveGrab returns the grabbed image, which the end of the test checks pixel by pixel.
    TestSupport::saveGrab(&control, QStringLiteral("extraction-editor-empty"));
    canvas->setImageLocation(pdf);
    canvas->xPos = 50;
    canvas->yPos = 410;
    TestSupport::saveGrab(&control, QStringLiteral("extraction-editor-page"));

    canvas->setCrops(true);
    canvas->cropRect->Left = 10;
    canvas->cropRect->Top = 20;
    canvas->cropRect->Width = 260;
    canvas->cropRect->Height = 380;
    TestSupport::saveGrab(&control, QStringLiteral("extraction-editor-crop"));

    canvas->setCrops(false);
    canvas->MoveFromRects = {makeRect(140, 20, 120, 40), makeRect(290, 180, 90, 90)};
    canvas->MoveToPoints = {makePoint(360, 150), makePoint(20, 180)};
    canvas->setMoveStep(0);
    // Index 1 is drawn as the selected section.
    canvas->hoverMoveObject = 1;
    const QImage sections = TestSupport::saveGrab(&control, QStringLiteral("extraction-editor-sections"));
    // The selected section's outline is blue.
    const QPoint outline = at(180 + 1, 20 + 45);
    EXPECT_EQ(sections.pixel(outline), qRgb(0x0C, 0x6A, 0xFE));
}
