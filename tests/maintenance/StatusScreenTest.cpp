// The main window's status screen as the uninstall leaves it, for a person to look at, and
// its OK button wired to the tab's handler.
#include "../settings/SettingsFixture.h"

#include "Artifacts.h"

#include "app/Window1.h"
#include "widgets/ProgressWheel.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

class StatusScreen : public SettingsFixture
{
protected:
    void TearDown() override
    {
        delete Window1::existing();
        SettingsFixture::TearDown();
    }
};

TEST_F(StatusScreen, UninstallCompletePage)
{
    Window1 *window = Window1::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    MainWindowPort *port = MainWindowPort::current();
    ASSERT_EQ(port, window);
    port->showStatusScreen("Uninstalling Components\n\nPlease Wait", 30, true);
    EXPECT_EQ(window->mainPanel->currentIndex(), 1);
    EXPECT_FALSE(window->unCompBtn->isVisible());
    port->showStatusScreen("Uninstallation Complete\n\nPlease delete Tolvane Utility from /opt/tolvane", 20,
                           false);
    EXPECT_TRUE(window->unCompBtn->isVisible());
    EXPECT_TRUE(window->unCompBtn->isEnabled());
    EXPECT_FALSE(window->loadCanv->isVisible());
    window->resize(window->width(), 290);
    TestSupport::saveGrab(window, "uninstall-complete-page");
}

} // namespace
