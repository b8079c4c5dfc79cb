/*
 * Checks TestSupport::cutControls, which lists controls whose text is drawn cut off unless a
 * tooltip gives the whole text. The first test builds one control of each kind with text that
 * cannot fit. It expects each control to be reported once, by kind and position, and expects the
 * list to be empty once tooltips are added. The second test fills the pages held by LayoutHost
 * with a long USB device row and the longest preset size. It then shows each wizard page, and the
 * guide window at both its widths, and expects nothing to be reported. It saves images of pages 4,
 * 9, 17 and the guide.
 */
#include "LayoutHost.h"

#include "Artifacts.h"
#include "CutControls.h"
#include "QtPrint.h"
#include "discovery/AppleUsbPage.h"
#include "discovery/DeviceRows.h"
#include "discovery/PrinterPage.h"
#include "guide/instrWin.h"
#include "sizes/SizesPage.h"
#include "widgets/Label.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A text far wider than any control below.
const QString kLong = QStringLiteral("Argox OS-214 plus series PPLA with a long serial 0123456789 - Using CUPS USB Backend");

// Joins the reported entries one per line for failure messages.
std::string lines(const QStringList &found)
{
    return found.join(QLatin1Char('\n')).toStdString();
}

// Each kind of control showing a text cut is found, and is no longer once its tooltip gives
// the whole text; a text that fits needs no tooltip.
TEST(CutTexts, FoundInEveryKindOfControlUnlessItsTooltipGivesThemWhole)
{
    QWidget window;
    window.resize(600, 400);
    auto *popup = new QComboBox(&window);
    popup->setGeometry(0, 0, 120, 20);
    popup->addItem(kLong);
    auto *field = new QLineEdit(kLong, &window);
    field->setGeometry(0, 30, 120, 20);
    auto *label = new QLabel(kLong, &window);
    label->setGeometry(0, 60, 120, 20);
    auto *shortLabel = new QLabel(QStringLiteral("1"), &window);
    // A 28-pixel font in a 20-pixel-high label fits across but not vertically, so a cut in height
    // must be reported as well.
    shortLabel->setFont(WindowLayout::font(28));
    shortLabel->setGeometry(0, 90, 40, 20);   // wide enough, too low
    auto *table = new QTableWidget(1, 1, &window);
    table->setGeometry(0, 120, 120, 60);
    table->setItem(0, 0, new QTableWidgetItem(kLong));
    auto *list = new QListWidget(&window);
    list->setGeometry(0, 190, 120, 60);
    list->addItem(kLong);
    auto *tree = new QTreeWidget(&window);
    tree->setGeometry(0, 260, 120, 60);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{kLong}));
    auto *fits = new QLabel(QStringLiteral("Fits"), &window);
    fits->setGeometry(200, 0, 100, 20);
    window.show();
    // Processing events lets show and layout finish before cutControls measures any geometry.
    QApplication::processEvents();

    const QStringList found = TestSupport::cutControls(&window);
    const struct {
        const QWidget *control;
        const char *kind;
    } cases[] = {
        {popup, "QComboBox"}, {field, "QLineEdit"},      {label, "QLabel"}, {shortLabel, "QLabel"},
        {table, "QTableWidget"}, {list, "QListWidget"}, {tree, "QTreeWidget"},
    };
    for (const auto &c : cases) {
        // An entry is matched by the substring "(kind) at x,y", so each control needs its own
        // position. The count check below also proves that the "Fits" label at 200,0 is not
        // reported.
        const QString where = QStringLiteral("(%1) at %2,%3").arg(QLatin1String(c.kind)).arg(c.control->x()).arg(c.control->y());
        EXPECT_EQ(found.filter(where).size(), 1) << c.kind << " at " << c.control->y() << "\n" << lines(found);
    }
    EXPECT_EQ(found.size(), int(std::size(cases))) << lines(found);

    for (QWidget *w : std::initializer_list<QWidget *>{popup, field, label})
        w->setToolTip(kLong);
    // The tooltip equals the label's whole text "1", so the label counts as read whole even though
    // its height cuts it.
    shortLabel->setToolTip(QStringLiteral("1"));
    // In item views the tooltip sits on the item, not on the widget.
    table->item(0, 0)->setToolTip(kLong);
    list->item(0)->setToolTip(kLong);
    tree->topLevelItem(0)->setToolTip(0, kLong);
    EXPECT_EQ(TestSupport::cutControls(&window), QStringList());
}

// The texts the pages show with what a user's machine puts in them: a USB device found
// through CUPS's backend, the preset label size with the longest name, the guide's step
// badge. Each reads whole or elided with its whole text as the tooltip.
TEST(CutTexts, DeviceRowsLabelSizesAndTheStepBadgeReadWholeOrCarryTheirTooltip)
{
    LayoutHost host;
    // The RowText assertion checks that the row ends with the suffix marking the USB backend. That
    // long combined text is what goes into the popups.
    auto device = std::make_shared<UtilityMod::AvailablePrinter>();
    device->Name = QStringLiteral("Argox OS-214 plus series PPLA");
    device->AppleBackend = QStringLiteral("usb://Argox/OS-214%20plus%20series%20PPLA?serial=12345678");
    const QString row = Discovery::RowText(*device, Discovery::DeviceSource::Usb, true);
    ASSERT_TRUE(row.endsWith(QLatin1String(Discovery::kAppleSuffix))) << row.toStdString();
    // Pages 4 and 17 each hold a device popup. Each is cleared first, so the long row is its only
    // entry.
    for (QComboBox *devices : {static_cast<PrinterPage *>(host.pages[4])->printerPop,
                               static_cast<AppleUsbPage *>(host.pages[17])->printerPop1}) {
        devices->clear();
        Discovery::AddDeviceRow(devices, row, device);
    }
    QComboBox *sizes = static_cast<SizesPage *>(host.pages[9])->sizesPop;
    // findText returns -1 when the preset is missing. The assertion stops the test before
    // setCurrentIndex(-1) would clear the selection.
    const int size = sizes->findText(QStringLiteral("Label 4 x 6 inches 101.6 x 152.4 mm"));
    ASSERT_GE(size, 0);
    sizes->setCurrentIndex(size);

    // Each page is shown in turn and events are processed, so its controls have their final
    // geometry before they are measured.
    for (const auto &page : LayoutHost::wizardPages()) {
        host.showWizardPage(page.index);
        QApplication::processEvents();
        EXPECT_EQ(TestSupport::cutControls(&host.window), QStringList()) << page.name;
        if (page.index == 4 || page.index == 9 || page.index == 17)
            TestSupport::saveGrab(&host.window, QStringLiteral("cut-texts-%1").arg(QLatin1String(page.name)));
    }
    // Page 0 is shown again so the host is left on its first page.
    host.showWizardPage(0);

    std::unique_ptr<instrWin> guide(new instrWin);
    // With WA_DeleteOnClose off, closing the window does not delete it, and the unique_ptr stays
    // its only owner.
    guide->setAttribute(Qt::WA_DeleteOnClose, false);
    // The guide is checked at both its normal and its wide width.
    for (int width : {instrWin::kWidth, instrWin::kWideWidth}) {
        guide->setWidth(width);
        guide->show();
        QApplication::processEvents();
        EXPECT_EQ(TestSupport::cutControls(guide.get()), QStringList()) << "the guide at " << width;
        TestSupport::saveGrab(guide.get(), QStringLiteral("cut-texts-guide-%1").arg(width));
    }
}

} // namespace
