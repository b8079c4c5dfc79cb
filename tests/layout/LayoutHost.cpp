#include "LayoutHost.h"

#include "discovery/AppleUsbPage.h"
#include "discovery/ConnectionPage.h"
#include "discovery/PrinterPage.h"
#include "install/CompletePage.h"
#include "install/InstallPage.h"
#include "install/InstallingPage.h"
#include "maintenance/MaintenanceTab.h"
#include "sizes/SizesPage.h"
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

#include <QApplication>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// Fits each page's constructor into Page::make, so one table can build every page under the given
// parent panel.
template <typename P>
QWidget *make(QWidget *panel)
{
    return new P(panel);
}

} // namespace

const QList<LayoutHost::Page> &LayoutHost::wizardPages()
{
    // A function-local static, built on its first call. Each index must equal the entry's
    // position: the constructor appends pages in list order, and tests use page.index both with
    // PagePanel3->widget and with pages[].
    static const QList<Page> pages = {
        {0, "startPage", make<StartPage>},
        {1, "upsPage", make<UpsPage>},
        {2, "qzprintPage", make<QzprintPage>},
        {3, "connectionPage", make<ConnectionPage>},
        {4, "printerPage", make<PrinterPage>},
        {5, "modelPage", make<ModelPage>},
        {6, "ribbonPage", make<RibbonPage>},
        {7, "namePage", make<NamePage>},
        {8, "locationPage", make<LocationPage>},
        {9, "sizesPage", make<SizesPage>},
        {10, "courierPage", make<CourierPage>},
        {11, "extractionIntroPage", make<ExtractionIntroPage>},
        {12, "extractionPresetPage", make<ExtractionPresetPage>},
        {13, "aliasPage", make<AliasPage>},
        {14, "installPage", make<InstallPage>},
        {15, "installingPage", make<InstallingPage>},
        {16, "completePage", make<CompletePage>},
        {17, "appleUsbPage", make<AppleUsbPage>},
        {18, "whatAppPage", make<WhatAppPage>},
        {19, "labelTypePage", make<LabelTypePage>},
        {20, "ditherPage", make<DitherPage>},
        {21, "amazonPage", make<AmazonPage>},
        {22, "printFromPage", make<PrintFromPage>},
        {23, "printTypePage", make<PrintTypePage>},
    };
    return pages;
}

LayoutHost::LayoutHost()
{
    // 736 matches the width of both stacks. The height of 685 is 83 for the strip above plus 602
    // for TabPanel1.
    window.setFixedWidth(736);
    window.resize(736, 685);
    QPalette p = window.palette();
    // The palette alone is not painted; setAutoFillBackground makes the window fill with 0xFAFAFA.
    p.setColor(QPalette::Window, QColor(0xFAFAFA));
    window.setPalette(p);
    window.setAutoFillBackground(true);

    TabPanel1 = new QStackedWidget(&window);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(0, 83, 736, 602);
    QWidget *installTab = new QWidget(TabPanel1);
    installTab->setGeometry(TabPanel1->rect());
    TabPanel1->addWidget(installTab);
    // The placeholder takes index 1, so the maintenance tab lands at index 2, which
    // showMaintenance selects.
    QWidget *unused = new QWidget(TabPanel1);
    unused->setGeometry(TabPanel1->rect());
    TabPanel1->addWidget(unused);

    // The maintenance controls come first, then the wizard's, as the window makes them.
    maintenance = new MaintenanceTab(TabPanel1);
    TabPanel1->addWidget(maintenance);

    PagePanel3 = new QStackedWidget(installTab);
    PagePanel3->setObjectName(QStringLiteral("PagePanel3"));
    // The page panel is 592 high, 10 less than TabPanel1's 602.
    PagePanel3->setGeometry(0, 0, 736, 592);
    for (const Page &page : wizardPages()) {
        QWidget *w = page.make(PagePanel3);
        PagePanel3->addWidget(w);
        pages.append(w);
    }
    PagePanel3->setCurrentIndex(0);
    TabPanel1->setCurrentIndex(0);
    window.show();
}

QWidget *LayoutHost::control(const QString &name) const
{
    // findChildren searches every level below the window. A duplicate name fails the test through
    // EXPECT but still returns the first match. No match returns nullptr, which callers must check
    // before use.
    const auto found = window.findChildren<QWidget *>(name);
    EXPECT_EQ(found.size(), 1) << "controls named " << name.toStdString();
    return found.isEmpty() ? nullptr : found.first();
}

QRect LayoutHost::windowRect(const QString &name) const
{
    const QWidget *w = control(name);
    if (!w)
        return {};
    // mapTo adds the offset of every parent. For example, a control at 0,0 of a wizard page maps
    // to 0,83 in the window.
    return QRect(w->mapTo(&window, QPoint()), w->size());
}

void LayoutHost::showWizardPage(int index)
{
    // The install tab is selected too, so the page shows even after showMaintenance.
    TabPanel1->setCurrentIndex(0);
    PagePanel3->setCurrentIndex(index);
}

void LayoutHost::showMaintenance()
{
    TabPanel1->setCurrentIndex(2);
}

QImage LayoutHost::grab(int height)
{
    // Pending events from a recent page switch are handled before rendering. The image is cropped
    // from the top to the given height.
    QApplication::processEvents();
    return window.grab(QRect(0, 0, 736, height)).toImage();
}
