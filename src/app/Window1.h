#pragma once

#include "app/LazyPagePanel.h"
#include "port/MainWindowPort.h"
#include "port/RunFlags.h"
#include "port/WizardFlow.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AliasPage;
class AmazonPage;
class AppleUsbPage;
class BonjourControl;
class BonjourService;
class CompletePage;
class ConnectionPage;
class CourierPage;
class DitherPage;
class ExtractionIntroPage;
class ExtractionPresetPage;
class GridDisplayListbox;
class InstallPage;
class InstallingPage;
class LabelTypePage;
class ListBox;
class LocationPage;
class LumoCocoaAnimation;
class MaintenanceTab;
class ModelPage;
class NamePage;
class PrintFromPage;
class PrintTypePage;
class PrinterPage;
class ProgressWheel;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QStackedWidget;
class QTimer;
class QzprintPage;
class Rectangle;
class RibbonPage;
class SharedPrinterQuery;
class SizesPage;
class StartPage;
class UpsPage;
class WhatAppPage;
class loadingWin;

// The main window: the title strip, the tab bar MainTabs over the tab panel TabPanel1
// (page 0 the Install tab with the wizard's 24-page panel PagePanel3, page 2 the
// Maintenance tab), the status screen (mainPanel page 1), the window's own controls
// beyond its right edge, its non-visual controls, its flags, its heights and its
// start-up. One instance for the run: Window1::instance().
//
// Controls are public members named as the controls; the pages' controls are members of
// the page objects (startPage()->startNextBtn). Every control is also found by name:
// control("startNextBtn"). The window builds what it shows first: a wizard page, the
// Maintenance tab and the hidden lists ListBox1/ListBox2 are made when first shown or
// reached (by their accessor or by control()).
//
// Switching: the wizard by PagePanel3->setCurrentIndex(n) (its currentChanged is the
// page-change event), a tab by MainTabs->setSelectedCell(n) (0 Install, 2 Maintenance;
// every setting runs the tab switch, also for the tab already shown). Pages, sheets and
// other windows do not include this header: they go through MainWindowPort.
class Window1 : public QWidget, public RunFlags, public MainWindowPort
{
    Q_OBJECT
public:
    static constexpr int kWidth = 736;
    static constexpr int kCreationHeight = 316;
    // Tab numbers, shared by MainTabs' cells and TabPanel1's pages.
    using MainWindowPort::kInstallTab;
    using MainWindowPort::kMaintenanceTab;
    // Heights of the tabs; the Maintenance tab with its debug section shown.
    static constexpr int kInstallHeight = 316;
    static constexpr int kMaintenanceHeight = 533;
    static constexpr int kDebugHeight = 685;

    // The main window, made with all its controls on first use (not shown, not started).
    static Window1 *instance();
    // The main window when it exists, else null; never makes one.
    static Window1 *existing();

    ~Window1() override;

    // The flags other windows read and set are the RunFlags members (dontReload, fromTest, ...).

    // --- MainWindowPort ----------------------------------------------------------------
    RunFlags &flags() override { return *this; }
    QWidget *sheetParent() override { return this; }
    void showWizardPage(int page) override;
    int wizardPage() const override;
    void selectTab(int tab) override;
    int shownTab() const override { return m_shownTab; }
    void showInstallTabPanel() override;
    void animateHeight(int height) override;
    void installPrinter() override;
    void installStatus(int state) override;
    void prefillPrinterName(const QString &name) override;
    QString proposedPrinterName() const override;
    void prefillLocation(const QString &location) override;
    void setAliasName(const QString &name) override;
    void restartSizeList() override;
    void replaceWizardSizeRows(const QList<QStringList> &rows) override;
    QString printerRow() const override;
    std::shared_ptr<PrinterModel> chosenModel() const override;
    void preparePrinterPage(bool network) override;
    void showPrinterFace(int face) override;
    void spinInstallingWheel(bool on) override;
    void chooseModel(const QString &model) override;
    void showStatusScreen(const QString &text, int textSize, bool working) override;
    QString popupText(const QString &name) const override;

    // --- The frame -----------------------------------------------------------------------
    QStackedWidget *mainPanel = nullptr;         // page 0 the tabs, page 1 the status screen
    Rectangle *Rectangle1 = nullptr;             // the status screen
    QLabel *checkingInstallLbl = nullptr;
    ProgressWheel *loadCanv = nullptr;
    QPushButton *unCompBtn = nullptr;
    GridDisplayListbox *MainTabs = nullptr;
    LazyPagePanel *TabPanel1 = nullptr;        // the Maintenance tab is made when first reached
    LazyPagePanel *PagePanel3 = nullptr;       // its pages are made when first reached

    // --- The window's own controls (beyond its right edge but the title) and the
    // non-visual ones ----------------------------------------------------------------------
    ListBox *ListBox1 = nullptr;   // null until reached by name (control())
    ListBox *ListBox2 = nullptr;
    QLabel *titleTxt = nullptr;
    QTimer *IPCheckTimer = nullptr;
    QComboBox *PopupMenu3 = nullptr;
    QPushButton *advSettBtn = nullptr;
    QLabel *makeLbl = nullptr;
    BonjourControl *BonjourControl1 = nullptr;
    SharedPrinterQuery *BvnPrinterSocket = nullptr;   // its socket() is the UDP socket

    // --- The pages -------------------------------------------------------------------------
    // Each wizard page is made the first time it is shown or reached here or by control().
    StartPage *startPage() const { return made(m_startPage, WizardFlow::startPage); }
    UpsPage *upsPage() const { return made(m_upsPage, WizardFlow::upsPage); }
    QzprintPage *qzprintPage() const { return made(m_qzprintPage, WizardFlow::qzprintPage); }
    ConnectionPage *connectionPage() const { return made(m_connectionPage, WizardFlow::connectionPage); }
    PrinterPage *printerPage() const { return made(m_printerPage, WizardFlow::printerPage); }
    ModelPage *modelPage() const { return made(m_modelPage, WizardFlow::modelPage); }
    RibbonPage *ribbonPage() const { return made(m_ribbonPage, WizardFlow::ribbonPage); }
    NamePage *namePage() const { return made(m_namePage, WizardFlow::namePage); }
    LocationPage *locationPage() const { return made(m_locationPage, WizardFlow::locationPage); }
    SizesPage *sizesPage() const { return made(m_sizesPage, WizardFlow::sizesPage); }
    CourierPage *courierPage() const { return made(m_courierPage, WizardFlow::courierPage); }
    ExtractionIntroPage *extractionIntroPage() const { return made(m_extractionIntroPage, WizardFlow::extractionIntroPage); }
    ExtractionPresetPage *extractionPresetPage() const { return made(m_extractionPresetPage, WizardFlow::extractionPresetPage); }
    AliasPage *aliasPage() const { return made(m_aliasPage, WizardFlow::aliasPage); }
    InstallPage *installPage() const { return made(m_installPage, WizardFlow::installPage); }
    InstallingPage *installingPage() const { return made(m_installingPage, WizardFlow::installingPage); }
    CompletePage *completePage() const { return made(m_completePage, WizardFlow::completePage); }
    AppleUsbPage *appleUsbPage() const { return made(m_appleUsbPage, WizardFlow::appleUsbPage); }
    WhatAppPage *whatAppPage() const { return made(m_whatAppPage, WizardFlow::whatAppPage); }
    LabelTypePage *labelTypePage() const { return made(m_labelTypePage, WizardFlow::labelTypePage); }
    DitherPage *ditherPage() const { return made(m_ditherPage, WizardFlow::ditherPage); }
    AmazonPage *amazonPage() const { return made(m_amazonPage, WizardFlow::amazonPage); }
    PrintFromPage *printFromPage() const { return made(m_printFromPage, WizardFlow::printFromPage); }
    PrintTypePage *printTypePage() const { return made(m_printTypePage, WizardFlow::printTypePage); }
    MaintenanceTab *maintenanceTab() const { return made(m_maintenanceTab, kMaintenanceTab, TabPanel1); }

    // The control of that name anywhere in the window (pages and panels included); pages
    // not made yet are made to look in them.
    QWidget *control(const QString &name) const { return control<QWidget>(name); }
    template <typename T>
    T *control(const QString &name) const
    {
        if (T *found = findChild<T *>(name))
            return found;
        makeDeferredControls();
        return findChild<T *>(name);
    }

    // The thirteen controls of the Maintenance tab's debug section, in the order the tab
    // switch shows or hides them.
    QList<QWidget *> debugSection() const;

    // --- Heights (the width stays 736) -----------------------------------------------------
    // At once.
    void setWindowHeight(int height);
    // The tab switch's resize: the top edge stays, the bottom edge moves.
    void SmoothResize(int height);

    // --- Start-up and the handlers of the frame --------------------------------------------
    // The window's open event: runs the application's start-up on it (StartUp). Runs once;
    // later calls do nothing.
    void Event_Open();
    // Gives the items of the support folder's Debug folder the permissions 755 where they
    // have others (start-up, and Yes to "Did the test label print?").
    void setDebugFolderPermissions();

    void MainTabs_Open();
    void MainTabs_CellPaint(QPainter *g, int index, const QSize &size);
    void MainTabs_SelectionChanged(int index);

    // Loads the extraction presets into `extractions` and the site rows of printFromLst.
    void loadPrintFromList();
    // The site rows for presets: each forSite once (letter case ignored, first spelling,
    // first place), then "Other Website" and "Other Application"; none without presets.
    static QStringList printFromRows(const QList<extracSetting> &presets);

    // Fills the Maintenance tab's queue chooser with the installed queues (the
    // Maintenance subsystem supplies the filling).
    void fillprintmenu(QComboBox *popup);
    static std::function<void(QComboBox *)> &fillprintmenuHandler();

    // The wizard's page change: the page's height; on the printer page's device list the
    // chosen discovery (back to the connection page when it finds nothing); the courier
    // page's first row. Defined with the discovery handlers (Window1Discovery.cpp).
    void PagePanel3_Change();
    // The DNS-SD browser's services: resolve each one found, list each one resolved.
    void BonjourControl1_ServiceAdded(BonjourService *service, bool moreComing);
    void BonjourControl1_ServiceResolved(BonjourService *service);

    // The Help menu's actions; true (handled).
    bool _HelpSetup_Action();
    bool _HelpEmailTech_Action();
    static QString helpSetupAddress();
    static QString helpEmailAddress();

Q_SIGNALS:
    // The start-up has run to its end (not raised when it stopped early).
    void startupFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Window1();

    void Layout();
    void CreateControls();
    void createFrame();
    void createMaintenanceTab();
    void createWizard();
    void createWindowControls();
    void connectHandlers();
    void AddMenuHandlers();
    void connectDiscoveryHandlers();
    // Makes the wizard page at `index` and gives it what the window adds to it.
    QWidget *makePage(int index);
    static void ensurePage(LazyPagePanel *panel, int index);
    template <typename P>
    P *made(P *const &page, int index, LazyPagePanel *panel = nullptr) const
    {
        if (!page)
            ensurePage(panel ? panel : PagePanel3, index);
        return page;
    }
    void makeDeferredControls() const;
    void makeHiddenLists();
    // The user cannot change the height: it is fixed at the window's current one.
    void lockHeight();
    void runHeightAnimation(int height, double seconds, int curve);

    bool m_opened = false;
    int m_shownTab = kInstallTab;
    QPointer<LumoCocoaAnimation> m_heightAnimation;

    StartPage *m_startPage = nullptr;
    UpsPage *m_upsPage = nullptr;
    QzprintPage *m_qzprintPage = nullptr;
    ConnectionPage *m_connectionPage = nullptr;
    PrinterPage *m_printerPage = nullptr;
    ModelPage *m_modelPage = nullptr;
    RibbonPage *m_ribbonPage = nullptr;
    NamePage *m_namePage = nullptr;
    LocationPage *m_locationPage = nullptr;
    SizesPage *m_sizesPage = nullptr;
    CourierPage *m_courierPage = nullptr;
    ExtractionIntroPage *m_extractionIntroPage = nullptr;
    ExtractionPresetPage *m_extractionPresetPage = nullptr;
    AliasPage *m_aliasPage = nullptr;
    InstallPage *m_installPage = nullptr;
    InstallingPage *m_installingPage = nullptr;
    CompletePage *m_completePage = nullptr;
    AppleUsbPage *m_appleUsbPage = nullptr;
    WhatAppPage *m_whatAppPage = nullptr;
    LabelTypePage *m_labelTypePage = nullptr;
    DitherPage *m_ditherPage = nullptr;
    AmazonPage *m_amazonPage = nullptr;
    PrintFromPage *m_printFromPage = nullptr;
    PrintTypePage *m_printTypePage = nullptr;
    MaintenanceTab *m_maintenanceTab = nullptr;
};
