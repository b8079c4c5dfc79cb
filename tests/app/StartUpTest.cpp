// The start-up's order: which step follows which outcome, and the steps a start runs.
#include "app/StartUp.h"

#include "WindowFixture.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include "admin/DriverMod.h"
#include "admin/collectWindow.h"
#include "admin/errors.h"
#include "app/App.h"
#include "discovery/SharedPrinterQuery.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"
#include "settings/PPDWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

using Step = StartUp::Step;
using Outcome = StartUp::Outcome;

// next maps a step and its outcome to the step after it. Done moves along the fixed order. At
// Credentials, Held and Accepted both go on to Settings, while Refused and Quit stop. Quit at
// Attach stops before the window is framed.
TEST(StartUp, EachStepIsFollowedAsItsOutcomeSays)
{
    const struct {
        Step step;
        Outcome outcome;
        Step next;
    } cases[] = {
        {Step::Attach, Outcome::Done, Step::Frame},
        {Step::Attach, Outcome::Quit, Step::Stopped},   // the user quit before the window opened
        {Step::Frame, Outcome::Done, Step::Credentials},
        {Step::Credentials, Outcome::Held, Step::Settings},
        {Step::Credentials, Outcome::Accepted, Step::Settings},
        {Step::Credentials, Outcome::Refused, Step::Stopped},
        {Step::Credentials, Outcome::Quit, Step::Stopped},
        {Step::Settings, Outcome::Done, Step::Folders},
        {Step::Folders, Outcome::Done, Step::StalePPDs},
        {Step::StalePPDs, Outcome::Done, Step::DriverParts},
        {Step::DriverParts, Outcome::Done, Step::Wizard},
        {Step::Wizard, Outcome::Done, Step::Presets},
        {Step::Presets, Outcome::Done, Step::DebugFolder},
        {Step::DebugFolder, Outcome::Done, Step::Listen},
        {Step::Listen, Outcome::Done, Step::Finished},
    };
    // Steps and outcomes are printed as numbers because the enums have no printer.
    for (const auto &c : cases)
        EXPECT_EQ(StartUp::next(c.step, c.outcome), c.next)
            << "step " << int(c.step) << ", outcome " << int(c.outcome);
}

// The steps each start runs, in order, with the outcome its prompt (or the user before it) gives.
TEST(StartUp, AStartRunsTheStepsItsPromptAllows)
{
    // The full run ends on Finished, a step whose action run never calls.
    const QList<Step> whole{Step::Attach,    Step::Frame,  Step::Credentials, Step::Settings,
                            Step::Folders,   Step::StalePPDs, Step::DriverParts, Step::Wizard,
                            Step::Presets,   Step::DebugFolder, Step::Listen,    Step::Finished};
    // A start refused or quit at the prompt reaches Attach, Frame and Credentials, then Stopped.
    const QList<Step> untilThePrompt{Step::Attach, Step::Frame, Step::Credentials, Step::Stopped};
    const struct {
        const char *name;
        Step deciding;
        Outcome outcome;
        QList<Step> steps;
    } cases[] = {
        {"prompt OK", Step::Credentials, Outcome::Accepted, whole},
        {"credentials held, no prompt", Step::Credentials, Outcome::Held, whole},
        {"prompt closed without credentials", Step::Credentials, Outcome::Refused, untilThePrompt},
        {"prompt's Quit", Step::Credentials, Outcome::Quit, untilThePrompt},
        {"quit before the start", Step::Attach, Outcome::Quit, {Step::Attach, Step::Stopped}},
    };
    for (const auto &c : cases) {
        QList<Step> ran;
        StartUp::Actions actions;
        // Finished gets an action too, so the ran check below shows that run does not call the
        // final step's action.
        for (const Step step : whole)
            actions[step] = [&ran, step, &c] {
                ran << step;
                return step == c.deciding ? c.outcome : Outcome::Done;
            };
        // run returns every step reached, including the final Stopped or Finished.
        const QList<Step> steps = StartUp::run(actions);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(ran, steps.mid(0, steps.size() - 1)) << c.name << ": the last step reached runs nothing";
    }
}

// The steps on the main window as the utility runs them, the credentials held, under a
// root of its own.
class StartUpOnTheWindow : public ::testing::Test
{
protected:
    // The credentials are held before the window is made, so the Credentials step finds them
    // without a prompt. fileErrors is cleared so errors from earlier tests do not join this
    // start's list. The window is exposed before any step draws on it.
    void SetUp() override
    {
        root.mkpath(Paths::kCupsBackendDir);
        TestSupport::holdFixtureCredentials();
        App::instance()->Event_Open();
        DriverMod::fileErrors.clear();
        window = Window1::instance();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // An errors window a failed test left open is closed, and the held name and password are
        // dropped, so the next test starts without them.
        if (collectWindow::exists())
            collectWindow::instance()->close();
        DriverMod::fileErrors.clear();
        App::instance()->userName.reset();
        App::instance()->userPass.reset();
        TestSupport::resetRunState();
        QCoreApplication::processEvents();
    }

    // True only when the window's socket exists and is bound; the tests expect this only after a
    // start that reaches Finished.
    bool bound() const
    {
        const QUdpSocket *socket = window->BvnPrinterSocket->socket();
        return socket && socket->state() == QAbstractSocket::BoundState;
    }

    TestSupport::TempRoot root;
    TestSupport::CapturedMessages messages;
    // A free UDP port of its own keeps this window's socket off the ports of other running
    // utilities; members are built before SetUp runs.
    ScopedEnvironment answerPort{"TOLVANE_ANSWER_PORT", QByteArray::number(TestSupport::freeUdpPort())};
    Window1 *window = nullptr;
};

// A file where the filters' folder belongs: the filter cannot be installed, the errors
// window lists why, and nothing runs once it is closed: no administrator command, no
// socket.
TEST_F(StartUpOnTheWindow, AComponentThatCannotBeInstalledEndsTheStartAtItsErrorList)
{
    // A plain file where the Filters folder belongs makes the filter copy fail with "Not a
    // directory".
    TestSupport::writeFile(root("/Library/Printers/Tolvane/Filters"), "not a folder");
    // An item of the Debug folder the debug step would open to the helper.
    const QString debug = App::instance()->supportLoc() + QStringLiteral("/Debug");
    // Its chmod by the debug step must never show, since the start stops before that step.
    TestSupport::writeFile(debug + QStringLiteral("/log.txt"), "a", 0644);
    const LoggingRunner runner;

    QStringList listed;
    QStringList commandsByTheList;
    // Runs while the errors dialog is modal: it records the listed lines and the commands run so
    // far, then clicks PushButton1 so the dialog closes and run can return.
    const auto listing = TestSupport::whenModalShows("errors", [&](QWidget *modal) {
        auto *list = static_cast<errors *>(modal);
        for (int i = 0; i < list->Listbox1()->count(); ++i)
            listed << list->Listbox1()->item(i)->text();
        commandsByTheList = runner.commands();
        QTest::mouseClick(list->PushButton1(), Qt::LeftButton);
    });
    const QList<StartUp::Step> steps = StartUp::run(StartUp::on(window));

    const QString filters = root("/Library/Printers/Tolvane/Filters");
    EXPECT_TRUE(listed.contains("Could not copy updated filter\n" + filters + ": Not a directory"))
        << listed.join(" | ").toStdString();
    // After DriverParts comes only Stopped: Wizard, Presets, DebugFolder and Listen are never
    // reached.
    EXPECT_EQ(steps.mid(steps.indexOf(Step::DriverParts)), (QList<Step>{Step::DriverParts, Step::Stopped}));
    EXPECT_FALSE(commandsByTheList.isEmpty()) << "the runner saw none of the install's commands";
    // Equal lists mean no command ran after the errors window closed.
    EXPECT_EQ(runner.commands(), commandsByTheList);
    EXPECT_FALSE(runner.commands().contains("/bin/chmod -R 755 " + Shell::quote(debug + "/log.txt")));
    EXPECT_TRUE(App::instance()->quiter);
    EXPECT_FALSE(bound());
}

// A PPD file left in the driver's PPD folder for a queue the scheduler does not hold is
// gone after one start.
TEST_F(StartUpOnTheWindow, AStartRemovesThePPDFileOfAGoneQueue)
{
    // The stale-PPD step compares the PPD folder with the scheduler's queues, so CUPS must be
    // running.
    ASSERT_TRUE(TestSupport::cupsRunning());
    const QString stale = UtilityMod::PPDFolder() + QStringLiteral("/StartUpGoneQueue.PPD");
    TestSupport::writeFile(stale, "*PPD-Adobe: \"4.3\"\n");

    const QList<StartUp::Step> steps = StartUp::run(StartUp::on(window));

    // On failure, the file errors the start collected are printed.
    EXPECT_EQ(steps.constLast(), Step::Finished) << DriverMod::fileErrors.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(bound());
}

} // namespace
