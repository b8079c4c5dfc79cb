#include "WindowFixture.h"

#include "maintenance/MaintenanceTab.h"
#include "wizard/NamePage.h"
#include "port/WizardFlow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using LazyPagesTest = MainWindowTest;

// A fresh window makes only what it shows (and the model page, which reads the catalogue
// as the window shows); every other page is made when it is first reached.
TEST_F(LazyPagesTest, PagesAreMadeWhenFirstReached)
{
    EXPECT_TRUE(window->PagePanel3->isMade(WizardFlow::startPage));
    EXPECT_TRUE(window->PagePanel3->isMade(WizardFlow::modelPage));
    EXPECT_FALSE(window->PagePanel3->isMade(WizardFlow::namePage));
    EXPECT_FALSE(window->TabPanel1->isMade(Window1::kMaintenanceTab));
    EXPECT_EQ(window->PagePanel3->count(), WizardFlow::kPageCount);

    // Through the accessor: the page stands at its index.
    NamePage *name = window->namePage();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(window->PagePanel3->indexOf(name), int(WizardFlow::namePage));
    EXPECT_EQ(name->parentWidget(), window->PagePanel3);

    // Shown by the wizard's switch: the page itself shows, not a stand-in, and its
    // controls work at once.
    window->showWizardPage(WizardFlow::locationPage);
    QApplication::processEvents();
    EXPECT_EQ(window->PagePanel3->currentIndex(), int(WizardFlow::locationPage));
    EXPECT_EQ(window->PagePanel3->currentWidget()->objectName(), "locationPage");
    auto *next = window->control<QPushButton>(QStringLiteral("nextBtn8"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
}

// Reaching a control by name makes every page: each name is found, once, on its page.
TEST_F(LazyPagesTest, ControlsOfPagesNotMadeYetAreFoundByName)
{
    const struct {
        const char *control, *page;
    } cases[] = {
        {"EditField3", "namePage"},     {"sizesLst", "sizesPage"},      {"printFromLst", "printFromPage"},
        {"didPrintBtn", "installingPage"}, {"port", "maintenanceTab"}, {"ListBox1", "Window1"},
    };
    for (const auto &c : cases) {
        QWidget *found = window->control(QString::fromLatin1(c.control));
        ASSERT_NE(found, nullptr) << c.control;
        EXPECT_EQ(window->findChildren<QWidget *>(QString::fromLatin1(c.control)).size(), 1) << c.control;
        QWidget *owner = found->parentWidget();
        while (owner && owner->objectName() != QLatin1String(c.page))
            owner = owner->parentWidget();
        EXPECT_NE(owner, nullptr) << c.control << " is not on " << c.page;
    }
    for (int page = 0; page < WizardFlow::kPageCount; ++page)
        EXPECT_TRUE(window->PagePanel3->isMade(page)) << page;
    EXPECT_EQ(window->TabPanel1->widget(Window1::kMaintenanceTab), window->maintenanceTab());
}

} // namespace
