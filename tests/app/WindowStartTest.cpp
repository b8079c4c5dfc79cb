/*
 * Runs the main window's start-up inside a temporary root and checks what it leaves behind. SetUp
 * clears the stored credentials and flags, installs the credential prompt, opens the application,
 * points the answer port at a free UDP port and shows the window. start() schedules the answer to
 * the prompt and then calls Event_Open; the answer runs inside the loop the prompt runs during
 * that call. The tests check that the right password leads to the driver copy, the wizard and a
 * bound socket, that Quit stops every later step, and how the debug files are chmodded.
 */
#include "WindowFixture.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "admin/Window1Admin.h"
#include "admin/askwin.h"
#include "admin/collectWindow.h"
#include "app/App.h"
#include "discovery/SharedPrinterQuery.h"
#include "platform/Paths.h"
#include "port/MainWindowPort.h"
#include "settings/UtilityMod.h"
#include "widgets/loadingWin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <sys/stat.h>

#include <functional>

namespace {

class WindowStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.mkpath(Paths::kCupsBackendDir);
        App *app = App::instance();
        // With no user name, password or current user stored, the start has to ask for them again.
        app->userName.reset();
        app->userPass.reset();
        app->currentUser.clear();
        app->quiter = false;
        Window1Admin::shared().appOpen = false;
            DriverMod::fileErrors.clear();
        // The prompt that start() answers; TearDown removes it.
        askwin::installCredentialPrompt();
        app->Event_Open();
        port = TestSupport::freeUdpPort();
        // Set before the window's start runs, because the start binds the shared-printer socket to
        // this port, as the first test checks.
        answerPort.emplace("TOLVANE_ANSWER_PORT", QByteArray::number(port));
        window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // Deleting the window makes the next instance() call build a new one.
        delete Window1::existing();
        // exists() is checked first so that closing the sheet does not create one.
        if (collectWindow::exists())
            collectWindow::instance()->close();
        MainMod::setCredentialPrompt(nullptr);
        App *app = App::instance();
        app->userName.reset();
        app->userPass.reset();
        app->quiter = false;
        DriverMod::fileErrors.clear();
        // Runs what the test left posted before the next test begins.
        QCoreApplication::processEvents();
    }

    // Runs the start-up; `answer` is given the prompt once it shows.
    void start(const std::function<void(askwin *)> &answer)
    {
        bool prompted = false;
        // Goes with this call when no prompt's loop ran it: it holds this call's locals.
        const QObject scope;
        // A zero-delay timer fires only once an event loop runs, and here that is the prompt's
        // loop inside Event_Open. If no loop runs, destroying scope drops the timer.
        QTimer::singleShot(0, &scope, [&] {
            prompted = askwin::instance()->isVisible();
            answer(askwin::instance());
        });
        window->Event_Open();
        // Stays false if the timer never fired or the prompt was hidden when it did.
        EXPECT_TRUE(prompted) << "the credential prompt did not show";
    }

    static void answerWith(askwin *prompt, const QString &password)
    {
        // The first field takes the password and PushButton1 submits it; PushButton2 is Quit.
        prompt->EditField1(0)->setText(password);
        prompt->PushButton1()->click();
    }

    ::testing::AssertionResult heightBecomes(int height)
    {
        // About 150 polls of 20 ms; unlike the fixture's check, the minimum height is not compared
        // here.
        for (int waited = 0; waited < 3000; waited += 20) {
            if (window->height() == height && window->maximumHeight() == height)
                return ::testing::AssertionSuccess();
            QTest::qWait(20);
        }
        return ::testing::AssertionFailure() << "height " << window->height() << ", not " << height;
    }

    TestSupport::TempRoot root;
    TestSupport::CapturedMessages messages;
    quint16 port = 0;
    std::optional<ScopedEnvironment> answerPort;
    Window1 *window = nullptr;
};

TEST_F(WindowStart, AfterTheRightPasswordTheDriverIsCheckedAndTheWizardShows)
{
    QSignalSpy finished(window, &Window1::startupFinished);
    bool refusedStayedOpen = false;
    start([&](askwin *prompt) {
        answerWith(prompt, QStringLiteral("wrong password"));
        // After a wrong password the prompt must still show and no password may be stored.
        refusedStayedOpen = prompt->isVisible() && !App::instance()->userPass;
        answerWith(prompt, TestSupport::fixturePassword());
    });
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(App::instance()->userPass.has_value());
    EXPECT_TRUE(DriverMod::fileErrors.isEmpty()) << DriverMod::fileErrors.join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    // The backend is copied into the printers folder under the temporary root.
    EXPECT_TRUE(QFileInfo::exists(root("/Library/Printers/Tolvane/Backend/tusb")));

    // Sheets of later steps attach to the main window.
    EXPECT_EQ(MainWindowPort::currentSheetParent(), window);
    EXPECT_EQ(window->width(), 736);
    EXPECT_TRUE(heightBecomes(320));
    // The title label reads the driver type that the start set.
    EXPECT_EQ(window->makeLbl->text(), QStringLiteral("For Argox"));
    EXPECT_EQ(window->mainPanel->currentIndex(), 0);
    EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kInstallTab);
    EXPECT_EQ(window->PagePanel3->currentIndex(), 0);
    ASSERT_NE(window->loader, nullptr);
    EXPECT_FALSE(window->loader->isVisible());
    const QUdpSocket *socket = window->BvnPrinterSocket->socket();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->state(), QAbstractSocket::BoundState);
    // Bound to the free port chosen in SetUp.
    EXPECT_EQ(socket->localPort(), port);

    // A second open event runs nothing again.
    window->Event_Open();
    // Still one signal: a second open runs no step.
    EXPECT_EQ(finished.count(), 1);

    // Closing the main window ends the application with 0.
    QTimer::singleShot(0, window, [this] { window->close(); });
    // Closing the window posts the quit, so it acts once the application's loop runs.
    EXPECT_EQ(TestSupport::runApplication(), 0);
}

// Making and showing the window makes no socket: the start-up's last step (the
// shared-printer socket's bind) makes it.
TEST_F(WindowStart, TheShownWindowHasNoSocketUntilTheBind)
{
    QCoreApplication::processEvents();
    // Up to the bind, the socket wrapper holds no socket.
    EXPECT_EQ(window->BvnPrinterSocket->socket(), nullptr);
    EXPECT_TRUE(window->BvnPrinterSocket->Connect());
    ASSERT_NE(window->BvnPrinterSocket->socket(), nullptr);
    EXPECT_EQ(window->BvnPrinterSocket->socket()->state(), QAbstractSocket::BoundState);
}

TEST_F(WindowStart, QuitInThePromptRunsNoLaterStep)
{
    start([](askwin *prompt) { prompt->PushButton2()->click(); });
    EXPECT_TRUE(App::instance()->quiter);
    // The printers folder is never made, so the driver copy did not run.
    EXPECT_FALSE(QFileInfo::exists(root("/Library/Printers/Tolvane")));
    const QUdpSocket *socket = window->BvnPrinterSocket->socket();
    EXPECT_TRUE(!socket || socket->state() != QAbstractSocket::BoundState);
    // The window keeps 310 rather than the wizard's 320.
    EXPECT_EQ(window->height(), 310);
}

TEST_F(WindowStart, DebugItemsGet755ButLinksAndTheirTargetsAreLeftAlone)
{
    TestSupport::holdFixtureCredentials();
    const QString debug = root("/Library/Application Support/Tolvane/Debug");
    QDir().mkpath(debug);
    // 0755 in total: owner rwx, group r-x, others r-x.
    QFile::setPermissions(root("/Library/Application Support/Tolvane"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Starts at 0644, and the name has a space, which the logged command must quote; "ready"
    // already has 0755.
    TestSupport::writeFile(debug + "/log 644.txt", "a", 0644);
    TestSupport::writeFile(debug + "/ready", "b", 0755);
    TestSupport::writeFile(root("/elsewhere/secret"), "c", 0600);
    // A link inside Debug points to a 0600 file outside it.
    ASSERT_TRUE(QFile::link(root("/elsewhere/secret"), debug + "/link"));
    const LoggingRunner runner;

    window->Event_Open();

    // The two modes are equal only if the chmod raised "log 644.txt" from 0644 to 0755.
    EXPECT_EQ(QFileInfo(debug + "/log 644.txt").permissions() & 0777,
              QFileInfo(debug + "/ready").permissions() & 0777);
    struct stat target;
    ASSERT_EQ(::stat(QFile::encodeName(root("/elsewhere/secret")).constData(), &target), 0);
    // The target keeps 0600, so the chmod did not follow the link.
    EXPECT_EQ(target.st_mode & 07777, 0600u);
    const QStringList debugCommands = runner.commands(QStringLiteral("/bin/chmod -R 755 '") + debug);
    // Exactly one chmod under Debug was logged, for the 0644 file and quoted; "ready" and the link
    // got none.
    EXPECT_EQ(debugCommands.join(u'\n'), QStringLiteral("/bin/chmod -R 755 '") + debug + QStringLiteral("/log 644.txt'"));
}

} // namespace
