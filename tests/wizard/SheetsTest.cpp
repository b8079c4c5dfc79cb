/*
 * Tests the modal choice sheets for printer language and resolution. The show helper queues a
 * zero-delay action on the sheet, then calls ShowModalWithin on a plain host widget. The action
 * runs inside the modal loop, inspects the sheet and closes it, and ran confirms that it happened.
 * Each popup change is written straight to UtilityMod::printerVars, so the tests read the record
 * both while a sheet is open and after it closes. The last test checks how the controls follow a
 * resize.
 */
#include "WizardFixture.h"

#include "Artifacts.h"
#include "widgets/Rectangle.h"
#include "wizard/langwin.h"
#include "wizard/reswin.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class SheetsTest : public WizardFixture
{
protected:
    // Shows the sheet as the model page does, acting from inside its modal loop; the sheet
    // must have closed when the call returns.
    template <typename Sheet>
    void show(Sheet *sheet, const std::function<void(Sheet *)> &act)
    {
        bool ran = false;
        // The sheet is the timer's context object, so the action is dropped if the sheet is
        // destroyed first, and ran then stays false.
        QTimer::singleShot(0, sheet, [&] {
            ran = true;
            act(sheet);
        });
        sheet->ShowModalWithin(&window);
        EXPECT_TRUE(ran);
    }

    void SetUp() override
    {
        WizardFixture::SetUp();
        // Visible host that the sheets are shown within.
        window.setGeometry(100, 100, 736, 320);
        window.show();
    }

    QWidget window;
};

TEST_F(SheetsTest, LanguageSheetStartsAtFinAndStoresEachChoice)
{
    // Showing stores "FIN" for the first row before the action runs. Each change is stored at
    // once: index 2 as "E" and index 1 as "IPL". Escape leaves the sheet open, so the OK button
    // closes it.
    show<langwin>(langwin::instance(), [this](langwin *sheet) {
        EXPECT_EQ(UtilityMod::printerVars.text("Language"), "FIN");
        EXPECT_EQ(sheet->Label2->text(), "Select Printer Language");
        EXPECT_EQ(sheet->PopupMenu1->currentText(), "Direct Protocol / Fingerprint");
        TestSupport::saveGrab(sheet, "wizard-langwin");
        sheet->PopupMenu1->setCurrentIndex(2);
        EXPECT_EQ(UtilityMod::printerVars.text("Language"), "E");
        sheet->PopupMenu1->setCurrentIndex(1);
        EXPECT_EQ(UtilityMod::printerVars.text("Language"), "IPL");
        QTest::keyClick(sheet, Qt::Key_Escape);
        EXPECT_TRUE(sheet->isVisible()) << "OK is the only way out";
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    EXPECT_EQ(UtilityMod::printerVars.text("Language"), "IPL");

    // A second showing is a new sheet.
    show<langwin>(langwin::instance(), [](langwin *sheet) {
        EXPECT_EQ(sheet->PopupMenu1->currentIndex(), 0);
        QTest::keyClick(sheet, Qt::Key_Return);
    });
    EXPECT_EQ(UtilityMod::printerVars.text("Language"), "FIN");
}

TEST_F(SheetsTest, ResolutionRows)
{
    // Rows come from splitting DPIOpts on commas, with no trimming or de-duplication and with
    // empty entries kept. A "200" row is put before each entry that is exactly "203", and blanks
    // do not split an entry.
    const std::pair<const char *, QStringList> cases[] = {
        {"203,300,600", {"200", "203", "300", "600"}},
        {"300,600", {"300", "600"}},
        {"203,203", {"200", "203", "200", "203"}},
        {"203, 300", {"200", "203", " 300"}},
        {"203,,300", {"200", "203", "", "300"}},
        {"203 203,300 300", {"203 203", "300 300"}},
    };
    for (const auto &[opts, rows] : cases)
        EXPECT_EQ(reswin::rowsFor(opts), rows) << opts;
}

TEST_F(SheetsTest, ResolutionSheetHoldsTheFirstRowBeforeItShowsAndStoresEachChoice)
{
    // Showing selects the first row, "200", and stores "203" for it in both DPI and DPIOpts. Row 2
    // then stores "300".
    UtilityMod::printerVars.set("DPIOpts", "203,300,600");
    show<reswin>(reswin::instance(), [](reswin *sheet) {
        EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "203") << "row 200";
        EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), "203");
        EXPECT_EQ(sheet->Label2->text(), "Select Printer Resolution");
        TestSupport::saveGrab(sheet, "wizard-reswin");
        sheet->PopupMenu1->setCurrentIndex(2);
        EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "300");
        EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), "300");
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "300");
    EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), "300");
}

TEST_F(SheetsTest, EmptyResolutionRowIsRefusedUntilAnotherIsChosen)
{
    // Row 1 is the empty entry. Choosing it stores an empty DPI, and OK is refused with a message
    // while the sheet stays open; row 2 then stores "600".
    UtilityMod::printerVars.set("DPIOpts", "300,,600");
    show<reswin>(reswin::instance(), [this](reswin *sheet) {
        sheet->PopupMenu1->setCurrentIndex(1);
        EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "");
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        EXPECT_EQ(messages->texts(), QStringList({"You must choose a resolution."}));
        EXPECT_TRUE(sheet->isVisible());
        sheet->PopupMenu1->setCurrentIndex(2);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    });
    EXPECT_EQ(UtilityMod::printerVars.text("DPI"), "600");
    EXPECT_EQ(UtilityMod::printerVars.text("DPIOpts"), "600");
}

TEST_F(SheetsTest, ControlsFollowAResize)
{
    UtilityMod::printerVars.set("DPIOpts", "300,600");
    reswin *sheet = reswin::instance();
    // Shown without a modal loop so its geometry can be read; the final click on OK closes it.
    sheet->show();
    EXPECT_EQ(sheet->PushButton1->geometry(), QRect(552, 210, 69, 20));
    // Growing the sheet by 100 by 40 moves OK right and down by those amounts, widens the text by
    // 100 and leaves the popup where it is.
    sheet->resize(ChoiceSheet::kWidth + 100, ChoiceSheet::kHeight + 40);
    // Delivers the resize so the controls are laid out before their geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(sheet->PushButton1->geometry(), QRect(652, 250, 69, 20)) << "right and bottom";
    EXPECT_EQ(sheet->StaticText1->geometry(), QRect(17, 45, 730, 113)) << "left, top and right";
    EXPECT_EQ(sheet->PopupMenu1->geometry(), QRect(203, 180, 262, 20)) << "left and top";
    EXPECT_EQ(sheet->Rectangle2->geometry(), QRect(0, 0, 770, 290));
    EXPECT_EQ(sheet->Label2->width(), 737);
    QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
}

} // namespace
