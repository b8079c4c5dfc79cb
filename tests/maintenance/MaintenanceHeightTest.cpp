// The real main window on the Maintenance tab, offscreen, with a queue on the private cupsd:
// after each action that opens a sheet or a window, answered as a user answers it, the
// window is as high as the tab, and every row of the tab shows whole.
#include "MaintenanceOnTheMainWindow.h"

#include "Artifacts.h"
#include "CutControls.h"

#include "app/Window1.h"
#include "extraction/ExtracWindow.h"
#include "guide/instrWin.h"
#include "maintenance/advancedSettings.h"
#include "maintenance/returneddata.h"
#include "sizes/editSizesWin.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/LumoCocoaAnimation.h"
#include "widgets/answerwin.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <functional>

namespace {

TEST_F(MaintenanceOnTheMainWindow, EachActionWithASheetOrWindowLeavesTheTabWhole)
{
    const struct {
        const char *action;
        std::function<void()> answer;   // arranged before the click, run once the sheet shows
        QPushButton *MaintenanceTab::*button;
    } cases[] = {
        {"Adjust Default Settings",
         [] { whenModal<advancedSettings>([](advancedSettings *sheet) { sheet->saveBtn->click(); }); },
         &MaintenanceTab::maintAdjDefBtn},
        {"Adjust Page Sizes", [] { whenModal<editSizesWin>([](editSizesWin *sheet) { sheet->doneBtn->click(); }); },
         &MaintenanceTab::maintAdjPageBtn},
        {"Adjust Extraction Settings",
         [this] {
             labelPdf();
             whenModal<ExtracWindow>([](ExtracWindow *extraction) {
                 whenModal<instrWin>([](instrWin *notice) { notice->closeBtn->click(); });
                 extraction->repeatsNBtn->click();
                 extraction->saveBtn->click();
                 // A Save that did not go through leaves it open: no later row waits on it.
                 if (ExtracWindow *open = ExtracWindow::existing())
                     open->close();
             });
         },
         &MaintenanceTab::maintAdjExtracBtn},
        {"Delete This Printer, No", [] { whenModal<answerwin>([](answerwin *sheet) { sheet->PushButton2->click(); }); },
         &MaintenanceTab::maintDelBtn},
        {"Check Queue Status", [] {}, &MaintenanceTab::maintQueueBtn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        enterMaintenance();
        messages.emplace();
        c.answer();
        QTest::mouseClick(maintenance->*c.button, Qt::LeftButton);
        EXPECT_TRUE(heightSettlesAt(Window1::kMaintenanceHeight)) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(TestSupport::cutControls(main), QStringList());
        EXPECT_TRUE(maintenance->uninstBtn->isVisible());
    }
    TestSupport::saveGrab(main, "maintenance-after-its-sheets-and-windows");
}

} // namespace
