#include "discovery/ConnectionPage.h"

#include "app/Window1.h"
#include "widgets/WindowLayout.h"
#include "discovery/PrinterPage.h"
#include "discovery/WizardDiscovery.h"
#include "settings/UtilityMod.h"
#include "wizard/Wizard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace WindowLayout;

namespace {

// The printer page once the main window has made it; null while the window is being
// built or when the page stands alone.
PrinterPage *printerPageOfWindow()
{
    Window1 *window = Window1::existing();
    return window ? window->printerPage() : nullptr;
}

} // namespace

ConnectionPage::ConnectionPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "connectionPage");

    connectionPop = popupMenu(this, "connectionPop", {240, 168, 256, 20}, QStringLiteral("USB Connected Printer"), 0,
                              {.size = 12});
    StaticText131 = label(this, "StaticText131", {134, 125, 467, 31},
                          QStringLiteral("What type of connection is your printer using?"), 1,
                          {.align = Qt::AlignHCenter});
    nextBtn3 = pushButton(this, "nextBtn3", {379, 271, 100, 20}, QStringLiteral("Next"), 3, {.cancel = true});
    backBtn3 = pushButton(this, "backBtn3", {257, 271, 100, 20}, QStringLiteral("Back"), 4, {.cancel = true});

    finishPage(this);
    connectHandlers();
}

void ConnectionPage::connectHandlers()
{
    connect(connectionPop, &QComboBox::currentIndexChanged, this, &ConnectionPage::connectionPop_Change);
    connect(nextBtn3, &QPushButton::clicked, this, &ConnectionPage::nextBtn3_Action);
    connect(backBtn3, &QPushButton::clicked, this, &ConnectionPage::backBtn3_Action);
}

void ConnectionPage::connectionPop_Open()
{
    {
        const QSignalBlocker quiet(connectionPop);
        connectionPop->clear();
        connectionPop->addItems(Discovery::ConnectionRows());
        connectionPop->setCurrentIndex(0);
    }
    connectionPop_Change();
}

void ConnectionPage::connectionPop_Change()
{
    // While the window is still being made the printer page is in its first state.
    PrinterPage *printer = printerPageOfWindow();
    if (!printer)
        return;
    printer->PagePanel4->setCurrentIndex(Discovery::kDeviceListFace);
    printer->EditField5->clear();
    if (Discovery::IsNetworkRow(connectionPop->currentText())) {
        printer->EditField6->setText(QStringLiteral("9100"));
        printer->StaticText20->setText(QStringLiteral("Type a queue name."));
        printer->PagePanel4->setCurrentIndex(Discovery::kNetworkFace);
    }
}

void ConnectionPage::nextBtn3_Action()
{
    Window1 *window = Window1::existing();
    PrinterPage *printer = printerPageOfWindow();
    if (!window || !printer)
        return;

    const Discovery::ConnectionNext next = Discovery::NextForConnectionRow(connectionPop->currentText());
    UtilityMod::printerVars.set(QStringLiteral("Connection"), next.connection);
    if (next.backend)
        UtilityMod::printerVars.set(QStringLiteral("Backend"), *next.backend);
    if (next.face)
        printer->PagePanel4->setCurrentIndex(*next.face);
    // The page change runs the discovery before this returns.
    window->PagePanel3->setCurrentIndex(Discovery::kPrinterPage);
}

void ConnectionPage::backBtn3_Action()
{
    Wizard::back(backBtn3);
}
