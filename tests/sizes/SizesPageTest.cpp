/*
 * Tests the main window's label-size page by driving it with real mouse and key events, then
 * checking the size popup, the custom-entry widgets, the size list and the shared UtilityMod size
 * store. SetUp shows the window, waits until it is exposed and switches the stacked panel to index
 * 9, where every test starts. The helpers read the popup and the list as text and check that
 * preset mode and custom mode are shown consistently. Tests call messages.emplace() before the
 * clicks whose messages they compare, and then read messages->texts().
 */
#include "../settings/SettingsFixture.h"

#include "Artifacts.h"

#include "app/Window1.h"
#include "widgets/WindowLayout.h"
#include "sizes/SizesPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// The main window on the wizard's sizes page.
class SizesPageTest : public SettingsFixture
{
protected:
    // The window has to be exposed before QTest clicks can reach its widgets. processEvents lets
    // the switch to index 9 settle before a test begins.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        TestSupport::holdFixtureCredentials();
        window = Window1::instance();
        panel = window->PagePanel3;
        page = window->sizesPage();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        panel->setCurrentIndex(9);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        SettingsFixture::TearDown();
    }

    // Lists every popup entry in order, including the trailing "Add Other Label Size" row.
    QStringList popupRows() const
    {
        QStringList rows;
        for (int i = 0; i < page->sizesPop->count(); ++i)
            rows << page->sizesPop->itemText(i);
        return rows;
    }

    // The list's rows as "name|marker".
    QStringList listRows() const
    {
        QStringList rows;
        // Column 3 holds "Default" for the default row and is empty for the other rows.
        for (int r = 0; r < page->sizesLst->rowCount(); ++r)
            rows << page->sizesLst->item(r, 0)->text() + u'|' + page->sizesLst->item(r, 3)->text();
        return rows;
    }

    // The mode is decided by whether the popup is hidden. Each custom-entry widget must be hidden
    // exactly when the popup shows, and the description label must carry the matching mode text. A
    // mismatch is a non-fatal failure that names the widget, so the mode is still returned.
    bool inCustomMode() const
    {
        const bool custom = page->sizesPop->isHidden();
        for (QWidget *w : {static_cast<QWidget *>(page->widTxt), static_cast<QWidget *>(page->heiTxt),
                           static_cast<QWidget *>(page->sizNameFld), static_cast<QWidget *>(page->sizeCancelBtn),
                           static_cast<QWidget *>(page->measPop)})
            EXPECT_EQ(w->isHidden(), !custom) << qPrintable(w->objectName());
        EXPECT_EQ(page->sizeDesclbl->text(), custom ? SizeEditor::customModeText() : SizeEditor::presetModeText());
        return custom;
    }

    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Clicks the centre of the row's first cell in viewport coordinates, as a user would, then
    // checks that the page reports that row as selected.
    void selectRow(int row)
    {
        const QRect cell = page->sizesLst->visualRect(page->sizesLst->model()->index(row, 0));
        QTest::mouseClick(page->sizesLst->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(page->selectedRow(), row);
    }

    // keyClicks appends to whatever the fields already hold, so callers rely on them being empty.
    void typeCustom(const QString &name, const QString &width, const QString &height)
    {
        QTest::keyClicks(page->sizNameFld, name);
        QTest::keyClicks(page->widTxt, width);
        QTest::keyClicks(page->heiTxt, height);
    }

    TestSupport::TempRoot root;
    // These pointers are set in SetUp and are not owned by the fixture.
    Window1 *window = nullptr;
    QStackedWidget *panel = nullptr;
    SizesPage *page = nullptr;
};

// The popup holds eleven rows: ten presets and the custom row. The unit popup lists mm first but
// opens on in, and changing the unit relabels both placeholders.
TEST_F(SizesPageTest, OpensOnThePresetsInPresetMode)
{
    const QStringList rows = popupRows();
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows.first(), "Label 2 x 1 inches 50.8 x 25.4 mm");
    EXPECT_EQ(rows.last(), "Add Other Label Size");
    EXPECT_EQ(page->sizesPop->currentIndex(), 0);
    EXPECT_FALSE(inCustomMode());
    EXPECT_FALSE(page->custsizebut->isHidden());
    EXPECT_EQ(page->measPop->itemText(0), "mm");
    EXPECT_EQ(page->measPop->currentText(), "in");
    EXPECT_EQ(page->widTxt->placeholderText(), "Width (in)");
    EXPECT_EQ(page->heiTxt->placeholderText(), "Height (in)");

    page->measPop->setCurrentIndex(0);
    EXPECT_EQ(page->widTxt->placeholderText(), "Width (mm)");
    EXPECT_EQ(page->heiTxt->placeholderText(), "Height (mm)");
}

// Each Add click reports only the first field that fails, in the order name, width, height. Four
// clicks therefore give four messages, and a height of 0 draws the range message. Typed text stays
// in place and nothing is stored.
TEST_F(SizesPageTest, EmptyFieldsAreReportedOneByOneInTheirOrder)
{
    click(page->custsizebut);
    ASSERT_TRUE(inCustomMode());
    EXPECT_TRUE(page->custsizebut->isHidden());

    messages.emplace();
    click(page->sizeAddBtn);
    QTest::keyClicks(page->sizNameFld, "Shelf");
    click(page->sizeAddBtn);
    QTest::keyClicks(page->widTxt, "2");
    click(page->sizeAddBtn);
    QTest::keyClicks(page->heiTxt, "0");
    click(page->sizeAddBtn);
    EXPECT_EQ(messages->texts(), QStringList({"Please enter a name for this label size",
                                              "Please enter a width for this label size",
                                              "Please enter a height for this label size",
                                              "Please enter a height above 0 and up to 39.37 in for this label size"}));
    EXPECT_TRUE(inCustomMode());
    EXPECT_EQ(page->sizNameFld->text(), "Shelf");
    EXPECT_EQ(page->widTxt->text(), "2");
    EXPECT_EQ(page->sizesLst->rowCount(), 0);
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
}

TEST_F(SizesPageTest, ANameWithAReadersKeywordIsRefusedWithItsMessage)
{
    // Each name is refused with exactly one message. Cancelling at the end of a pass returns the
    // page to preset mode, so the next pass can click custsizebut again.
    for (const char *name : {"Shelf DefaultPageSize: w1h1", "Shelf *QuasiSet9 x"}) {
        click(page->custsizebut);
        page->sizNameFld->setText(name);
        page->widTxt->setText("50");
        page->heiTxt->setText("25");
        messages.emplace();
        click(page->sizeAddBtn);
        ASSERT_EQ(messages->texts().size(), 1) << name;
        EXPECT_TRUE(messages->texts().at(0).startsWith("Please enter a name without ")) << name;
        EXPECT_TRUE(inCustomMode());
        EXPECT_EQ(page->sizNameFld->text(), name) << "left for the user to change";
        EXPECT_EQ(page->sizesLst->rowCount(), 0);
        click(page->sizeCancelBtn);
    }
}

// Choosing the last popup row enters custom mode just as custsizebut does. The name is stored with
// its spaces as typed. The expected "w142h71" equals 50 and 25 mm scaled by 72/25.4 and rounded
// (141.7 becomes 142, 70.9 becomes 71). After the add the page goes back to presets with empty
// fields, but keeps mm.
TEST_F(SizesPageTest, ACustomSizeIsAddedAndThePageGoesBackToThePresets)
{
    page->sizesPop->setCurrentIndex(page->sizesPop->count() - 1);   // "Add Other Label Size"
    ASSERT_TRUE(inCustomMode());
    page->measPop->setCurrentIndex(0);
    typeCustom("  My Label ", "50", "25");
    messages.emplace();
    click(page->sizeAddBtn);

    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(listRows(), QStringList({"  My Label |Default"}));
    ASSERT_EQ(UtilityMod::sizes.size(), 1);
    EXPECT_EQ(UtilityMod::sizes.first()->InternalName(), "w142h71");
    EXPECT_FALSE(inCustomMode());
    EXPECT_FALSE(page->custsizebut->isHidden());
    EXPECT_EQ(page->sizesPop->currentIndex(), 0);
    EXPECT_EQ(page->sizNameFld->text(), "");
    EXPECT_EQ(page->widTxt->text(), "");
    EXPECT_EQ(page->heiTxt->text(), "");
    EXPECT_EQ(page->measPop->currentText(), "mm") << "the unit stays for the next size";
}

// Cancel empties all three fields and resets the popup to row 0, even though row 4 was chosen.
TEST_F(SizesPageTest, CancelLeavesTheCustomEntryEmpty)
{
    page->sizesPop->setCurrentIndex(4);
    click(page->custsizebut);
    typeCustom("x", "1", "2");
    click(page->sizeCancelBtn);
    EXPECT_FALSE(inCustomMode());
    EXPECT_EQ(page->sizesPop->currentIndex(), 0);
    EXPECT_FALSE(page->custsizebut->isHidden());
    EXPECT_EQ(page->sizNameFld->text() + page->widTxt->text() + page->heiTxt->text(), "");
}

// While the list is empty, Next is refused with a message and the page stays at 9. Add in preset
// mode stores the current preset, row 0, and marks it Default. Next then moves to 18 without a new
// message.
TEST_F(SizesPageTest, NextNeedsASize)
{
    messages.emplace();
    click(page->nextBtn9);
    EXPECT_EQ(messages->texts(), QStringList({"You must add at least one size. Click the Add button to do this."}));
    EXPECT_EQ(panel->currentIndex(), 9);

    click(page->sizeAddBtn);
    EXPECT_EQ(listRows(), QStringList({"Label 2 x 1 inches 50.8 x 25.4 mm|Default"}));
    click(page->nextBtn9);
    EXPECT_EQ(panel->currentIndex(), 18);
    EXPECT_EQ(messages->texts().size(), 1);

    // Next has left the page, so the panel is put back on 9 before Back is tried. Back goes to 8
    // and keeps the list.
    panel->setCurrentIndex(9);
    click(page->backBtn81);
    EXPECT_EQ(panel->currentIndex(), 8);
    EXPECT_EQ(listRows(), QStringList({"Label 2 x 1 inches 50.8 x 25.4 mm|Default"}));
}

// With no row selected, both buttons only show their message, and the single added size remains.
TEST_F(SizesPageTest, ButtonsNeedASelectedRow)
{
    click(page->sizeAddBtn);
    messages.emplace();
    click(page->defLblSizBtn);
    click(page->remLblSizBtn);
    EXPECT_EQ(messages->texts(), QStringList({"Please select a size in the list to make default.",
                                              "Please select a size in the list to remove."}));
    EXPECT_EQ(page->sizesLst->rowCount(), 1);
}

// An added preset leaves the popup, so three Add clicks on row 0 add the first three presets in
// order. Removing row 0 moves the default index from 2 to 1, clears the selection, and puts the
// removed preset back just above the custom row.
TEST_F(SizesPageTest, MakeDefaultAndRemoveWorkOnTheSelectedRow)
{
    for (int i = 0; i < 3; ++i)
        click(page->sizeAddBtn);
    selectRow(2);
    click(page->defLblSizBtn);
    EXPECT_EQ(listRows(), QStringList({"Label 2 x 1 inches 50.8 x 25.4 mm|", "Label 3 x 2 inches 76.2 x 50.8 mm|",
                                       "Label 4 x 6 inches 101.6 x 152.4 mm|Default"}));
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 2);
    EXPECT_EQ(page->selectedRow(), 2) << "the selection stays";

    selectRow(0);
    click(page->remLblSizBtn);
    EXPECT_EQ(listRows(), QStringList({"Label 3 x 2 inches 76.2 x 50.8 mm|",
                                       "Label 4 x 6 inches 101.6 x 152.4 mm|Default"}));
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 1);
    EXPECT_EQ(page->selectedRow(), -1);
    const QStringList rows = popupRows();
    EXPECT_EQ(rows.at(rows.size() - 2), "Label 2 x 1 inches 50.8 x 25.4 mm");
    EXPECT_EQ(rows.last(), "Add Other Label Size");
}

// Backspace with no selection removes nothing. Down, L and End leave row 0 selected, and only
// Backspace on the selected row removes it, with no message shown.
TEST_F(SizesPageTest, BackspaceRemovesTheSelectedRowAndOtherKeysDoNothing)
{
    click(page->sizeAddBtn);
    click(page->sizeAddBtn);
    page->sizesLst->setFocus();

    // No row selected: the list gets the keys and nothing is removed.
    page->sizesLst->clearSelection();
    messages.emplace();
    QTest::keyClick(page->sizesLst, Qt::Key_Backspace);
    EXPECT_EQ(page->sizesLst->rowCount(), 2);

    selectRow(0);
    for (const auto key : {Qt::Key_Down, Qt::Key_L, Qt::Key_End}) {
        QTest::keyClick(page->sizesLst, key);
        EXPECT_EQ(page->selectedRow(), 0) << key;
    }
    EXPECT_EQ(page->sizesLst->rowCount(), 2);

    QTest::keyClick(page->sizesLst, Qt::Key_Backspace);
    EXPECT_EQ(listRows(), QStringList({"Label 3 x 2 inches 76.2 x 50.8 mm|"}));
    EXPECT_EQ(UtilityMod::sizes.size(), 1);
    EXPECT_TRUE(messages->texts().isEmpty());
}

// With every preset listed, the popup holds only the custom row and the page takes custom sizes.
TEST_F(SizesPageTest, WithNoPresetLeftOnlyCustomSizesCanBeAdded)
{
    // Ten Add clicks use up every preset, which leaves the page in custom mode. Cancel cannot
    // leave that mode, and adding a custom size keeps the page in it.
    for (int i = 0; i < 10; ++i)
        click(page->sizeAddBtn);
    EXPECT_EQ(popupRows(), QStringList({"Add Other Label Size"}));
    EXPECT_TRUE(inCustomMode());
    EXPECT_EQ(page->sizesLst->rowCount(), 10);

    click(page->sizeCancelBtn);
    EXPECT_TRUE(inCustomMode());

    typeCustom("Big", "4", "6");
    click(page->sizeAddBtn);
    EXPECT_EQ(page->sizesLst->rowCount(), 11);
    EXPECT_TRUE(inCustomMode());
    EXPECT_EQ(UtilityMod::defaultSizes.size(), 0);
}

// Builds a preset row, the popup's third remaining preset and a custom mm size, then makes row 1
// the default. The screenshot is saved for a person to inspect.
TEST_F(SizesPageTest, ThreeSizesLookLikeAList)
{
    click(page->sizeAddBtn);
    page->sizesPop->setCurrentIndex(2);
    click(page->sizeAddBtn);
    click(page->custsizebut);
    page->measPop->setCurrentIndex(0);
    typeCustom("Shelf label", "60", "30");
    click(page->sizeAddBtn);
    selectRow(1);
    click(page->defLblSizBtn);
    EXPECT_EQ(page->sizesLst->item(1, 3)->text(), "Default");

    QApplication::processEvents();
    const QImage shot = TestSupport::saveGrab(window, "sizes-page-three-sizes");
    // Row 2 is shaded, row 1 the list's own white; the first row is selected.
    const QPoint listAt = page->sizesLst->viewport()->mapTo(window, QPoint());
    // Both row rects are taken in viewport coordinates. listAt moves them into the window grab,
    // and each sample is 4 pixels in from the right edge and 2 pixels down, on rows left
    // unselected by selectRow(0).
    const QRect row2 = page->sizesLst->visualRect(page->sizesLst->model()->index(2, 0));
    const QRect row1 = page->sizesLst->visualRect(page->sizesLst->model()->index(1, 0));
    selectRow(0);
    QApplication::processEvents();
    const QImage after = window->grab().toImage();
    EXPECT_EQ(QColor(after.pixel(listAt + row2.topLeft() + QPoint(row2.width() - 4, 2))), QColor(250, 250, 250));
    EXPECT_EQ(QColor(after.pixel(listAt + row1.topLeft() + QPoint(row1.width() - 4, 2))), QColor(255, 255, 255));
    EXPECT_FALSE(shot.isNull());
}

} // namespace
