#include "install/InstallStatus.h"

#include "app/Window1.h"
#include "install/InstallAnswers.h"
#include "install/InstallingPage.h"
#include "settings/PrinterModel.h"
#include "settings/UtilityMod.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/ProgressWheel.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

Window1 *InstallPages::windowOf(QWidget *page)
{
    return qobject_cast<Window1 *>(page->window());
}

void InstallStatus(Window1 &window, qint32 state)
{
    InstallingPage *page = window.installingPage();
    switch (state) {
    case 2:
        page->printInstallSpin->startAnimation();
        page->printInstallSpin->show();
        window.TabPanel1->setCurrentIndex(Window1::kInstallTab);
        window.PagePanel3->setCurrentIndex(InstallPages::kInstallingPage);
        page->checkingInstallLbl1->setText(QStringLiteral("Printing A Test Label\n\nPlease Wait"));
        break;
    case 0:
        page->printInstallSpin->stopAnimation();
        page->printInstallSpin->hide();
        window.PagePanel3->setCurrentIndex(InstallPages::kInstallingPage);
        if (InstallAnswers::isPlainModel(UtilityMod::model.get())) {
            page->checkingInstallLbl1->setText(QStringLiteral("Did the test label print?"));
            page->didPrintBtn->show();
            page->didNotPrintBtn->show();
        } else {
            page->didNotPrintBtn->hide();
            page->didPrintBtn->hide();
            page->printInstallSpin->show();
        }
        break;
    case 1:
        page->printInstallSpin->stopAnimation();
        page->printInstallSpin->hide();
        if (window.fromTest) {
            window.MainTabs->setSelectedCell(Window1::kMaintenanceTab);
            window.fromTest = false;
        } else {
            window.PagePanel3->setCurrentIndex(InstallPages::kCompletePage);
        }
        break;
    default:
        break;
    }
}

namespace UtilityMod {

void reportInstallStatus(qint32 state)
{
    if (auto *window = qobject_cast<Window1 *>(MainWindow))
        InstallStatus(*window, state);
}

} // namespace UtilityMod
