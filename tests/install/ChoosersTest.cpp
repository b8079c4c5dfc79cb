// The test label's two sheets: the size chooser and the label file chooser.
#include "InstallFixture.h"

#include "install/pdfSelect.h"
#include "install/sizeWin.h"

#include "Artifacts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds on SettingsFixture alone: the sheets need the stored sizes and the stored pick, not the
// cupsd that InstallFixture asserts is running.
class Choosers : public SettingsFixture
{
protected:
    void TearDown() override
    {
        // The choosers set below capture the test's locals by reference, so the hook must be gone
        // before those locals are.
        pdfSelect::setFileChooser(nullptr);
        // A pick made by one test would otherwise be the starting pick of the next.
        UtilityMod::extractionImage.clear();
        SettingsFixture::TearDown();
    }

    // Shows the sheet modally; `step` runs once it is up, and must close it.
    template <typename Sheet>
    static void showAndRun(Sheet *sheet, const std::function<void()> &step)
    {
        // Queued before the show: a zero-delay timer can only fire from the event loop that runs
        // while the sheet is up.
        QTimer::singleShot(0, step);
        sheet->ShowModalWithin(nullptr);
    }
};

// Four sizes with "Shipping" twice: a duplicate name stays two rows, each shown with " Test Label"
// added, as rows 1 and 2 check.
TEST_F(Choosers, SizeWinListsTheSizesAndAnswersTheChosenIndex)
{
    for (const char *name : {"Small", "Shipping", "Shipping", "Wide"})
        addSize(name, 2, 1);

    // The answer is the chosen row as text; with row -1 the chooser stays on row 0 and answers
    // "0", while row 3 chosen and confirmed by Return answers "3".
    const struct {
        int row;               // -1: Print at once
        bool byReturn;
        const char *response;
    } cases[] = {{-1, false, "0"}, {-1, true, "0"}, {2, false, "2"}, {3, true, "3"}};
    for (const auto &c : cases) {
        // A new chooser for each case, so no answer carries over from the one before.
        sizeWin chooser;
        EXPECT_TRUE(chooser.response.isEmpty());
        ASSERT_EQ(chooser.sizesPop->count(), 4);
        EXPECT_EQ(chooser.sizesPop->currentIndex(), 0) << "a new chooser starts at the first row";
        EXPECT_EQ(chooser.sizesPop->itemText(1), "Shipping Test Label");
        EXPECT_EQ(chooser.sizesPop->itemText(2), "Shipping Test Label");
        showAndRun(&chooser, [&] {
            if (c.row >= 0)
                chooser.sizesPop->setCurrentIndex(c.row);
            // Return in the combo box must finish the sheet just as the Done button does.
            if (c.byReturn)
                QTest::keyClick(chooser.sizesPop, Qt::Key_Return);
            else
                chooser.doneBtn->click();
        });
        EXPECT_EQ(chooser.response, c.response) << c.row;
        // Answering also hides the sheet, whichever way it was given.
        EXPECT_FALSE(chooser.isVisible());
    }
}

// Escape never closes the chooser; Cancel closes it with no answer, and with Cancel hidden the
// only way out is Done, which answers the first row.
TEST_F(Choosers, SizeWinIgnoresEscapeAndCancelLeavesNoAnswer)
{
    addSize("Small", 2, 1);
    addSize("Wide", 3, 1);
    for (const bool cancelShown : {true, false}) {
        sizeWin chooser;
        if (!cancelShown)
            chooser.cancelBtn->hide();
        // Read inside the step, while the sheet is still meant to be up, and checked after the
        // modal showing returns.
        bool openAfterEscape = false;
        showAndRun(&chooser, [&] {
            QTest::keyClick(&chooser, Qt::Key_Escape);
            openAfterEscape = chooser.isVisible();
            if (cancelShown)
                chooser.cancelBtn->click();
            else
                chooser.doneBtn->click();
        });
        EXPECT_TRUE(openAfterEscape) << cancelShown;
        // An empty response is how a caller tells a cancel from a chosen row 0.
        EXPECT_EQ(chooser.response, cancelShown ? "" : "0");
    }
}

// Pins the sheet's size and the places of its button and heading in pixels, so any change to the
// form's layout or fonts shows up here.
TEST_F(Choosers, SizeWinLooksAsLaidOut)
{
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    sizeWin chooser;
    chooser.show();
    EXPECT_EQ(chooser.size(), QSize(670, 176));
    EXPECT_EQ(chooser.doneBtn->geometry(), QRect(301, 142, 69, 20));
    EXPECT_EQ(chooser.Label2->mapTo(&chooser, QPoint()), QPoint(15, 8));
    EXPECT_EQ(chooser.Label2->text(), "Select Current Label Size");
    TestSupport::saveGrab(&chooser, "install-sizeWin");
}

// The open list shows every row whole, also the longest size name.
TEST_F(Choosers, SizeWinListIsAsWideAsItsLongestRow)
{
    // The second name is longer than the first, so the open list has to grow past the width of the
    // closed combo box.
    addSize("Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6);
    addSize("Label 1/2 x 1/4 inches 12.7 x 6.35 mm wide-gap roll", 1, 1);
    addSize("Small", 1, 1);
    sizeWin chooser;
    chooser.show();
    chooser.sizesPop->showPopup();
    QAbstractItemView *list = chooser.sizesPop->view();
    // The list's geometry is only settled once its window is exposed; measuring earlier could read
    // sizes that are not yet final.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QFontMetrics metrics(list->font());
    // For each row the room from the row's left edge to the viewport's right edge must hold the
    // row's full text in the list's own font.
    for (int row = 0; row < chooser.sizesPop->count(); ++row) {
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        const int needed = metrics.horizontalAdvance(chooser.sizesPop->itemText(row));
        EXPECT_GE(list->viewport()->width() - shown.left(), needed) << chooser.sizesPop->itemText(row).toStdString();
    }
    // Proves the list grew beyond the combo box rather than cutting its rows short.
    EXPECT_GT(list->window()->width(), chooser.sizesPop->width()) << "the longest row is wider than the popup";
    TestSupport::saveGrab(list->window(), "install-sizeWin-list-open");
    chooser.sizesPop->hidePopup();
}

// Return in the read-only field prints at once: the sheet answers true and the pick stored before
// stays as it was.
TEST_F(Choosers, PdfSelectPrintAtOnceChangesNothing)
{
    UtilityMod::extractionImage = "/earlier/label.pdf";
    pdfSelect *sheet = pdfSelect::instance();
    EXPECT_TRUE(sheet->locFld->isReadOnly());
    QTimer::singleShot(0, [sheet] { QTest::keyClick(sheet->locFld, Qt::Key_Return); });
    const bool printed = sheet->ShowModalWithin(nullptr);
    // Lets the events queued as the sheet closed run before the stored pick is read.
    QApplication::processEvents();
    EXPECT_TRUE(printed);
    EXPECT_EQ(UtilityMod::extractionImage, "/earlier/label.pdf");
}

// Escape and the sheet's close are its cancel: it answers so, and a file browsed to
// before is not kept as the pick.
TEST_F(Choosers, PdfSelectEscapeAndCloseCancel)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("label.png");
    TestSupport::writeFile(png, "png");
    // The chooser hook stands in for the file dialog and always returns the existing png.
    pdfSelect::setFileChooser([&](QWidget *, const QString &) { return png; });
    const std::pair<const char *, std::function<void(pdfSelect *)>> ways[] = {
        {"Escape", [](pdfSelect *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }},
        {"close", [](pdfSelect *sheet) { sheet->close(); }},
    };
    for (const auto &[what, cancel] : ways) {
        UtilityMod::extractionImage = "/earlier/label.pdf";
        // The sheet deletes itself once closed, which the QPointer turns into null; each pass then
        // asks instance() for a new sheet.
        QPointer<pdfSelect> sheet = pdfSelect::instance();
        // The structured binding is copied into an init-capture, since a lambda cannot name a
        // structured binding before C++20.
        QTimer::singleShot(0, [sheet, cancelWay = cancel] {
            // Browsing stores its pick at once (the next test shows it), so the cancel has to put
            // the earlier pick back.
            sheet->browseBtn->click();
            cancelWay(sheet);
        });
        EXPECT_FALSE(sheet->ShowModalWithin(nullptr)) << what;
        QApplication::processEvents();
        EXPECT_EQ(UtilityMod::extractionImage, "/earlier/label.pdf") << what;
        // qWaitFor keeps polling until the pointer is null or its five-second default runs out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; })) << what << ": the sheet is gone once closed";
    }
}

// Each click takes the next entry of `picks`: the pdf is kept, the empty answer (a cancelled
// dialog) and the missing gone.pdf leave the pdf in place, and the png replaces it.
TEST_F(Choosers, PdfSelectBrowseKeepsTheLastExistingPick)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("first label.pdf");
    const QString png = dir.filePath("second.png");
    TestSupport::writeFile(pdf, "%PDF-1.4\n");
    TestSupport::writeFile(png, "png");

    // Four entries for four clicks; takeFirst needs an entry left for each click.
    QStringList picks = {pdf, "", dir.filePath("gone.pdf"), png};
    QStringList filters;
    pdfSelect::setFileChooser([&](QWidget *, const QString &filter) {
        // Recorded so the test can check, after the sheet closes, that each browse offered pdf,
        // jpg, jpeg and png.
        filters << filter;
        return picks.takeFirst();
    });
    pdfSelect *sheet = pdfSelect::instance();
    const struct {
        QString field;
        QString image;
    } after[] = {{pdf, pdf}, {pdf, pdf}, {pdf, pdf}, {png, png}};   // cancelled, then missing: unchanged
    showAndRun(sheet, [&] {
        for (const auto &expected : after) {
            sheet->browseBtn->click();
            EXPECT_EQ(sheet->locFld->text(), expected.field);
            EXPECT_EQ(UtilityMod::extractionImage, expected.image);
            // Browsing never closes the sheet, whether or not the pick was kept.
            EXPECT_TRUE(sheet->isVisible());
        }
        TestSupport::saveGrab(sheet, "install-pdfSelect");
        sheet->printBtn->click();
    });
    QApplication::processEvents();
    // Print keeps the last accepted pick, the png.
    EXPECT_EQ(UtilityMod::extractionImage, png);
    for (const QString &filter : filters)
        EXPECT_TRUE(filter.contains("*.pdf") && filter.contains("*.jpg") && filter.contains("*.jpeg")
                    && filter.contains("*.png"))
            << filter.toStdString();

    // The next showing is a new sheet with an empty field.
    EXPECT_TRUE(pdfSelect::instance()->locFld->text().isEmpty());
    // This sheet was never shown, so no close deletes it; the test deletes it itself.
    delete pdfSelect::instance();
}

} // namespace
