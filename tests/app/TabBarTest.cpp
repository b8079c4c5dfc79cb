/*
 * Tests the main window's tab bar, MainTabs: selecting a cell switches TabPanel1 and sets the
 * window's height for that tab, and selecting the Install tab may reset the wizard. SetUp loads
 * the print defaults and then adds a "halfDone" key that no default record holds, so a reset shows
 * as that key's absence. The held modifier keys are either forced through Modifiers::setForTesting
 * or read from the keyboard. fillprintmenuHandler is replaced to watch the queue list being
 * filled. Cells are 240 wide; Install is cell 0, Maintenance is cell 2, and cell 1 lies between
 * them.
 */
#include "WindowFixture.h"

#include "Artifacts.h"

#include "maintenance/MaintenanceTab.h"
#include "platform/Modifiers.h"
#include "settings/UtilityMod.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/ProgressWheel.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

namespace {

class TabBarTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        UtilityMod::SetPrintSetDefaults();
        markHalfDone();
    }

    // A key no default record holds: a reset drops it.
    static void markHalfDone() { UtilityMod::printerVars.set(QStringLiteral("halfDone"), true); }
    static bool wasReset() { return !UtilityMod::printerVars.hasKey(QStringLiteral("halfDone")); }
    static bool installing() { return UtilityMod::printerVars.flag(QStringLiteral("isInstalling")); }

    void clickCell(int index)
    {
        // The click lands at the centre of cell index, 20 down: cell 2 is clicked at (600, 20) in
        // the viewport.
        QTest::mouseClick(window->MainTabs->viewport(), Qt::LeftButton, {}, QPoint(index * 240 + 120, 20));
    }
};

// The Maintenance height is 533 without Option and 685 with it, and it goes back to 533 once
// Option is released. All 13 debug widgets follow the key, and the width stays 736 throughout.
TEST_F(TabBarTest, MaintenanceHeightAndDebugSectionFollowTheOptionKey)
{
    const struct {
        bool option;
        int height;
    } cases[] = {{false, 533}, {true, 685}, {false, 533}};
    for (const auto &c : cases) {
        // Every modifier other than option is left at its default.
        Modifiers::setForTesting(Modifiers::State{.option = c.option});
        window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
        EXPECT_TRUE(heightBecomes(c.height)) << "option " << c.option;
        EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab);
        EXPECT_FALSE(installing());
        const QList<QWidget *> debug = window->debugSection();
        ASSERT_EQ(debug.size(), 13);
        for (QWidget *w : debug)
            EXPECT_EQ(w->isVisible(), c.option) << w->objectName().toStdString() << " option " << c.option;
        EXPECT_EQ(window->width(), 736);
    }
}

TEST_F(TabBarTest, TheQueueListIsFilledWhileTheWheelStandsInPlaceOfRefresh)
{
    MaintenanceTab *tab = window->maintenanceTab();
    bool refreshHidden = false;
    bool wheelTurning = false;
    QComboBox *filled = nullptr;
    // Called while the list is being filled, so it sees the refresh button hidden and the wheel
    // spinning; after the fill, the button is back and the wheel is hidden.
    Window1::fillprintmenuHandler() = [&](QComboBox *popup) {
        filled = popup;
        refreshHidden = !tab->refrBtn->isVisible();
        wheelTurning = tab->portloader->isVisible() && tab->portloader->isSpinning();
    };
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    EXPECT_EQ(filled, tab->port);
    EXPECT_TRUE(refreshHidden);
    EXPECT_TRUE(wheelTurning);
    EXPECT_TRUE(tab->refrBtn->isVisible());
    EXPECT_FALSE(tab->portloader->isVisible());
}

TEST_F(TabBarTest, InstallResetsTheWizardUnlessDontReloadWasSetWhichItClears)
{
    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    ASSERT_TRUE(heightBecomes(Window1::kMaintenanceHeight));

    // The first switch to Install with dontReload set keeps page 7 and clears the flag. The second
    // switch, with the flag now clear, resets the wizard to page 0 and drops halfDone.
    // isInstalling is set both times.
    window->PagePanel3->setCurrentIndex(7);
    window->dontReload = true;
    window->MainTabs->setSelectedCell(Window1::kInstallTab);
    EXPECT_TRUE(heightBecomes(Window1::kInstallHeight));
    EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kInstallTab);
    EXPECT_EQ(window->PagePanel3->currentIndex(), 7);
    EXPECT_FALSE(wasReset());
    EXPECT_FALSE(window->dontReload);
    EXPECT_TRUE(installing());

    window->MainTabs->setSelectedCell(Window1::kInstallTab);
    EXPECT_EQ(window->PagePanel3->currentIndex(), 0);
    EXPECT_TRUE(wasReset());
    EXPECT_TRUE(installing());
}

// The keys held as the Maintenance tab is clicked, read from the keyboard as the click is
// handled: Alt opens the debug section, also with Ctrl held (where the window manager takes
// an Alt click for moving the window).
TEST_F(TabBarTest, AClickWithAltOrCtrlAltOpensTheDebugSection)
{
    // Without a forced state, the modifiers are read from the keyboard as the click is handled.
    Modifiers::setForTesting(std::nullopt);
    const struct {
        const char *keys;
        Qt::KeyboardModifiers held;
        bool debug;
    } cases[] = {
        {"Alt", Qt::AltModifier, true},
        {"Ctrl", Qt::ControlModifier, false},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, true},
        // Last: no key is left held for later tests.
        {"none", Qt::NoModifier, false},
    };
    Window1::fillprintmenuHandler() = [](QComboBox *) {};
    for (const auto &c : cases) {
        // Mapped to window coordinates because the click goes to the QWindow, so the modifiers
        // arrive with a platform mouse event.
        const QPoint cell = window->MainTabs->viewport()->mapTo(window, QPoint(2 * 240 + 120, 20));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, c.held, cell);
        ASSERT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab) << c.keys;
        EXPECT_TRUE(heightBecomes(c.debug ? 685 : 533)) << c.keys;
        for (QWidget *w : window->debugSection())
            EXPECT_EQ(w->isVisible(), c.debug) << w->objectName().toStdString() << " " << c.keys;
        // Only the Ctrl+Alt case saves a picture, as it is the case where the window manager would
        // take the click.
        if (c.debug && c.held.testFlag(Qt::ControlModifier))
            TestSupport::saveGrab(window, "maintenance-debug-section-ctrl-alt");
    }
}

TEST_F(TabBarTest, AClickOnTheSelectedCellRunsTheTabSwitchAgain)
{
    // Install is already selected, so clicking cell 0 can only reset the wizard from page 5 if a
    // click on the selected cell runs the switch again.
    window->PagePanel3->setCurrentIndex(5);
    ASSERT_EQ(window->MainTabs->selectedCell(), Window1::kInstallTab);
    clickCell(0);
    EXPECT_TRUE(wasReset());
    EXPECT_EQ(window->PagePanel3->currentIndex(), 0);

    int fills = 0;
    Window1::fillprintmenuHandler() = [&](QComboBox *) { ++fills; };
    clickCell(2);
    clickCell(2);
    // Two clicks on the already selected Maintenance cell fill the queue list twice.
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(window->MainTabs->selectedCell(), Window1::kMaintenanceTab);
}

TEST_F(TabBarTest, TheCellBetweenTheTabsIsNoTab)
{
    clickCell(2);
    ASSERT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab);
    // Clicking the cell between the tabs leaves the selection, the panel and the wizard as they
    // were: halfDone survives, so no Install switch ran.
    clickCell(1);
    EXPECT_EQ(window->MainTabs->selectedCell(), Window1::kMaintenanceTab);
    EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab);
    EXPECT_FALSE(wasReset());
}

} // namespace
