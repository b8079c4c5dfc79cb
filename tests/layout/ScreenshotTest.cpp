/*
 * Drives a LayoutHost through every wizard page, alternate forms of the printer and sizes pages,
 * and the maintenance tab, and saves a PNG of each into the artifacts directory. Each view is
 * shown first and then grabbed at a height chosen for it, so a grab records whatever the host
 * shows at that moment. Only the save is checked here; the pixels are kept for inspection, not
 * compared.
 */
#include "LayoutHost.h"

#include "widgets/WindowLayout.h"
#include "discovery/PrinterPage.h"
#include "maintenance/MaintenanceTab.h"
#include "sizes/SizesPage.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// The window's height on each wizard page; the others show at 320.
int wizardHeight(int page)
{
    // Pages 11 and 16 grow to 383 and page 14 shrinks to 313; an index outside the wizard also
    // falls to the default.
    switch (page) {
    case 11:
    case 16:
        return 383;
    case 14:
        return 313;
    default:
        return 320;
    }
}

// Creates the directory named by TOLVANE_TEST_ARTIFACTS before joining the file name to it, so the
// save does not fail on a missing path.
QString artifact(const QString &name)
{
    const QString dir = qEnvironmentVariable("TOLVANE_TEST_ARTIFACTS");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

TEST(Screenshots, EveryPageAndTheMaintenanceTab)
{
    LayoutHost host;
    for (const auto &page : LayoutHost::wizardPages()) {
        host.showWizardPage(page.index);
        const QImage image = host.grab(wizardHeight(page.index));
        // The index is padded to two digits, so page 4 named printerPage becomes
        // page-04-printerPage.png and the files sort in page order.
        const QString file = artifact(QStringLiteral("page-%1-%2.png").arg(page.index, 2, 10, QLatin1Char('0'))
                                          .arg(QLatin1String(page.name)));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    // The printer page's network form and the sizes page's custom-size entry, shown as their
    // owners show them.
    host.showWizardPage(4);
    // Switching this stack to index 1 puts the network form in place of the page's first panel for
    // the grab that follows.
    static_cast<PrinterPage *>(host.pages[4])->PagePanel4->setCurrentIndex(1);
    EXPECT_TRUE(host.grab(320).save(artifact(QStringLiteral("page-04-printerPage-network.png"))));
    auto *sizes = static_cast<SizesPage *>(host.pages[9]);
    // These controls are shown before the page is switched to, so the grab of page 9 includes the
    // custom-size entry.
    for (QWidget *w : {static_cast<QWidget *>(sizes->measPop), static_cast<QWidget *>(sizes->heiTxt),
                       static_cast<QWidget *>(sizes->widTxt), static_cast<QWidget *>(sizes->sizNameFld),
                       static_cast<QWidget *>(sizes->sizeCancelBtn)})
        w->show();
    host.showWizardPage(9);
    EXPECT_TRUE(host.grab(320).save(artifact(QStringLiteral("page-09-sizesPage-custom.png"))));

    host.showMaintenance();
    EXPECT_TRUE(host.grab(533).save(artifact(QStringLiteral("maintenance.png"))));
    // With the debug section shown, as the tab shows it when Option is held.
    for (QWidget *w : host.maintenance->Rectangle6->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->show();
    // Taller than the 533 of the plain tab, to fit the section shown above.
    EXPECT_TRUE(host.grab(685).save(artifact(QStringLiteral("maintenance-debug.png"))));
}

} // namespace
