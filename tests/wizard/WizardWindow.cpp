/*
 * Sets up and drives the real main window for wizard tests. SetUp makes a temporary root, holds
 * the fake credentials, clears the print-menu handler, then shows the window and waits until it is
 * exposed. TearDown undoes these steps in reverse order.
 */
#include "WizardWindow.h"

#include "discovery/UsbDiscovery.h"
#include "port/Wizard.h"

#include <QTest>

void WizardWindow::SetUp()
{
    WizardFixture::SetUp();
    root = std::make_unique<TestSupport::TempRoot>();
    TestSupport::holdFixtureCredentials();
    Window1::fillprintmenuHandler() = nullptr;
    window = Window1::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void WizardWindow::TearDown()
{
    // Run state is reset while the temporary root still exists; the root is released after it.
    TestSupport::resetRunState();
    root.reset();
    WizardFixture::TearDown();
}

void WizardWindow::showPage(int number)
{
    window->PagePanel3->setCurrentIndex(number);
    // Processes pending events so the work queued by the page switch is done before the test reads
    // the page.
    QApplication::processEvents();
}

void WizardWindow::click(const char *button)
{
    // control already reports a missing widget; the assert stops this helper before it would click
    // a null pointer.
    auto *b = control<QPushButton>(button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << button << " is not on page " << page();
    QTest::mouseClick(b, Qt::LeftButton);
}

void WizardWindow::choose(const char *popup, const QString &row)
{
    auto *p = control<QComboBox>(popup);
    ASSERT_NE(p, nullptr);
    // findText gives -1 when no row has the text, so the index is checked before it is used, since
    // -1 would leave the popup with no row chosen.
    const int index = p->findText(row);
    ASSERT_GE(index, 0) << popup << " has no row " << row.toStdString();
    p->setCurrentIndex(index);
}
