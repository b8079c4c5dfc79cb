/*
 * Builds the utility's main window as a single instance held in a QPointer; instance() creates it
 * and centres it on the primary screen. The constructor lays out the fixed-width frame, then
 * builds the controls in order: the status screen and tab bar, the lazily made maintenance tab,
 * the wizard, the title-strip controls, and last the signal connections. Wizard pages are
 * LazyPagePanel makers that call makePage, which also stores each page in a member. Height changes
 * go through setWindowHeight or a LumoCocoaAnimation, and resizeEvent stretches the panels to the
 * new height. Event_Open runs the StartUp chain once and emits startupFinished when it reaches
 * Finished.
 */
#include "app/Window1.h"

#include "admin/DebugFolderPermissions.h"
#include "admin/MainMod.h"
#include "app/LazyPagePanel.h"
#include "app/MenuBar1.h"
#include "app/StartUp.h"
#include "discovery/AppleUsbPage.h"
#include "discovery/BonjourControl.h"
#include "discovery/ConnectionPage.h"
#include "discovery/PrinterPage.h"
#include "discovery/SharedPrinterQuery.h"
#include "install/CompletePage.h"
#include "install/InstallPage.h"
#include "install/InstallingPage.h"
#include "maintenance/MaintenanceTab.h"
#include "platform/Modifiers.h"
#include "platform/Notifier.h"
#include "platform/Overrides.h"
#include "platform/ShellQuote.h"
#include "port/WizardFlow.h"
#include "settings/ExtractionPresets.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"
#include "sizes/SizesPage.h"
#include "widgets/FillBands.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/LumoCocoaAnimation.h"
#include "widgets/PageClicks.h"
#include "widgets/Pictures.h"
#include "widgets/ProgressWheel.h"
#include "widgets/Rectangle.h"
#include "widgets/Transparency.h"
#include "widgets/WindowLayout.h"
#include "wizard/AliasPage.h"
#include "wizard/AmazonPage.h"
#include "wizard/CourierPage.h"
#include "wizard/DitherPage.h"
#include "wizard/ExtractionIntroPage.h"
#include "wizard/ExtractionPresetPage.h"
#include "wizard/LabelTypePage.h"
#include "wizard/LocationPage.h"
#include "wizard/ModelPage.h"
#include "wizard/NamePage.h"
#include "wizard/PrintFromPage.h"
#include "wizard/PrintTypePage.h"
#include "wizard/QzprintPage.h"
#include "wizard/RibbonPage.h"
#include "wizard/StartPage.h"
#include "wizard/UpsPage.h"
#include "wizard/WhatAppPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

using namespace WindowLayout;

namespace {

QPointer<Window1> &theWindow()
{
    // A QPointer, so once the window is deleted existing() returns null and instance() builds a
    // new one.
    static QPointer<Window1> window;
    return window;
}

const QColor kTitleStrip(0x32, 0x7B, 0xBC);
const QColor kContent(0xFA, 0xFA, 0xFA);
const QColor kTabBar(0x2D, 0x31, 0x36);
const QColor kTabLine(40, 44, 49);

} // namespace

Window1 *Window1::instance()
{
    if (!theWindow()) {
        theWindow() = new Window1;
        // Centred on the main screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // The top-left corner is the free area's centre less half the creation size. A free
            // area centred at (960, 540) puts it at (960 - kWidth/2, 540 - kCreationHeight/2).
            theWindow()->move(area.center() - QPoint(kWidth / 2, kCreationHeight / 2));
        }
    }
    return theWindow();
}

Window1 *Window1::existing()
{
    return theWindow();
}

Window1::Window1()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Window1"));
    // Pages made while the window is built may reach it already.
    theWindow() = this;
    Layout();
    CreateControls();
}

Window1::~Window1() = default;

// Empty until something assigns it; fillprintmenu then does nothing.
std::function<void(QComboBox *)> &Window1::fillprintmenuHandler()
{
    static std::function<void(QComboBox *)> handler;
    return handler;
}

// ---------------------------------------------------------------------------------------
// Building the window

void Window1::Layout()
{
    auto *menuBar = MenuBar1::instance();
    // Reparented to this window, so the bar is deleted with it, and MenuBar1::instance's pointer
    // then clears.
    menuBar->setParent(this);
    // The menus sit at the right end of the title strip, in its colours.
    // The font first: the style sheet measures the bar, in the font it has then.
    menuBar->setFont(WindowLayout::font(12, Family::System));
    menuBar->setStyleSheet(QStringLiteral(
        "QMenuBar { background: transparent; color: white; }"
        "QMenuBar::item { background: transparent; padding: 3px 9px; border-radius: 4px; }"
        "QMenuBar::item:selected { background: rgba(255, 255, 255, 48); }"));
    const QSize menuSize = menuBar->sizeHint();
    // x puts the bar's right edge 8 px from the window's right edge, and y centres it in the 43-px
    // strip; a 23-px bar gets y = 10.
    menuBar->setGeometry(kWidth - menuSize.width() - 8, (43 - menuSize.height()) / 2, menuSize.width(),
                         menuSize.height());

    setWindowTitle(QString());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kWidth, kCreationHeight);
    // Only the program changes the height; the user cannot resize the window.
    setFixedWidth(kWidth);
    // The minimum and maximum height are pinned to the current height, so only code that changes
    // this fixed height can resize the window.
    lockHeight();
    QPalette p = palette();
    p.setColor(QPalette::Window, kTitleStrip);
    setPalette(p);
    // paintEvent covers every pixel: no background fill under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Window1::CreateControls()
{
    createFrame();
    createMaintenanceTab();
    createWizard();
    createWindowControls();
    connectHandlers();
}

void Window1::createFrame()
{
    // Two pages: 0 holds the tabs and their panels, and 1 is the status screen that
    // showStatusScreen selects.
    mainPanel = pagePanel(this, "mainPanel", {0, 43, 736, 657}, 55, 2);
    QWidget *normalView = mainPanel->widget(0);
    QWidget *statusScreen = mainPanel->widget(1);

    // x = -1 with width 738 places the 1-px side borders just outside the 736-px panel.
    Rectangle1 = rectangle(statusScreen, "Rectangle1", {-1, 43, 738, 658}, 3,
                           {.fill = QColor(0xF2F2F2), .border = 1, .topLeft = QColor(0xD1D1D1),
                            .bottomRight = QColor(0xD1D1D1)});
    checkingInstallLbl = label(Rectangle1, "checkingInstallLbl", {101, 63, 535, 130},
                               QStringLiteral("Checking Installation\n\nPlease Wait"), 0,
                               {.align = Qt::AlignHCenter, .size = 30, .colour = QColor(0x383C40)});
    loadCanv = progressWheel(Rectangle1, "loadCanv", {325, 195, 83, 72}, 1);
    unCompBtn = pushButton(Rectangle1, "unCompBtn", {326, 223, 82, 20}, QStringLiteral("OK"), 2,
                           {.hidden = true, .disabled = true});

    MainTabs = new GridDisplayListbox(normalView);
    MainTabs->setObjectName(QStringLiteral("MainTabs"));
    place(MainTabs, 0, 43, 736, 40);
    MainTabs->setProperty(kTabProperty, 0);
    MainTabs->BackgroundColour = kTabBar;
    // Three 240-px cells fill 720 px of the 736-px bar.
    MainTabs->CellWidth = 240;
    MainTabs->CellHeight = 40;
    MainTabs->hovering = -1;
    MainTabs->RequiresSelection = true;
    MainTabs->setFocusPolicy(Qt::NoFocus);
    MainTabs->setFont(WindowLayout::font(kStandardSize, Family::System));
    // Set before the handlers are connected: no tab switch runs at creation.
    MainTabs->setSelectedCell(kInstallTab);

    TabPanel1 = new LazyPagePanel(normalView);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    place(TabPanel1, {0, 83, 736, 602});
    TabPanel1->setProperty(kTabProperty, 1);
    // The two eager pages take indexes 0 and 1, so the maintenance page added next gets index 2.
    for (int tab = 0; tab < 2; ++tab) {
        // Each page has the panel's rect before anything is placed on it.
        auto *page = new QWidget(TabPanel1);
        page->setGeometry(TabPanel1->rect());
        TabPanel1->addMadePage(page);
    }
}

void Window1::createMaintenanceTab()
{
    // Made when the tab is first chosen or one of its controls is reached.
    TabPanel1->addLazyPage([this] { return m_maintenanceTab = new MaintenanceTab(TabPanel1); });
    // LazyPagePanel's setCurrentIndex makes the page first; the Install page is already made, so
    // this only selects it.
    TabPanel1->setCurrentIndex(kInstallTab);
}

void Window1::createWizard()
{
    // The wizard is a child of the Install tab's page.
    PagePanel3 = new LazyPagePanel(TabPanel1->widget(kInstallTab));
    PagePanel3->setObjectName(QStringLiteral("PagePanel3"));
    place(PagePanel3, {0, 83, 736, 592});
    PagePanel3->setProperty(kTabProperty, 0);
    // One maker per wizard index; makePage returns null for an index it has no case for.
    for (int page = 0; page < WizardFlow::kPageCount; ++page)
        PagePanel3->addLazyPage([this, page] { return makePage(page); });
    // The first page shows at once; the model page reads the catalogue as the window shows.
    PagePanel3->setCurrentIndex(WizardFlow::startPage);
    PagePanel3->page(WizardFlow::modelPage);
}

QWidget *Window1::makePage(int index)
{
    QStackedWidget *panel = PagePanel3;
    switch (index) {
    case WizardFlow::startPage:
        // Each case stores the new page in its member as well, so later calls and resizeEvent can
        // reach it once it is made.
        return m_startPage = new StartPage(panel);
    case WizardFlow::upsPage:
        m_upsPage = new UpsPage(panel);
        // As tall as the panel, whatever the window's height.
        m_upsPage->upsCanv->resize(kWidth, std::max(592, height() - 83));
        return m_upsPage;
    case WizardFlow::qzprintPage:
        return m_qzprintPage = new QzprintPage(panel);
    case WizardFlow::connectionPage:
        m_connectionPage = new ConnectionPage(panel);
        // The connection and printer popups are filled as each page is made, before it is first
        // shown.
        m_connectionPage->connectionPop_Open();
        return m_connectionPage;
    case WizardFlow::printerPage:
        m_printerPage = new PrinterPage(panel);
        m_printerPage->PopupMenu5_Open();
        return m_printerPage;
    case WizardFlow::modelPage:
        return m_modelPage = new ModelPage(panel);
    case WizardFlow::ribbonPage:
        return m_ribbonPage = new RibbonPage(panel);
    case WizardFlow::namePage:
        return m_namePage = new NamePage(panel);
    case WizardFlow::locationPage:
        return m_locationPage = new LocationPage(panel);
    case WizardFlow::sizesPage:
        return m_sizesPage = new SizesPage(panel);
    case WizardFlow::courierPage:
        return m_courierPage = new CourierPage(panel);
    case WizardFlow::extractionIntroPage:
        return m_extractionIntroPage = new ExtractionIntroPage(panel);
    case WizardFlow::extractionPresetPage:
        return m_extractionPresetPage = new ExtractionPresetPage(panel);
    case WizardFlow::aliasPage:
        return m_aliasPage = new AliasPage(panel);
    case WizardFlow::installPage:
        return m_installPage = new InstallPage(panel);
    case WizardFlow::installingPage:
        return m_installingPage = new InstallingPage(panel);
    case WizardFlow::completePage: {
        m_completePage = new CompletePage(panel);
        Canvas *icon = m_completePage->completeIcon;
        // The paint hook scales the tick to the icon's rect and draws nothing when
        // Pictures::authTick() returns null.
        icon->onPaint = [icon](QPainter &g) {
            if (const QPixmap *picture = Pictures::authTick())
                g.drawPixmap(icon->rect(), *picture);
        };
        return m_completePage;
    }
    case WizardFlow::appleUsbPage:
        return m_appleUsbPage = new AppleUsbPage(panel);
    case WizardFlow::whatAppPage:
        return m_whatAppPage = new WhatAppPage(panel);
    case WizardFlow::labelTypePage:
        return m_labelTypePage = new LabelTypePage(panel);
    case WizardFlow::ditherPage:
        return m_ditherPage = new DitherPage(panel);
    case WizardFlow::amazonPage:
        return m_amazonPage = new AmazonPage(panel);
    case WizardFlow::printFromPage:
        return m_printFromPage = new PrintFromPage(panel);
    case WizardFlow::printTypePage:
        m_printTypePage = new PrintTypePage(panel);
        m_printTypePage->Canvas1->setBackdrop(Pictures::previewIco());
        return m_printTypePage;
    default:
        return nullptr;
    }
}

void Window1::ensurePage(LazyPagePanel *panel, int index)
{
    panel->page(index);
}

void Window1::makeDeferredControls() const
{
    TabPanel1->makeAll();
    PagePanel3->makeAll();
    // const_cast because makeHiddenLists changes members while this method is const.
    const_cast<Window1 *>(this)->makeHiddenLists();
}

void Window1::makeHiddenLists()
{
    // A non-null ListBox1 means both lists exist, so repeated calls do nothing.
    if (ListBox1)
        return;
    // Beyond the right edge: nothing shows them, so they are made only when reached by name.
    const ListStyle hiddenList{.columns = 2, .widths = QStringLiteral("366"), .size = 12, .family = Family::System};
    // x = 782 lies past the 736-px window width.
    ListBox1 = listBox(this, "ListBox1", {782, 370, 292, 41}, 0, hiddenList);
    ListStyle fourColumns = hiddenList;
    fourColumns.columns = 4;
    ListBox2 = listBox(this, "ListBox2", {782, 285, 292, 41}, 1, fourColumns);
}

void Window1::createWindowControls()
{
    titleTxt = label(this, "titleTxt", {10, 0, 266, 39}, QCoreApplication::applicationName(), 2,
                     {.size = 18, .family = Family::System, .colour = Qt::white});

    IPCheckTimer = new QTimer(this);
    IPCheckTimer->setObjectName(QStringLiteral("IPCheckTimer"));
    // A one-second interval; the timer is not started here.
    IPCheckTimer->setInterval(1000);

    // Also at x = 782, beyond the window's right edge.
    PopupMenu3 = popupMenu(this, "PopupMenu3", {782, 253, 80, 20}, QString(), 3, {.family = Family::System});
    advSettBtn = pushButton(this, "advSettBtn", {782, 338, 134, 20}, QStringLiteral("Advanced Settings"), 4,
                            {.size = 12, .family = Family::System, .hidden = true});
    makeLbl = label(this, "makeLbl", {276, 3, 236, 34}, QString(), 5,
                    {.size = 15, .family = Family::DisplayLight, .colour = Qt::white});

    BonjourControl1 = new BonjourControl(this);
    BonjourControl1->setObjectName(QStringLiteral("BonjourControl1"));
    place(BonjourControl1, 760, 7, 32, 32);
    BonjourControl1->setFocusPolicy(Qt::NoFocus);

    // Its socket is made and bound by the start-up's last step, not here.
    BvnPrinterSocket = new SharedPrinterQuery(this);
    BvnPrinterSocket->setObjectName(QStringLiteral("BvnPrinterSocket"));
}

// Handlers of a page's controls live beside them in the page's class. Handlers that
// other subsystems give the frame's controls (PagePanel3's page change, ...) are
// connected here, one call per subsystem, after every control exists.
void Window1::connectHandlers()
{
    connect(MainTabs, &GridDisplayListbox::Open, this, &Window1::MainTabs_Open);
    connect(MainTabs, &GridDisplayListbox::CellPaint, this, &Window1::MainTabs_CellPaint);
    connect(MainTabs, &GridDisplayListbox::SelectionChanged, this, &Window1::MainTabs_SelectionChanged);
    connect(unCompBtn, &QPushButton::clicked, this, &MaintenanceTab::unCompBtn_Action);

    // The socket's own slots get the socket as their context, so the connections end when the
    // socket is deleted.
    connect(BvnPrinterSocket, &SharedPrinterQuery::readyRead, BvnPrinterSocket,
            &SharedPrinterQuery::BvnPrinterSocket_DataAvailable);
    connect(BvnPrinterSocket, &SharedPrinterQuery::errorOccurred, BvnPrinterSocket,
            &SharedPrinterQuery::BvnPrinterSocket_Error);
    connect(BvnPrinterSocket, &SharedPrinterQuery::printersChanged, this,
            [this] { printerPage()->sharedPrintersChanged(); });

    connectDiscoveryHandlers();
    AddMenuHandlers();
}

void Window1::AddMenuHandlers()
{
    MenuBar1 *bar = MenuBar1::instance();
    connect(bar->HelpSetup, &QAction::triggered, this, &Window1::_HelpSetup_Action);
    connect(bar->HelpEmailTech, &QAction::triggered, this, &Window1::_HelpEmailTech_Action);
}

QList<QWidget *> Window1::debugSection() const
{
    const MaintenanceTab *tab = maintenanceTab();
    // Thirteen debug controls, shown or hidden together when the Maintenance tab is chosen.
    return {tab->debugLbl,  tab->debugChk,        tab->delayLbl,  tab->delayTxt,     tab->chunkLbl,
            tab->chunkTxt,  tab->delChunkSaveBtn, tab->pauseTxt,  tab->pauseLbl,     tab->pauseSaveBtn,
            tab->sendTxt,   tab->sendLbl,         tab->sendBtn};
}

// ---------------------------------------------------------------------------------------
// Heights

void Window1::lockHeight()
{
    setMinimumHeight(height());
    setMaximumHeight(height());
}

void Window1::setWindowHeight(int h)
{
    // Stopped first, so a running height animation cannot overwrite the new height on its next
    // step.
    if (m_heightAnimation)
        m_heightAnimation->StopAnimation();
    WindowLayout::resizeFixedWindow(this, QSize(kWidth, h));
}

void Window1::runHeightAnimation(int h, double seconds, int curve)
{
    // A newer height wins over one still on its way.
    if (m_heightAnimation)
        m_heightAnimation->StopAnimation();
    auto *animation = new LumoCocoaAnimation(this);
    m_heightAnimation = animation;
    // The animation is parented to the window and deletes itself once finished.
    connect(animation, &LumoCocoaAnimation::AnimationFinished, animation, &QObject::deleteLater);
    // The window stays fixed at every step: the animator changes its fixed height.
    animation->Resize(this, kWidth, h);
    // Grown past the bottom of the screen's free area, the window rises with its growth, so
    // its bottom rows stay within reach.
    if (h > height()) {
        // The frame is grown at the bottom by the height difference; going from 320 to 700 adds
        // 380. keptWithin pulls the grown frame into the free area, and the shift of its top is
        // applied to the window's top.
        const QRect frame = frameGeometry().adjusted(0, 0, 0, h - height());
        const QRect kept = WindowLayout::keptWithin(frame, screen()->availableGeometry());
        if (kept.top() != frame.top())
            animation->Move(this, LumoCocoaAnimation::kNotSet, geometry().top() + kept.top() - frame.top());
    }
    animation->StartAnimation(seconds, LumoCocoaAnimation::Curve(curve), false, {});
}

void Window1::animateHeight(int h)
{
    // animateHeight is linear and SmoothResize eases in and out; both take 0.2 s.
    runHeightAnimation(h, 0.2, LumoCocoaAnimation::Linear);
}

void Window1::showWizardPage(int page)
{
    PagePanel3->setCurrentIndex(page);
}

int Window1::wizardPage() const
{
    return PagePanel3->currentIndex();
}

void Window1::selectTab(int tab)
{
    MainTabs->setSelectedCell(tab);
}

void Window1::installPrinter()
{
    installPage()->addPrinterBtn_Action();
}

void Window1::showInstallTabPanel()
{
    TabPanel1->setCurrentIndex(kInstallTab);
}

void Window1::installStatus(int state)
{
    installingPage()->installStatus(*this, state);
}

void Window1::prefillPrinterName(const QString &name)
{
    namePage()->EditField3->setText(name);
}

QString Window1::proposedPrinterName() const
{
    return namePage()->EditField3->text();
}

void Window1::prefillLocation(const QString &location)
{
    locationPage()->EditField4->setText(location);
}

void Window1::setAliasName(const QString &name)
{
    aliasPage()->nameFld2->setText(name);
}

void Window1::restartSizeList()
{
    SizesPage *sizes = sizesPage();
    sizes->sizesLst->setRowCount(0);
    sizes->sizesPop_Open();
}

void Window1::replaceWizardSizeRows(const QList<QStringList> &rows)
{
    ListBox *list = sizesPage()->sizesLst;
    list->setRowCount(0);
    for (int r = 0; r < rows.size(); ++r) {
        list->insertRow(r);
        // Cells past the list's columnCount are dropped, and short rows leave their later cells
        // empty.
        for (int c = 0; c < rows.at(r).size() && c < list->columnCount(); ++c)
            list->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
}

QString Window1::printerRow() const
{
    return printerPage()->printerPop->currentText();
}

std::shared_ptr<PrinterModel> Window1::chosenModel() const
{
    const QComboBox *popup = modelPage()->printerModelPop;
    const int row = popup->currentIndex();
    // With no current row, the global UtilityMod::model is returned.
    if (row < 0)
        return UtilityMod::model;
    const QVariant tag = popup->itemData(row);
    // A non-null PrinterModelRef in the item's data wins. Otherwise the row's position in
    // printerModels is used, but only if that model's Model equals the row's text; any mismatch
    // falls back to the global model.
    if (tag.metaType() == QMetaType::fromType<PrinterModelRef>() && tag.value<PrinterModelRef>())
        return tag.value<PrinterModelRef>();
    if (row < UtilityMod::printerModels.size() && UtilityMod::printerModels.at(row)
        && UtilityMod::printerModels.at(row)->Model == popup->itemText(row))
        return UtilityMod::printerModels.at(row);
    return UtilityMod::model;
}

void Window1::preparePrinterPage(bool network)
{
    PrinterPage *printer = printerPage();
    // The device-list face is shown first. A network setup then clears the address, prefills port
    // 9100 and the hint, and switches to the network face.
    printer->PagePanel4->setCurrentIndex(Discovery::kDeviceListFace);
    printer->EditField5->clear();
    if (network) {
        printer->EditField6->setText(QStringLiteral("9100"));
        printer->StaticText20->setText(QStringLiteral("Type a queue name."));
        printer->PagePanel4->setCurrentIndex(Discovery::kNetworkFace);
    }
}

void Window1::showPrinterFace(int face)
{
    printerPage()->PagePanel4->setCurrentIndex(face);
}

void Window1::spinInstallingWheel(bool on)
{
    installingPage()->spinWheel(on);
}

void Window1::chooseModel(const QString &model)
{
    QComboBox *popup = modelPage()->printerModelPop;
    // MatchFixedString compares without case; when no item matches, findText gives -1 and the
    // selection is cleared.
    popup->setCurrentIndex(popup->findText(model, Qt::MatchFixedString));
}

void Window1::showStatusScreen(const QString &text, int textSize, bool working)
{
    checkingInstallLbl->setFont(WindowLayout::font(textSize));
    checkingInstallLbl->setText(text);
    mainPanel->setCurrentIndex(1);
    loadCanv->setVisible(working);
    // While working, the wheel is shown and spinning and the OK button is hidden and disabled.
    // When not working, the wheel is hidden and stopped, and OK is shown so the screen can be
    // dismissed.
    working ? loadCanv->startAnimation() : loadCanv->stopAnimation();
    unCompBtn->setEnabled(!working);
    unCompBtn->setVisible(!working);
}

QString Window1::popupText(const QString &name) const
{
    const auto *popup = control<QComboBox>(name);
    // An empty string when no combo box has that name.
    return popup ? popup->currentText() : QString();
}

void Window1::SmoothResize(int h)
{
    runHeightAnimation(h, 0.2, LumoCocoaAnimation::EaseInOut);
}

void Window1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!mainPanel)
        return;   // still being built
    // The panels reach at least to the bottom edge, whatever the height.
    const int below = height();
    // At a height of 800 the main panel becomes 757 high; below 700 it keeps its 657.
    mainPanel->resize(kWidth, std::max(657, below - 43));
    Rectangle1->resize(738, std::max(658, below - 43));
    TabPanel1->resize(kWidth, std::max(602, below - 83));
    PagePanel3->resize(kWidth, std::max(592, below - 83));
    // m_upsPage is null until that page is made; makePage sizes it when it is built.
    if (m_upsPage)
        m_upsPage->upsCanv->resize(kWidth, std::max(592, below - 83));
}

// ---------------------------------------------------------------------------------------
// Painting and closing

void Window1::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(QRect(0, 0, width(), 43), kTitleStrip);
    // The strip's bottom line as a one-row fill: Qt hands a long translucent line to its
    // thread pool, pixel by pixel.
    g.fillRect(QRect(0, 42, width(), 1), withTransparency(Qt::white, 70));
    // Everything below the strip is filled, so with WA_OpaquePaintEvent no pixel is left
    // unpainted.
    fillInBands(g, QRect(0, 43, width(), height() - 43), kContent);
}

void Window1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // PageClicks is added only on the first show; later shows find it as a direct child.
    if (!findChild<PageClicks *>(QString(), Qt::FindDirectChildrenOnly))
        new PageClicks(this, {PagePanel3, TabPanel1, mainPanel});
}

void Window1::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing the main window ends the application, whatever else is open.
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------
// Start-up

void Window1::Event_Open()
{
    // Set before the run, so a second call never repeats start-up, even if the first run stopped.
    if (m_opened)
        return;
    m_opened = true;
    if (StartUp::open(this))
        Q_EMIT startupFinished();
}

void Window1::setDebugFolderPermissions()
{
    MainMod::setDebugFolderPermissions();
}

// ---------------------------------------------------------------------------------------
// Extraction presets

QStringList Window1::printFromRows(const QList<extracSetting> &presets)
{
    // No presets give no rows, not even the two "Other" rows.
    if (presets.isEmpty())
        return {};
    QStringList rows;
    QSet<QString> listed;
    for (const extracSetting &preset : presets) {
        // Sites are compared without case and the first spelling is kept: "Site A", "site a",
        // "Site B" give "Site A", "Site B", "Other Website", "Other Application".
        const QString key = preset.forSite.toCaseFolded();
        if (listed.contains(key))
            continue;
        listed.insert(key);
        rows << preset.forSite;
    }
    rows << QStringLiteral("Other Website") << QStringLiteral("Other Application");
    return rows;
}

void Window1::loadPrintFromList()
{
    const std::optional<QList<extracSetting>> presets = UtilityMod::readExtractionPresets();
    // nullopt means the presets could not be read; the user is told through Notifier and the list
    // is left as it was.
    if (!presets) {
        Notifier::message(UtilityMod::db().openFailure(), this);
        return;
    }
    if (presets->isEmpty())
        return;
    extractions.append(*presets);
    ListBox *list = printFromPage()->printFromLst;
    // The rows are built from the whole of extractions, including any entries already held before
    // this call.
    for (const QString &row : printFromRows(extractions)) {
        const int at = list->rowCount();
        list->insertRow(at);
        list->setItem(at, 0, new QTableWidgetItem(row));
    }
}

// ---------------------------------------------------------------------------------------
// The tab bar

void Window1::MainTabs_Open()
{
    // Three cells: Install, a cell between the tabs, and Maintenance.
    MainTabs->setItemCount(3);
}

void Window1::MainTabs_CellPaint(QPainter *g, int index, const QSize &size)
{
    const int W = size.width();
    const int H = size.height();
    const int S = MainTabs->selectedCell();
    const bool selected = index == S;

    g->setFont(WindowLayout::font(12, Family::System));
    if (selected)
        g->fillRect(QRect(0, 0, W, H), kContent);

    const QPixmap *icon = nullptr;
    if (index == kInstallTab)
        icon = selected ? Pictures::AddOn() : Pictures::Add();
    else if (index == kMaintenanceTab)
        icon = selected ? Pictures::MaintenanceOn() : Pictures::Maintenance();
    if (icon)
        g->drawPixmap(QRect(15, 5, 30, 30), *icon);

    g->setPen(kTabLine);
    g->drawLine(0, 0, W, 0);

    const QColor faint = withTransparency(kTabLine, 80);
    g->setPen(faint);
    if (!selected)
        g->drawLine(0, H - 1, W, H - 1);
    // Each cell except the last, and except the one just left of the selected cell, gets a
    // right-edge separator; a selected cell past the first draws its own left edge instead.
    const bool separator = index < MainTabs->itemCount() - 1 && index != S - 1;
    if (separator)
        g->drawLine(W - 1, 0, W - 1, H - 1);
    if (selected && index > 0)
        g->drawLine(0, 0, 0, H - 1);
    g->setPen(withTransparency(Qt::white, 80));
    // A lighter line one pixel left of each separator.
    if (separator)
        g->drawLine(W - 2, 0, W - 2, H - 1);

    QString caption;
    if (index == kInstallTab)
        caption = QStringLiteral("Install");
    else if (index == kMaintenanceTab)
        caption = QStringLiteral("Maintenance");
    if (caption.isEmpty())
        return;
    g->setPen(selected ? QColor(0, 0, 0) : QColor(255, 255, 255));
    const QFontMetrics metrics(g->font());
    const int x = (W - metrics.horizontalAdvance(caption)) / 2;
    // The caption is centred: x splits the free width, and the baseline is the top of the
    // vertically centred text box plus the ascent.
    const int y = (H - metrics.height()) / 2 + metrics.ascent();
    g->drawText(x, y, caption);
}

void Window1::MainTabs_SelectionChanged(int index)
{
    if (index == kInstallTab) {
        m_shownTab = kInstallTab;
        UtilityMod::printerVars.set(QStringLiteral("isInstalling"), true);
        // dontReload is cleared after every switch to Install, so it skips the defaults reset and
        // the wizard restart for one switch only.
        if (!dontReload) {
            UtilityMod::SetPrintSetDefaults();
            PagePanel3->setCurrentIndex(0);
        }
        TabPanel1->setCurrentIndex(kInstallTab);
        SmoothResize(kInstallHeight);
        dontReload = false;
    } else if (index == kMaintenanceTab) {
        m_shownTab = kMaintenanceTab;
        UtilityMod::printerVars.set(QStringLiteral("isInstalling"), false);
        TabPanel1->setCurrentIndex(kMaintenanceTab);
        // Holding the option key while switching shows the debug controls and uses the taller
        // height.
        const bool debug = Modifiers::optionKey();
        for (QWidget *w : debugSection())
            w->setVisible(debug);
        SmoothResize(debug ? kDebugHeight : kMaintenanceHeight);

        // The callback forwards to fillprintmenu, which does nothing until fillprintmenuHandler is
        // set.
        maintenanceTab()->refillQueueList([this](QComboBox *popup) { fillprintmenu(popup); });
    } else {
        // The cell between the two tabs is no tab: the shown tab stays selected.
        const QSignalBlocker quiet(MainTabs);
        // Signals are blocked, so reselecting the shown tab does not re-enter this handler.
        MainTabs->setSelectedCell(m_shownTab);
        MainTabs->viewport()->update();
    }
}

void Window1::fillprintmenu(QComboBox *popup)
{
    if (fillprintmenuHandler())
        fillprintmenuHandler()(popup);
}

// ---------------------------------------------------------------------------------------
// The Help menu

QString Window1::helpSetupAddress()
{
    QString base = Overrides::webBase();
    // All trailing slashes are dropped, so a base ending in "/" or "//" gives the same address as
    // one with none.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/tolvane-driver/help/");
}

QString Window1::helpEmailAddress()
{
    return QStringLiteral("mailto:") + Overrides::supportAddress();
}

bool Window1::_HelpSetup_Action()
{
    Notifier::openUrl(helpSetupAddress());
    return true;
}

bool Window1::_HelpEmailTech_Action()
{
    Notifier::openUrl(helpEmailAddress());
    return true;
}
