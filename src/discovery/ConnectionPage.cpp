/*
 * Builds wizard page 3 with the WindowLayout helpers at fixed geometries and connects its popup
 * and two buttons. Changing the popup tells the main window to prepare the printer page for a
 * network or a USB choice. Next stores the choice in printerVars, and also the backend and printer
 * face when the row supplies them. It then switches to the printer page, whose page change runs
 * the discovery.
 */
#include "discovery/ConnectionPage.h"

#include "widgets/CloseHold.h"
#include "widgets/WindowLayout.h"
#include "discovery/WizardDiscovery.h"
#include "port/MainWindowPort.h"
#include "settings/UtilityMod.h"
#include "port/Wizard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace WindowLayout;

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
        // The blocker silences the currentIndexChanged signals that clear, addItems and
        // setCurrentIndex would each fire. The explicit call after the block then prepares the
        // printer page exactly once, for row 0.
        const QSignalBlocker quiet(connectionPop);
        connectionPop->clear();
        connectionPop->addItems(Discovery::ConnectionRows());
        connectionPop->setCurrentIndex(0);
    }
    connectionPop_Change();
}

void ConnectionPage::connectionPop_Change()
{
    // Without a current main window the change has no effect.
    if (MainWindowPort *window = MainWindowPort::current())
        window->preparePrinterPage(Discovery::IsNetworkRow(connectionPop->currentText()));
}

void ConnectionPage::nextBtn3_Action()
{
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    // The page change runs the listing and its message: a close of the main window asked
    // meanwhile acts once they are done.
    const CloseHold hold(this->window());

    const Discovery::ConnectionNext next = Discovery::NextForConnectionRow(connectionPop->currentText());
    UtilityMod::printerVars.set(QStringLiteral("Connection"), next.connection);
    // A row that names no backend leaves any earlier Backend value in printerVars as it was.
    if (next.backend)
        UtilityMod::printerVars.set(QStringLiteral("Backend"), *next.backend);
    if (next.face)
        window->showPrinterFace(*next.face);
    // The page change runs the discovery before this returns.
    window->showWizardPage(WizardFlow::printerPage);
}

void ConnectionPage::backBtn3_Action()
{
    Wizard::back(backBtn3);
}
