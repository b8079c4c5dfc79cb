#pragma once

// The real main window on the Maintenance tab, offscreen, with a queue on the private cupsd.
#include "MaintenanceFixture.h"

#include "app/Window1.h"
#include "extraction/ExtracWindow.h"
#include "guide/instrWin.h"
#include "maintenance/advancedSettings.h"
#include "maintenance/returneddata.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/LumoCocoaAnimation.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

class MaintenanceOnTheMainWindow : public MaintenanceFixture
{
protected:
    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        // A queue of each test's own: the tests run side by side on one scheduler, and one
        // test's Delete must not meet another's queue.
        shownName = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).left(40);
        queue = installQueue(shownName);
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
        const int row = maintenance->port->findText(shownName);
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
    QString shownName;
    QString queue;
};
