#pragma once

#include "port/RunFlags.h"

#include <QString>

class QWidget;

// What pages, sheets and windows may ask of the main window. The main window implements
// it; tests of a page or window use a fake. No caller builds the main window through it:
// with no main window, current() is null and a handler does nothing.
class MainWindowPort
{
public:
    // Tab numbers of the main window's tab bar.
    static constexpr int kInstallTab = 0;
    static constexpr int kMaintenanceTab = 2;

    // The main window while it exists, else null. Set as the main window is made and
    // cleared as it goes (a fake sets itself the same way).
    static MainWindowPort *current();

    virtual ~MainWindowPort();

    // The flags other windows read and set.
    virtual RunFlags &flags() = 0;

    // The window sheets and message boxes hang from.
    virtual QWidget *sheetParent() = 0;

    // --- Navigation ---------------------------------------------------------------------
    // Shows a wizard page. Its change event runs: the window takes the page's height,
    // showing the printer page (4) runs the chosen discovery (and may fall back to page 3),
    // showing the courier page (10) chooses its first row.
    virtual void showWizardPage(int page) = 0;
    virtual int wizardPage() const = 0;
    // Chooses a tab (kInstallTab, kMaintenanceTab); the switch always runs. The Install tab
    // resets the settings record and shows page 0 unless flags().dontReload is set (which
    // it then clears); the Maintenance tab refills its queue list.
    virtual void selectTab(int tab) = 0;
    virtual int shownTab() const = 0;
    // Animates the window's height over 0.2 s without waiting.
    virtual void animateHeight(int height) = 0;

    // --- Requests to the pages ----------------------------------------------------------
    // The Install page's Install Printer: builds the PPD from the settings record, creates
    // the queue and runs the test label's questions (modal prompts may follow).
    virtual void installPrinter() = 0;
    // Moves the install pages on: 2 printing a test label, 0 sent (its question follows),
    // 1 finished (the complete page, or back to the Maintenance tab after a test from there).
    virtual void installStatus(int state) = 0;
    // The chosen text of the popup of that name ("courierPop", "courierPop1"); empty when
    // there is no such popup. Sets off nothing.
    virtual QString popupText(const QString &name) const = 0;

protected:
    MainWindowPort();
    MainWindowPort(const MainWindowPort &) = delete;
    MainWindowPort &operator=(const MainWindowPort &) = delete;
};
