// Pages ask the main window through its port: with a fake they run without the real
// window, and without any main window their handlers do nothing and make none.

#include "../settings/SettingsFixture.h"
#include "FakeMainWindowPort.h"

#include "app/Window1.h"
#include "discovery/ConnectionPage.h"
#include "discovery/WizardDiscovery.h"
#include "install/CompletePage.h"
#include "install/InstallPage.h"
#include "install/InstallingPage.h"
#include "platform/Modifiers.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"
#include "sizes/editSizesWin.h"
#include "widgets/ProgressWheel.h"
#include "wizard/StartPage.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PortPages : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
        host.resize(736, 400);
        panel = new QWidget(&host);
        panel->setGeometry(0, 83, 736, 300);
    }

    QWidget host;
    QWidget *panel = nullptr;
};

// The fake port is made before the page, so the click reaches it; one restart and one shown page
// are expected per click, and Window1::existing() staying null shows the click made no real
// window.
TEST_F(PortPages, StartRestartsTheSizeListAndShowsTheConnectionPage)
{
    FakeMainWindowPort window;
    StartPage page(panel);
    page.startNextBtn->click();
    EXPECT_EQ(window.sizeListRestarts, 1);
    EXPECT_EQ(window.pagesShown, QList<int>{WizardFlow::connectionPage});
    EXPECT_EQ(Window1::existing(), nullptr);
}

// Opening the connection list prepares the printer page once with false; picking a network row
// adds a preparation with true, so last() reads the newest one.
TEST_F(PortPages, ConnectionRowsPrepareThePrinterPage)
{
    FakeMainWindowPort window;
    ConnectionPage page(panel);
    page.connectionPop_Open();
    ASSERT_EQ(window.printerPagePreparations, QList<bool>{false});

    // The loop condition also tests network < 0, so the scan stops at the first row
    // Discovery::IsNetworkRow accepts; ASSERT_GE fails the test if no such row exists.
    int network = -1;
    for (int i = 0; i < page.connectionPop->count() && network < 0; ++i)
        if (Discovery::IsNetworkRow(page.connectionPop->itemText(i)))
            network = i;
    ASSERT_GE(network, 0);
    page.connectionPop->setCurrentIndex(network);
    EXPECT_EQ(window.printerPagePreparations.last(), true);

    // The network row keeps the form its change prepared.
    page.nextBtn3->click();
    // Next on the network row records no printer face but still shows the printer page.
    EXPECT_TRUE(window.printerFaces.isEmpty());
    EXPECT_EQ(window.pagesShown, QList<int>{WizardFlow::printerPage});

    // Back on row 0, Next records exactly one face, kDeviceListFace, because the earlier network
    // click added none.
    page.connectionPop->setCurrentIndex(0);
    page.nextBtn3->click();
    EXPECT_EQ(window.printerFaces, QList<int>{Discovery::kDeviceListFace});
    EXPECT_EQ(Window1::existing(), nullptr);
}

TEST_F(PortPages, ExtractionGivesTheAliasItsName)
{
    FakeMainWindowPort window;
    int shown = 0;
    // The lambda checks aliasName when the extraction window is shown, so it proves openExtraction
    // sets the name before showing; shown == 1 proves it is shown exactly once.
    Wizard::setExtractionWindow([&] {
        EXPECT_EQ(window.aliasName, "Shop Printer");
        ++shown;
    });
    Wizard::openExtraction("Shop Printer");
    EXPECT_EQ(shown, 1);
}

TEST_F(PortPages, SizeSheetCancelReportsCancelled)
{
    FakeMainWindowPort window;
    editSizesWin sheet;
    // The result is set to Accepted first, so Rejected afterwards can only come from the cancel
    // click; an empty sizeRows shows cancel sent no rows to the port.
    sheet.setResult(QDialog::Accepted);
    sheet.cancelBtn->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_TRUE(window.sizeRows.isEmpty());
}

// The installing page moves the window along through the port only: a test from the
// Maintenance tab shows the Install panel without the tab switch, and ends on that tab.
TEST_F(PortPages, InstallStatusAfterATestFromMaintenance)
{
    FakeMainWindowPort window;
    InstallingPage page(panel);
    window.runFlags.fromTest = true;

    // Status 2 panels the Install tab once without selecting a tab; isVisibleTo(&page) tests
    // visibility relative to the page, which works although the page is never shown.
    page.installStatus(window, 2);
    EXPECT_EQ(window.installTabPanels, 1);
    EXPECT_TRUE(window.tabsSelected.isEmpty());
    EXPECT_EQ(window.pagesShown, QList<int>{WizardFlow::installingPage});
    EXPECT_TRUE(page.printInstallSpin->isVisibleTo(&page));

    page.installStatus(window, 0);
    EXPECT_TRUE(page.didPrintBtn->isVisibleTo(&page));
    // After statuses 0 and 1 the only selected tab is Maintenance, one more installingPage is
    // recorded, and fromTest is cleared so a later run starts without it.
    page.installStatus(window, 1);
    EXPECT_EQ(window.tabsSelected, QList<int>{MainWindowPort::kMaintenanceTab});
    EXPECT_EQ(window.pagesShown, QList<int>({WizardFlow::installingPage, WizardFlow::installingPage}));
    EXPECT_FALSE(window.runFlags.fromTest);
    EXPECT_FALSE(page.printInstallSpin->isVisibleTo(&page));
}

// Without a main window the buttons that would move or ask it do nothing, and none is made.
TEST_F(PortPages, NoMainWindowNoEffect)
{
    // No FakeMainWindowPort exists here, so MainWindowPort::current() is null from the start.
    StartPage start(panel);
    ConnectionPage connection(panel);
    InstallPage install(panel);
    InstallingPage installing(panel);
    CompletePage complete(panel);
    int extractions = 0;
    Wizard::setExtractionWindow([&] { ++extractions; });

    const QList<QPushButton *> buttons{start.startNextBtn, connection.nextBtn3, install.AddPrinterBackBtn,
                                       installing.didPrintBtn, installing.didNotPrintBtn, complete.instAnotherBtn};
    for (QPushButton *button : buttons) {
        // A disabled QPushButton ignores click(), so each button is enabled first to make sure its
        // handler really runs; the object name tells which button failed.
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(MainWindowPort::current(), nullptr) << button->objectName().toStdString();
        EXPECT_EQ(Window1::existing(), nullptr) << button->objectName().toStdString();
    }
    Wizard::openExtraction("Shop Printer");
    Wizard::showPage(WizardFlow::namePage);
    EXPECT_EQ(extractions, 0);
    // No message was shown by any handler, openExtraction or showPage.
    EXPECT_TRUE(messages->texts().isEmpty());
}

} // namespace
