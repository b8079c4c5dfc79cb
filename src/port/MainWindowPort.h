#pragma once

#include "port/RunFlags.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class PrinterModel;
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
    // The current main window's sheetParent(); null without a main window.
    static QWidget *currentSheetParent();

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
    // The tab panel shows the Install tab without the tab switch: the tab bar keeps its
    // cell and the settings record stays.
    virtual void showInstallTabPanel() = 0;
    // Animates the window's height over 0.2 s without waiting.
    virtual void animateHeight(int height) = 0;

    // --- Requests to the pages ----------------------------------------------------------
    // The Install page's Install Printer: builds the PPD from the settings record, creates
    // the queue and runs the test label's questions (modal prompts may follow).
    virtual void installPrinter() = 0;
    // Moves the install pages on: 2 printing a test label, 0 sent (its question follows),
    // 1 finished (the complete page, or back to the Maintenance tab after a test from there).
    virtual void installStatus(int state) = 0;
    // The name page's name field takes the name (no handler runs).
    virtual void prefillPrinterName(const QString &name) = 0;
    // The name the name page's name field proposes.
    virtual QString proposedPrinterName() const = 0;
    // The location page's field takes the location (no handler runs).
    virtual void prefillLocation(const QString &location) = 0;
    // The alias page's name field takes the name (no handler runs).
    virtual void setAliasName(const QString &name) = 0;
    // The sizes page starts again: its list is emptied and its size popup refilled from
    // the chosen model's sizes (the popup's change handler runs).
    virtual void restartSizeList() = 0;
    // The sizes page's list takes these rows (cells by column) in place of its own.
    virtual void replaceWizardSizeRows(const QList<QStringList> &rows) = 0;
    // The printer page's chosen device row, as shown (empty without one).
    virtual QString printerRow() const = 0;
    // The model of the model page's chosen row: its tag, else the catalogue's model of
    // that row, else the current model.
    virtual std::shared_ptr<PrinterModel> chosenModel() const = 0;
    // The printer page takes the face a connection row asks for, with an empty address:
    // the device list, or for a network row the network form with port 9100 and its
    // queue-name hint. Nothing runs; discovery waits for the page to be shown.
    virtual void preparePrinterPage(bool network) = 0;
    // The printer page's face (the device list or the network form); nothing runs.
    virtual void showPrinterFace(int face) = 0;
    // The installing page's progress wheel: true shows it turning, false stops it where
    // it stands.
    virtual void spinInstallingWheel(bool on) = 0;
    // Chooses the model page's row of that catalogue model (letter case ignored), or no row
    // when there is none, so that installPrinter() takes that model; copies no settings.
    virtual void chooseModel(const QString &model) = 0;
    // Shows the full-window status screen (mainPanel page 1) with a text at a size in
    // points: working shows the spinning wheel, otherwise the wheel goes and its OK button
    // shows. Nothing leads back to the tabs.
    virtual void showStatusScreen(const QString &text, int textSize, bool working) = 0;
    // The chosen text of the popup of that name ("courierPop", "courierPop1"); empty when
    // there is no such popup. Sets off nothing.
    virtual QString popupText(const QString &name) const = 0;

protected:
    MainWindowPort();
    MainWindowPort(const MainWindowPort &) = delete;
    MainWindowPort &operator=(const MainWindowPort &) = delete;
};
