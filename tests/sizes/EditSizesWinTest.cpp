/*
 * Drives the editSizesWin sheet against a queue whose PPD the fixture writes and loads. It checks
 * what the sheet's list and preset popup show, and how adding, removing and marking a default
 * change the shared UtilityMod sizes. It also checks what Done and Cancel leave in the wizard's
 * own list. runModal queues the test's clicks to run once the sheet's modal loop has started, so
 * each step happens while the sheet is open. The last test pins the widget geometry, the focus
 * order and how the buttons follow a resize.
 */
#include "../settings/SettingsFixture.h"

#include "Artifacts.h"

#include "app/Window1.h"
#include "widgets/WindowLayout.h"
#include "maintenance/QueueSettingsReader.h"
#include "sizes/SizesPage.h"
#include "sizes/editSizesWin.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const char kPPD[] = "/Library/Printers/Tolvane/PPDS/Shop.PPD";
const QString kFirstPreset = QStringLiteral("Label 2 x 1 inches 50.8 x 25.4 mm");
const QString kThirdPreset = QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm");

QString pageSize(const QString &keyword, const QString &name, int w, int h)
{
    // Writes one PageSize option with the keyword, the display name and the size in points. The
    // line ends in a carriage return like the other PPD lines.
    return QStringLiteral("*PageSize %1/%2: \"<</PageSize[%3 %4]/ImagingBBox null>>setpagedevice\"\r")
        .arg(keyword, name)
        .arg(w)
        .arg(h);
}

// A queue whose PPD holds a preset written in other letter case, a custom size (the default)
// and another preset, loaded as maintenance loads it before it opens the sheet.
class EditSizesWinTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        TestSupport::holdFixtureCredentials();
        window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // The default keyword w170h85 is the second size, so the loaded default index is 1. The
        // tolExtrac entry is not listed as a size; the first test expects three rows.
        ppd = "*QuasiSet0: \"Name=Shop;\"\r*OpenUI *PageSize/Media Size: PickOne\r*DefaultPageSize: w170h85\r"
              + pageSize("w144h72", "label 2 X 1 INCHES 50.8 x 25.4 mm", 144, 72)
              + pageSize("w170h85", "Shelf label", 170, 85) + pageSize("w288h432", kThirdPreset, 288, 432)
              + pageSize("tolExtrac", "Extract From Page", 595, 842) + "*CloseUI: *PageSize\r";
        // The file is written under the temporary root, and the Cancel test compares it byte for
        // byte.
        TestSupport::writeFile(root(kPPD), ppd.toUtf8());
        ASSERT_EQ(QueueSettingsReader::getprinteroptions("Shop", "", false), 0);
        ASSERT_EQ(UtilityMod::defaultSizeIndex, 1);
    }
    void TearDown() override
    {
        SettingsFixture::TearDown();
    }

    static QStringList popupRows(const QComboBox *pop)
    {
        QStringList rows;
        for (int i = 0; i < pop->count(); ++i)
            rows << pop->itemText(i);
        return rows;
    }

    // The rows as "name|marker|tag" ("" for no tag).
    static QStringList listRows(const ListBox *list)
    {
        QStringList rows;
        for (int r = 0; r < list->rowCount(); ++r) {
            // The tag is stored as UserRole data on the name cell, and the marker is in column 3.
            const QVariant tag = list->item(r, 0)->data(Qt::UserRole);
            rows << list->item(r, 0)->text() + u'|' + list->item(r, 3)->text() + u'|'
                        + (tag.isValid() ? QString::number(tag.toInt()) : QString());
        }
        return rows;
    }

    static void selectRow(editSizesWin &sheet, int row)
    {
        // Clicks the centre of the row's first cell, as a user would, then checks that the sheet
        // reports that row as selected.
        const QRect cell = sheet.sizesLst->visualRect(sheet.sizesLst->model()->index(row, 0));
        QTest::mouseClick(sheet.sizesLst->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(sheet.selectedRow(), row);
    }

    // Rows of an earlier use of the wizard's list, as "name|marker", tagged 3.
    void fillWizardList(const QStringList &rows)
    {
        // Tag 3 marks rows that existed before the sheet opened, so the checks can tell whether
        // Done replaced them or Cancel kept them.
        ListBox *list = window->sizesPage()->sizesLst;
        list->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split(u'|');
            for (int c = 0; c < 4; ++c)
                list->setItem(r, c, new QTableWidgetItem(c == 0 ? cells.at(0) : c == 3 ? cells.at(1) : QString()));
            list->item(r, 0)->setData(Qt::UserRole, 3);
        }
    }

    // Shows the sheet modally within the main window and runs `inside` while it is open.
    // Whether the sheet closed applied (Done).
    bool runModal(editSizesWin &sheet, const std::function<void()> &inside)
    {
        bool ran = false;
        // The zero-delay timer fires only after ShowModalWithin has started its loop. If inside()
        // leaves the sheet open, it is rejected here so the loop ends and the test does not hang.
        QTimer::singleShot(0, &sheet, [&] {
            ran = true;
            inside();
            if (sheet.isVisible()) {
                ADD_FAILURE() << "the sheet is still open";
                sheet.done(QDialog::Rejected);
            }
        });
        const bool applied = sheet.ShowModalWithin(window);
        EXPECT_TRUE(ran);
        return applied;
    }

    TestSupport::TempRoot root;
    Window1 *window = nullptr;
    QString ppd;
};

TEST_F(EditSizesWinTest, OpensWithTheQueuesSizesAndTheOtherPresets)
{
    editSizesWin sheet(window);
    sheet.fill();
    // Loaded presets carry tag 1 and the custom size carries -1. The marker follows the loaded
    // default index 1.
    EXPECT_EQ(listRows(sheet.sizesLst), QStringList({"label 2 X 1 INCHES 50.8 x 25.4 mm||1", "Shelf label|Default|-1",
                                                     kThirdPreset + "||1"}));
    const QStringList popup = popupRows(sheet.sizesPop);
    // The 9 rows are the 10 presets minus the two the queue already holds, plus the row for a
    // custom size. Matching by name ignores case.
    EXPECT_EQ(popup.size(), 9);
    EXPECT_FALSE(popup.contains(kFirstPreset, Qt::CaseInsensitive));
    EXPECT_FALSE(popup.contains(kThirdPreset, Qt::CaseInsensitive));
    EXPECT_EQ(popup.first(), "Label 3 x 2 inches 76.2 x 50.8 mm");
    EXPECT_EQ(popup.last(), "Add Other Label Size");
    EXPECT_EQ(UtilityMod::defaultSizes.size(), 8);
    EXPECT_EQ(sheet.sizesPop->currentIndex(), 0);
    EXPECT_FALSE(sheet.sizesPop->isHidden());
    EXPECT_TRUE(sheet.sizNameFld->isHidden());
    // While presets remain, the preset popup is shown and the name field is hidden. Measures start
    // in inches.
    EXPECT_EQ(sheet.measPop->currentText(), "in");
    EXPECT_EQ(sheet.widTxt->placeholderText(), "Width (in)");

    // Removing the custom size offers nothing new; removing a loaded preset offers it again.
    selectRow(sheet, 1);
    QTest::mouseClick(sheet.remLblSizBtn, Qt::LeftButton);
    EXPECT_EQ(popupRows(sheet.sizesPop).size(), 9);
    // Removing the row the index named leaves no default, so the index becomes -1.
    EXPECT_EQ(UtilityMod::defaultSizeIndex, -1);
    selectRow(sheet, 0);
    QTest::keyClick(sheet.sizesLst, Qt::Key_Backspace);
    // The preset returns above the custom row, at 8, spelled as the queue had it.
    EXPECT_EQ(popupRows(sheet.sizesPop).at(8), "label 2 X 1 INCHES 50.8 x 25.4 mm");
    EXPECT_EQ(listRows(sheet.sizesLst), QStringList({kThirdPreset + "||1"}));
}

TEST_F(EditSizesWinTest, DoneCopiesTheRowsIntoTheWizardsList)
{
    ListBox *wizard = window->sizesPage()->sizesLst;
    fillWizardList({"Old|Default", "Older|"});

    editSizesWin sheet(window);
    sheet.fill();
    const bool applied = runModal(sheet, [&] {
        // The edits change the shared sizes at once.
        QTest::mouseClick(sheet.sizeAddBtn, Qt::LeftButton);
        // The add took popup row 0, the 3 x 2 preset, and moved it from defaultSizes into sizes at
        // once: 3 + 1 = 4 and 8 - 1 = 7.
        EXPECT_EQ(UtilityMod::sizes.size(), 4);
        EXPECT_EQ(UtilityMod::defaultSizes.size(), 7);
        // Row 3 is the preset just added. Making it default and then removing row 0 shifts it to
        // row 2, which is the index checked after Done.
        selectRow(sheet, 3);
        QTest::mouseClick(sheet.defLblSizBtn, Qt::LeftButton);
        selectRow(sheet, 0);
        QTest::mouseClick(sheet.remLblSizBtn, Qt::LeftButton);
        QTest::mouseClick(sheet.doneBtn, Qt::LeftButton);
    });

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(applied);
    // Done replaces the wizard's rows with the sheet's, marker included, and the copied rows carry
    // no tag.
    EXPECT_EQ(listRows(wizard), QStringList({"Shelf label||", kThirdPreset + "||",
                                             "Label 3 x 2 inches 76.2 x 50.8 mm|Default|"}));
    EXPECT_EQ(UtilityMod::defaultSizeIndex, 2);
    QStringList names;
    for (const LabelSizeRef &s : UtilityMod::sizes)
        names << s->Name;
    EXPECT_EQ(names, QStringList({"Shelf label", kThirdPreset, "Label 3 x 2 inches 76.2 x 50.8 mm"}));
}

TEST_F(EditSizesWinTest, DoneWithAnEmptyListKeepsTheSheetOpenAndCancelClosesIt)
{
    fillWizardList({"Old|Default"});
    editSizesWin sheet(window);
    sheet.fill();
    TestSupport::CapturedMessages messages;
    const bool applied = runModal(sheet, [&] {
        for (int i = 0; i < 3; ++i) {
            selectRow(sheet, 0);
            QTest::mouseClick(sheet.remLblSizBtn, Qt::LeftButton);
        }
        // With nothing listed, Done neither closes the sheet nor shows a message.
        QTest::mouseClick(sheet.doneBtn, Qt::LeftButton);
        EXPECT_TRUE(sheet.isVisible());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible()) << "Escape closes nothing";
        QTest::mouseClick(sheet.cancelBtn, Qt::LeftButton);
    });

    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(applied);
    // Cancel leaves the wizard's list as it was, tag 3 included.
    EXPECT_EQ(listRows(window->sizesPage()->sizesLst), QStringList({"Old|Default|3"}));
    // The edits stay in memory; the queue's PPD is not touched.
    EXPECT_TRUE(UtilityMod::sizes.isEmpty());
    // The two removed loaded presets went back to the offered list: 8 + 2 = 10.
    EXPECT_EQ(UtilityMod::defaultSizes.size(), 10);
    EXPECT_EQ(TestSupport::readFile(root(kPPD)), ppd.toUtf8());
}

TEST_F(EditSizesWinTest, AQueueWithEveryPresetOpensInCustomSizeMode)
{
    UtilityMod::SetDefaultLabelSizes();
    // Every preset is already listed, so none is left to offer, and index -1 marks no row on load.
    UtilityMod::sizes = UtilityMod::defaultSizes;
    UtilityMod::defaultSizeIndex = -1;
    editSizesWin sheet(window);
    sheet.fill();
    EXPECT_EQ(popupRows(sheet.sizesPop), QStringList({"Add Other Label Size"}));
    EXPECT_TRUE(sheet.sizesPop->isHidden());
    EXPECT_FALSE(sheet.sizNameFld->isHidden());
    EXPECT_TRUE(sheet.custsizebut->isHidden());
    EXPECT_EQ(sheet.sizeDesclbl->text(), SizeEditor::customModeText());
    for (int r = 0; r < sheet.sizesLst->rowCount(); ++r)
        EXPECT_EQ(sheet.sizesLst->item(r, 3)->text(), "") << r;

    sheet.measPop->setCurrentIndex(0);
    QTest::keyClicks(sheet.sizNameFld, "Wide");
    // With isComma at 0 the comma makes the width unreadable, so the add is refused. The refusal
    // uses the millimetre message, showing that measure index 0 is millimetres. Once isComma is 1,
    // the same text reads as 150.5.
    QTest::keyClicks(sheet.widTxt, "150,5");
    QTest::keyClicks(sheet.heiTxt, "25");
    TestSupport::CapturedMessages messages;
    QTest::mouseClick(sheet.sizeAddBtn, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({"Please enter a width above 0 and up to 1000 mm for this label size"}));
    App::instance()->isComma = 1;
    QTest::mouseClick(sheet.sizeAddBtn, Qt::LeftButton);
    // 10 presets plus Wide make 11, and the new row is row 10.
    ASSERT_EQ(UtilityMod::sizes.size(), 11);
    EXPECT_DOUBLE_EQ(UtilityMod::sizes.last()->WidthMM(), 150.5);
    EXPECT_EQ(sheet.sizesLst->item(10, 0)->text(), "Wide");
    TestSupport::saveGrab(&sheet, "edit-sizes-sheet-custom");
}

TEST_F(EditSizesWinTest, LaidOutAsASheetOfTheMainWindow)
{
    editSizesWin sheet(window);
    sheet.fill();
    const struct {
        const char *name;
        QRect at;
    } cases[] = {
        {"sizeDesclbl", {20, 31, 326, 78}},  {"sizesPop", {20, 115, 239, 20}},
        {"sizeAddBtn", {271, 115, 60, 20}},  {"widTxt", {20, 75, 105, 25}},
        {"heiTxt", {136, 75, 105, 25}},      {"sizNameFld", {20, 113, 174, 25}},
        {"measPop", {252, 77, 79, 20}},      {"sizeCancelBtn", {206, 115, 60, 20}},
        {"labelSizeListLbl", {362, 11, 100, 20}}, {"sizesLst", {362, 42, 312, 92}},
        {"Label1", {20, 4, 302, 23}},        {"defLblSizBtn", {580, 12, 93, 20}},
        {"custsizebut", {20, 148, 152, 20}}, {"doneBtn", {594, 148, 80, 20}},
        {"cancelBtn", {502, 148, 80, 20}},   {"remLblSizBtn", {509, 12, 66, 20}},
    };
    for (const auto &c : cases) {
        // Positions are mapped to the sheet, so widgets inside containers are compared in sheet
        // coordinates.
        const QWidget *w = sheet.findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(QRect(w->mapTo(&sheet, QPoint()), w->size()), c.at) << c.name;
    }
    QStringList focus;
    // The labels from the geometry table do not appear in this order.
    for (const QWidget *w : WindowLayout::focusOrder(&sheet))
        focus << w->objectName();
    EXPECT_EQ(focus, QStringList({"sizesPop", "sizeAddBtn", "widTxt", "heiTxt", "sizNameFld", "measPop",
                                  "sizeCancelBtn", "sizesLst", "defLblSizBtn", "custsizebut", "doneBtn",
                                  "cancelBtn", "remLblSizBtn"}));

    runModal(sheet, [&] {
        EXPECT_TRUE(sheet.isModal());
        EXPECT_EQ(sheet.size(), QSize(694, 177));
        QApplication::processEvents();
        TestSupport::saveGrab(&sheet, "edit-sizes-sheet");
        // Done and Cancel keep to the bottom-right corner.
        sheet.resize(800, 250);
        // Growing by 106 x 73 moves Done from (594, 148) to (700, 221), and Cancel moves the same
        // way. custsizebut keeps its place at the left.
        EXPECT_EQ(sheet.doneBtn->geometry(), QRect(700, 221, 80, 20));
        EXPECT_EQ(sheet.cancelBtn->geometry(), QRect(608, 221, 80, 20));
        EXPECT_EQ(sheet.custsizebut->geometry(), QRect(20, 148, 152, 20));
        QTest::mouseClick(sheet.cancelBtn, Qt::LeftButton);
    });
}

} // namespace
