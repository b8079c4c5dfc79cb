/*
 * Builds the wizard page for testing a printer on the system USB backend and handles its controls.
 * collectPrinters fills the popup from a fresh USB listing when the wizard turns to this page.
 * Choosing a row pre-fills the printer name in the main window. Test moves the wizard to the
 * installing page and installs a USB queue.
 */
#include "discovery/AppleUsbPage.h"

#include "admin/DriverMod.h"
#include "discovery/DeviceRows.h"
#include "discovery/UsbDiscovery.h"
#include "discovery/WizardDiscovery.h"
#include "install/QueueInstaller.h"
#include "platform/Notifier.h"
#include "platform/Overrides.h"
#include "platform/PlatformWords.h"
#include "port/MainWindowPort.h"
#include "settings/PPDWriter.h"
#include "widgets/CloseHold.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WindowLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace WindowLayout;

AppleUsbPage::AppleUsbPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "appleUsbPage");

    // The empty lines leave room for the popup and the Test button, which lie over the text.
    StaticText13112 = label(this, "StaticText13112", {65, 103, 605, 151},
                            QStringLiteral("Below are listed the printers connected using %1.\n"
                                           "In order to test whether your printer works with this backend please "
                                           "select your printer from the list below then click Test.\n"
                                           "\n"
                                           "\n"
                                           "\n"
                                           "\n"
                                           "If it does not work please contact technical support at ")
                                .arg(QLatin1String(PlatformWords::kSystemUsbBackend))
                                + Overrides::supportAddress() + QStringLiteral(" for assistance."),
                            0, {.align = Qt::AlignHCenter, .wrap = true});
    printerPop1 = popupMenu(StaticText13112, "printerPop1", {239, 166, 256, 20}, QString(), 0, {.size = 12});
    testAppleBtn = pushButton(StaticText13112, "testAppleBtn", {304, 198, 127, 20}, QStringLiteral("Test"), 1,
                              {.size = 12});

    finishPage(this);
    connectHandlers();
}

void AppleUsbPage::connectHandlers()
{
    connect(printerPop1, &QComboBox::currentIndexChanged, this, &AppleUsbPage::printerPop1_Change);
    connect(testAppleBtn, &QPushButton::clicked, this, &AppleUsbPage::testAppleBtn_Action);
}

bool AppleUsbPage::collectPrinters()
{
    // A close of the main window asked during the listing acts once it and its message are done.
    const CloseHold hold(window());
    // Cleared first, so a failed listing leaves the popup empty; the clear emits an index change
    // of -1, which printerPop1_Change ignores.
    printerPop1->clear();
    if (!UtilityMod::GetAvailableUSBPrinters()) {
        Notifier::message(Discovery::NoPrintersMessage(Discovery::DiscoveryKind::Usb), window());
        return false;
    }
    // Dereferences UtilityMod::AvailablePrinters, which must be set once the listing succeeds.
    Discovery::FillPrinterPop(printerPop1, *UtilityMod::AvailablePrinters, Discovery::DeviceSource::Usb);
    return true;
}

void AppleUsbPage::printerPop1_Change()
{
    if (printerPop1->currentIndex() < 0)
        return;
    if (MainWindowPort *window = MainWindowPort::current())
        window->prefillPrinterName(Discovery::PrefillFromRow(printerPop1->currentText(), false, QString()).printerName);
}

void AppleUsbPage::testAppleBtn_Action()
{
    MainWindowPort *window = MainWindowPort::current();
    if (!window)
        return;
    // this->window() is needed because the local `window` hides QWidget::window(); the hold covers
    // the page switch, the PPD and the install below.
    const CloseHold hold(this->window());
    // The installing page and its wheel are shown before the PPD is written, so they are on screen
    // while it and the install run.
    window->showWizardPage(WizardFlow::installingPage);
    window->spinInstallingWheel(true);
    // Without its PPD the queue is not made (the writer has said why).
    if (UtilityMod::MakePPD(DriverMod::enableWriting))
        UtilityMod::Installprinter(UtilityMod::kUsb, true);
}
