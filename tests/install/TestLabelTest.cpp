// The test label: its picture (size, white ground, the fitted text), its bounds, the
// lpr line, and printing on the private cupsd through the size and file choosers.
#include "InstallFixture.h"

#include "admin/DriverMod.h"
#include "install/TestLabel.h"
#include "install/pdfSelect.h"
#include "install/sizeWin.h"
#include "widgets/LayoutFont.h"

#include "Artifacts.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImageReader>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using UtilityMod::drawTestLabel;

// The rectangle of the picture's dark pixels.
QRect ink(const QImage &image)
{
    // The box starts empty, and each pixel darker than mid grey widens it by one cell, so it ends
    // as the bounding box of all dark pixels. A picture with no such pixel gives an empty
    // rectangle, which the caller reports as no text drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The fitting test at a text size, as the label measures it.
bool fits(int size, int width, int height, int margin)
{
    // Width is the fractional advance of "Test Label" cut to whole dots. Height is the
    // word-wrapped box inside the label's width and an almost unbounded height, so a tight width
    // can add wrapped lines. The text fits only when both leave at least `margin` dots spare.
    const QFont font = layoutFont("System", size);
    const int w = int(QFontMetricsF(font).horizontalAdvance("Test Label"));
    const int h = QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, "Test Label").height();
    return width - margin >= w && height - margin >= h;
}

TEST(TestLabelPicture, DotsPerInchFromTheFirstNumber)
{
    // The first number's whole part counts: "300 600" gives 300, "300.9" gives 300 and "600x300"
    // gives 600. An empty string or one with no leading digit gives 0.
    const struct {
        const char *dpi;
        int dots;
    } cases[] = {{"203", 203}, {"300 600", 300}, {"300.9", 300}, {"600x300", 600}, {"", 0}, {"dpi", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(UtilityMod::testLabelDpi(c.dpi), c.dots) << c.dpi;
}

TEST(TestLabelPicture, TwoByOneInchAt203IsWhiteWithTheTextCentredInsideTheMargin)
{
    // At 203 dots per inch, 2 x 1 inches is 2*203 by 1*203, which is 406 x 203 dots.
    const auto label = drawTestLabel(2, 1, 203);
    ASSERT_TRUE(label.refusal.isEmpty()) << label.refusal.toStdString();
    label.image.save(TestSupport::artifactPath("install-test-label-2x1-203dpi"), "PNG");
    EXPECT_EQ(label.image.size(), QSize(406, 203));
    EXPECT_EQ(label.margin, 28);

    // The ground is white, also once saved as JPEG and read back.
    QBuffer jpeg;
    // The label is saved as a JPEG at quality 100 and read back. The four corners and a point near
    // the top middle must still read grey 250 or lighter after compression.
    jpeg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(label.image.save(&jpeg, "JPEG", 100));
    const QImage saved = QImage::fromData(jpeg.data(), "JPEG");
    for (const QPoint corner : {QPoint(0, 0), QPoint(405, 0), QPoint(0, 202), QPoint(405, 202), QPoint(203, 5)})
        EXPECT_GE(qGray(saved.pixel(corner)), 250) << corner.x() << "," << corner.y();

    const QRect box = ink(label.image);
    ASSERT_FALSE(box.isEmpty()) << "no text drawn";
    // With a margin of 28, half is 14, so the ink must lie within QRect(14, 14, 378, 175).
    const int half = label.margin / 2;
    EXPECT_TRUE(QRect(half, half, 406 - 2 * half, 203 - 2 * half).contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    // Column 405 is the last one, so the gaps on the left and on the right may differ by at most 6
    // dots. Down the label the allowed difference is a third of the text height.
    EXPECT_LE(std::abs(box.left() - (405 - box.right())), 6) << "not centred across";
    EXPECT_LE(std::abs(box.top() - (202 - box.bottom())), label.textHeight / 3) << "not centred down";
    // It is the largest text that fits: wide labels are limited by the width.
    EXPECT_GE(box.width(), 406 - 28 - 40);
}

// The search ends where counting down from 8000 one by one would (all the way up for the
// first size, well above the found size for the others).
TEST(TestLabelPicture, FittedSizeIsTheFirstCountingDownFrom8000)
{
    const struct {
        double width, height;
        int dpi;
    } cases[] = {{2, 1, 203}, {4, 6, 300}, {1, 0.5, 203}, {0.5, 0.25, 203}, {2, 0.5, 600}};
    for (const auto &c : cases) {
        const auto label = drawTestLabel(c.width, c.height, c.dpi);
        const int W = label.image.width();
        const int H = label.image.height();
        // Size 1 passes even when it does not fit, because the search stops at the smallest size.
        EXPECT_TRUE(fits(label.textSize, W, H, label.margin) || label.textSize == 1) << c.width << "x" << c.height;
        // `&c == cases` holds only for the first case, which is checked all the way to 8000. The
        // others stop at 3*size+50; for example, a found size of 40 checks sizes 41 to 169.
        const int top = &c == cases ? 8000 : 3 * label.textSize + 50;
        for (int size = label.textSize + 1; size < top; ++size)
            ASSERT_FALSE(fits(size, W, H, label.margin)) << c.width << "x" << c.height << " fits at " << size
                                                         << " above " << label.textSize;
    }
}

TEST(TestLabelPicture, SizesWithoutRoomOrBeyondTheBoundsAreRefused)
{
    const struct {
        double width, height;
        int dpi;
        const char *refusal;
    } cases[] = {
        {0, 1, 203, "too small"},
        {2, -1, 203, "too small"},
        {2, 1, 0, "too small"},
        {0.1, 1, 203, "too small"},        // 20 dots, no wider than the 28-dot margin
        {std::nan(""), 1, 203, "too small"},
        {60, 1, 203, "too large"},
        {30, 30, 300, "too large"},
        {1e300, 1e300, 203, "too large"},
    };
    // Each refused size must give a null image and a refusal containing the expected words. For
    // example, 30 x 30 inches at 300 dots per inch is 9000 dots a side, and NaN or 1e300 must also
    // be refused.
    for (const auto &c : cases) {
        const auto label = drawTestLabel(c.width, c.height, c.dpi);
        EXPECT_TRUE(label.image.isNull()) << c.width << "x" << c.height;
        EXPECT_TRUE(label.refusal.contains(c.refusal)) << c.width << "x" << c.height << ": " << label.refusal.toStdString();
    }
    // Just above the margin the search ends, at the smallest size when nothing fits.
    const auto tiny = drawTestLabel(0.15, 0.15, 203);
    // 0.15 inch at 203 dots per inch is 30.45 dots, cut to 30. That is just above the 28-dot
    // margin, so a picture is made.
    EXPECT_EQ(tiny.image.size(), QSize(30, 30));
    EXPECT_GE(tiny.textSize, 1);
}

TEST(TestLabelCommand, ShapeAndQuoting)
{
    // Every value is wrapped in single quotes, so the blank in the support path stays inside one
    // argument.
    EXPECT_EQ(UtilityMod::testLabelCommand("Shipping", "w288h432", "/Library/Application Support/Tolvane/picTmp.jpg"),
              "lpr -P 'Shipping' -o 'com.apple.print.PageToPaperMappingMediaName=w288h432'  -o 'PageSize=w288h432'"
              "  -o 'media=w288h432' '/Library/Application Support/Tolvane/picTmp.jpg'");

    // The marker's path holds no blank, so an injected command would reach it.
    QTemporaryDir dir(QDir::tempPath() + "/tolvane-inject-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath("marker");
    ASSERT_FALSE(marker.contains(u' '));
    // The single quotes in the name try to close the quoting, and `$(touch …)` is a command
    // substitution that runs wherever it is left unquoted.
    const QString hostile = "Q'; touch " + marker + "; '$(touch " + marker + ")";
    const QString file = "/tmp/a'b $(touch " + marker + ").pdf";

    QProcess control;
    // Run unquoted after `true`, the command substitution creates the marker. This proves the
    // payload really runs, so its absence later means the quoting held.
    control.start("/bin/sh", {"-c", "true " + hostile});
    ASSERT_TRUE(control.waitForFinished());
    ASSERT_TRUE(QFile::exists(marker)) << "the payload must run when pasted unquoted";
    QFile::remove(marker);

    const QString command = UtilityMod::testLabelCommand(hostile, "tolExtrac", file);
    const QString argsFile = dir.filePath("args");
    QProcess sh;
    // A shell function named lpr replaces the real command, so sh parses the whole line but only
    // writes each argument on its own line into argsFile.
    sh.start("/bin/sh", {"-c", "lpr() { for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile + "'; }; " + command});
    ASSERT_TRUE(sh.waitForFinished());
    EXPECT_EQ(sh.exitCode(), 0) << command.toStdString();
    EXPECT_FALSE(QFile::exists(marker)) << command.toStdString();
    QStringList args = QString::fromUtf8(TestSupport::readFile(argsFile)).split('\n');
    // The last argument ends with a newline, so the split leaves one empty trailing entry.
    args.removeLast();
    // The hostile queue name and the file path must come through as single unchanged arguments.
    EXPECT_EQ(args, (QStringList{"-P", hostile, "-o", "com.apple.print.PageToPaperMappingMediaName=tolExtrac", "-o",
                                 "PageSize=tolExtrac", "-o", "media=tolExtrac", file}));
}

class PrintTestLabel : public InstallFixture
{
protected:
    // The options of the queue's only job, once the capture backend has written it.
    static QString capturedOptions(const QString &queue)
    {
        const QStringList jobs = jobsOf(queue, 1);
        EXPECT_EQ(jobs.size(), 1) << queue.toStdString();
        // The job file's name minus its last four characters (".job") names the ".options" file
        // beside it. When the queue has no job, an empty string is returned after the count check
        // has failed.
        return jobs.isEmpty() ? QString() : QString::fromUtf8(TestSupport::readFile(jobs.first().chopped(4) + ".options"));
    }

    QStringList pictureFiles() const
    {
        // Hidden files are listed too, so a dotted picTmp file left behind would still be found.
        return QDir(supportFolder()).entryList({"picTmp*"}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(PrintTestLabel, GeneratedLabelPrintsOnItsMediaAndIsDeleted)
{
    // At 72 points per inch, 2 x 1 inches becomes the media name w144h72.
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    captureUsbPrinter("Tv Label Bench");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));

    ASSERT_TRUE(UtilityMod::Installprinter(1, true));

    const QString options = capturedOptions("TvLabelBench");
    EXPECT_TRUE(options.contains("PageSize=w144h72")) << options.toStdString();
    EXPECT_TRUE(options.contains("media=w144h72")) << options.toStdString();
    // The generated picture must be removed once the job is sent.
    EXPECT_TRUE(pictureFiles().isEmpty()) << pictureFiles().join(", ").toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
}

TEST_F(PrintTestLabel, ALabelThatCannotBeSavedIsReportedAndNothingPrints)
{
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    captureUsbPrinter("Tv Label Unsaved");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    ASSERT_TRUE(UtilityMod::Installprinter(1, false));
    // A file where the support folder belongs: no picture can be made there.
    ASSERT_TRUE(QDir(supportFolder()).removeRecursively());
    TestSupport::writeFile(supportFolder(), "not a folder");

    UtilityMod::PrintTestLabel("TvLabelUnsaved");

    EXPECT_EQ(messages->texts(),
              QStringList{"The test label could not be saved in " + App::instance()->supportLoc() + "."});
    EXPECT_TRUE(jobsOf("TvLabelUnsaved").isEmpty());
    // The file is removed so that later tests can create the folder again.
    QFile::remove(supportFolder());
}

TEST_F(PrintTestLabel, SeveralSizesAskWhichWithoutCancel)
{
    addSize("Small", 1, 0.5);
    addSize("Shipping", 4, 6);
    addSize("Wide", 3, 1);
    captureUsbPrinter("Tv Chooser");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    ASSERT_TRUE(UtilityMod::Installprinter(1, false));

    bool asked = false;
    // The chooser lists the three sizes, each followed by " Test Label". Row 1 is Shipping, 4 x 6
    // inches, so the job must carry w288h432.
    whenModal<sizeWin>([&](sizeWin *chooser) {
        asked = true;
        EXPECT_FALSE(chooser->cancelBtn->isVisible());
        EXPECT_EQ(chooser->sizesPop->count(), 3);
        EXPECT_EQ(chooser->sizesPop->itemText(1), "Shipping Test Label");
        chooser->sizesPop->setCurrentIndex(1);
        chooser->doneBtn->click();
    });
    UtilityMod::PrintTestLabel("TvChooser");

    EXPECT_TRUE(asked);
    const QString options = capturedOptions("TvChooser");
    EXPECT_TRUE(options.contains("PageSize=w288h432")) << options.toStdString();
    EXPECT_TRUE(pictureFiles().isEmpty());
}

TEST_F(PrintTestLabel, ExtractionPrintsTheChosenFileOnTolExtracAndKeepsIt)
{
    addSize("Shipping", 4, 6);
    addSize("Small", 2, 1);
    // With "extrac" set, the label prints a file the user picks on tolExtrac media, and no picture
    // is drawn.
    UtilityMod::printerVars.set("extrac", true);
    captureUsbPrinter("Tv Extraction");
    ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
    ASSERT_TRUE(UtilityMod::Installprinter(1, false));

    QTemporaryDir dir;
    const QString file = dir.filePath("courier label.png");
    QImage page(200, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(file));
    // The file dialog is replaced by one that always returns the PNG made above.
    pdfSelect::setFileChooser([&](QWidget *, const QString &) { return file; });

    // No file recorded yet: the file chooser comes, and no size chooser.
    bool sizeAsked = false;
    whenModal<sizeWin>([&](sizeWin *w) { sizeAsked = true; w->doneBtn->click(); });
    whenModal<pdfSelect>([](pdfSelect *sheet) {
        sheet->browseBtn->click();
        sheet->printBtn->click();
    });
    UtilityMod::PrintTestLabel("TvExtraction");
    // The chooser is reset so that later tests get the ordinary file dialog again.
    pdfSelect::setFileChooser(nullptr);
    QApplication::processEvents();

    EXPECT_FALSE(sizeAsked);
    // The chosen path is recorded for the next test print, and the file itself is kept.
    EXPECT_EQ(UtilityMod::extractionImage, file);
    const QString options = capturedOptions("TvExtraction");
    EXPECT_TRUE(options.contains("PageSize=tolExtrac")) << options.toStdString();
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(PrintTestLabel, ExtractionWithoutAFileTellsTheUserAndPrintsNothing)
{
    addSize("Shipping", 4, 6);
    UtilityMod::printerVars.set("amazSpecial", true);
    // A recorded file that does not exist still leads to the file chooser. Printing without
    // browsing then ends in a message, and no queue is needed.
    UtilityMod::extractionImage = "/nonexistent/label.pdf";
    bool chooserShown = false;

    whenModal<pdfSelect>([&](pdfSelect *sheet) {
        chooserShown = true;
        sheet->printBtn->click();
    });
    UtilityMod::PrintTestLabel("TvNoSuchQueue");

    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(messages->texts(), QStringList{"No label file was selected, so no test label was printed."});
}

TEST_F(PrintTestLabel, UnprintableSizesAreRefusedWithAMessage)
{
    const struct {
        double width, height;
        const char *message;
    } cases[] = {
        {0, 1, "The label size is too small to print a test label on."},
        {80, 2, "The label size is too large to print a test label on."},
    };
    for (const auto &c : cases) {
        // Clearing the sizes each time leaves "Odd" as the only size, so no size chooser appears.
        UtilityMod::sizes.clear();
        addSize("Odd", c.width, c.height);
        // A fresh message collector is made, so each case sees only its own message.
        messages.emplace();
        UtilityMod::PrintTestLabel("TvNoSuchQueue");
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_TRUE(pictureFiles().isEmpty());
    }
    UtilityMod::sizes.clear();
    // With no sizes at all, the refusal comes before any picture or queue is used.
    messages.emplace();
    UtilityMod::PrintTestLabel("TvNoSuchQueue");
    EXPECT_EQ(messages->texts(), QStringList{"This printer has no label sizes, so no test label was printed."});
}

} // namespace
