// The main window's discovery handlers: its wizard page change and its DNS-SD browser.

#include "app/Window1.h"

#include "widgets/WindowLayout.h"
#include "discovery/AppleUsbPage.h"
#include "discovery/BonjourControl.h"
#include "discovery/ConnectionPage.h"
#include "discovery/PrinterPage.h"
#include "discovery/ResolvedService.h"
#include "discovery/WizardDiscovery.h"
#include "settings/UtilityMod.h"
#include "wizard/CourierPage.h"

#include <QComboBox>
#include <QStackedWidget>


void Window1::connectDiscoveryHandlers()
{
    connect(PagePanel3, &QStackedWidget::currentChanged, this, &Window1::PagePanel3_Change);
    connect(BonjourControl1, &BonjourControl::ServiceAdded, this, &Window1::BonjourControl1_ServiceAdded);
    connect(BonjourControl1, &BonjourControl::ServiceResolved, this, &Window1::BonjourControl1_ServiceResolved);
}

void Window1::PagePanel3_Change()
{
    using namespace Discovery;
    const int page = PagePanel3->currentIndex();

    if (page == WizardFlow::printerPage && printerPage()->PagePanel4->currentIndex() == kDeviceListFace) {
        // The window keeps the connection page's height.
        if (ListBox1) {
            ListBox1->setRowCount(0);
            ListBox2->setRowCount(0);
        }
        PopupMenu3->clear();
        const QString connection = UtilityMod::printerVars.hasKey(QStringLiteral("Connection"))
                                       ? UtilityMod::printerVars.text(QStringLiteral("Connection"))
                                       : QString();
        if (!printerPage()->collectPrinters(DiscoveryFor(connection)))
            PagePanel3->setCurrentIndex(WizardFlow::connectionPage);
    } else {
        // Only a shown page sets the height: a Maintenance action that turns the hidden
        // wizard leaves the window as high as its tab.
        if (TabPanel1->currentIndex() == kInstallTab)
            animateHeight(PageHeight(page, PagePanel3->mapTo(this, QPoint()).y()));
        if (page == WizardFlow::appleUsbPage && !appleUsbPage()->collectPrinters())
            PagePanel3->setCurrentIndex(WizardFlow::connectionPage);
    }

    // Read again: a discovery that found nothing has gone back to the connection page.
    if (PagePanel3->currentIndex() == WizardFlow::courierPage)
        courierPage()->courierPop->setCurrentIndex(0);
}

void Window1::BonjourControl1_ServiceAdded(BonjourService *service, bool moreComing)
{
    Q_UNUSED(moreComing)
    if (service)
        Discovery::BonjourControl1_ServiceAdded(*service);
}

void Window1::BonjourControl1_ServiceResolved(BonjourService *service)
{
    if (service)
        Discovery::BonjourControl1_ServiceResolved(*service, printerPage()->printerPop);
}
