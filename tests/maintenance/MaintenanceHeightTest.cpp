// The real main window on the Maintenance tab, offscreen, with a queue on the private cupsd:
// after each action that opens a sheet or a window, answered as a user answers it, the
// window is as high as the tab, and every row of the tab shows whole.
#include "MaintenanceFixture.h"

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

class MaintenanceOnTheMainWindow : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        queue = installQueue("Height Desk");
        Modifiers::setForTesting(Modifiers::State{});
        Window1::fillprintmenuHandler() = QueueList::fillprintmenu;
        MaintenanceTab::advancedSettingsOpener() = advancedSettings::ShowModal;
        MaintenanceTab::extractionOpener() = ExtracWindow::openForAdjusting;
        main = Window1::instance();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // From the Install tab, as a user comes to the Maintenance tab, and the queue chosen.
    void enterMaintenance()
    {
        for (const int tab : {Window1::kInstallTab, Window1::kMaintenanceTab})
            QTest::mouseClick(main->MainTabs->viewport(), Qt::LeftButton, {}, QPoint(tab * 240 + 120, 20));
        ASSERT_TRUE(heightSettlesAt(Window1::kMaintenanceHeight));
        maintenance = main->maintenanceTab();
        const int row = maintenance->port->findText(QStringLiteral("Height Desk"));
        ASSERT_GE(row, 0);
        maintenance->port->setCurrentIndex(row);
    }

    void TearDown() override
    {
        if (returneddata *queueWindow = returneddata::existing())
            delete queueWindow;
        if (instrWin *guide = instrWin::existing())
            delete guide;
        delete Window1::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window1::fillprintmenuHandler() = nullptr;
        MaintenanceFixture::TearDown();
    }

    ::testing::AssertionResult heightSettlesAt(int height)
    {
        // Settled: no animation left, the height fixed again.
        if (QTest::qWaitFor([&] {
                return main->height() == height && main->minimumHeight() == height && main->maximumHeight() == height
                       && !main->findChild<LumoCocoaAnimation *>(QString(), Qt::FindDirectChildrenOnly);
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window is " << main->height() << " high, not " << height;
    }

    // A US Letter PDF with a label drawn on it, as the extraction source.
    void labelPdf()
    {
        const QString file = root("/courier.pdf");
        {
            QPdfWriter pdf(file);
            pdf.setPageSize(QPageSize(QPageSize::Letter));
            pdf.setResolution(72);
            QPainter(&pdf).fillRect(100, 100, 288, 432, Qt::black);
        }
        UtilityMod::extractionImage = file;
    }

    Window1 *main = nullptr;
    MaintenanceTab *maintenance = nullptr;
    QString queue;
};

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
