#include "admin/AuthorizationShell.h"
#include "admin/Window1Admin.h"
#include "app/App.h"

#include "AdminTestSupport.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(Authorise, SplitsACommandLineIntoToolAndArguments)
{
    const struct {
        QString line;
        QString tool;
        QStringList arguments;
    } cases[] = {
        {"/bin/ls", "/bin/ls", {}},
        {"/bin/ls -l", "/bin/ls", {"-l"}},
        {"/bin/ls  -l", "/bin/ls", {"", "-l"}},
        {"/Applications/My\\ Tool -v", "/Applications/My Tool", {"-v"}},
        {"\"/Applications/My Tool\" -v x", "/Applications/My Tool", {"-v", "x"}},
        {"'/Applications/My Tool' -v", "/Applications/My Tool", {"-v"}},
        {"\"/opt/tool\"", "/opt/tool", {}},
        {"/bin/echo \"two words\" last", "/bin/echo", {"two words", "last"}},
        {"/bin/echo first 'two words'", "/bin/echo", {"first", "two words"}},
        {"/bin/echo \"one\" 'x'", "/bin/echo", {"one", "x"}},
        {"/bin/echo \"three  spaced words\"", "/bin/echo", {"three  spaced words"}},
        {"/bin/echo \"never closed", "/bin/echo", {"never closed"}},
        {"/bin/echo it's", "/bin/echo", {"its"}},
        {"/bin/echo a\\ b", "/bin/echo", {"a b"}},
        {"\"/opt/never closed", "/opt/never closed", {}},
    };
    for (const auto &c : cases) {
        const auto split = Window1Admin::splitCommandLine(c.line);
        EXPECT_EQ(split.tool, c.tool) << c.line.toStdString();
        EXPECT_EQ(split.arguments, c.arguments) << c.line.toStdString();
    }
}

TEST(Authorise, EmptyLineStartsNothing)
{
    Window1Admin window;
    EXPECT_EQ(window.Authorise(""), "OK");
    EXPECT_FALSE(window.tmPoller()->isActive());
    EXPECT_FALSE(window.authSh()->IsLive());
}

// The real runner, as root, accepting the fixture password held in App.
class AuthorizationRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (getuid() != 0)
            GTEST_SKIP() << "needs root: the real runner checks root's password only when run as root";
        runner.emplace(TestSupport::fixturePassword());
        TestSupport::holdFixtureCredentials();
    }
    void TearDown() override
    {
        App::instance()->userName.reset();
        App::instance()->userPass.reset();
    }
    static bool waitFor(const std::function<bool()> &done, int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QTest::qWait(10);
        return done();
    }
    std::optional<AdminTest::RealRunnerAsRoot> runner;
};

TEST_F(AuthorizationRun, AuthoriseReturnsAtOnceAndTheOutputArrivesLater)
{
    Window1Admin window;
    QSignalSpy completed(window.authSh(), &AuthorizationShell::Completed);
    // The command ends only once the test says go, so Authorise can only return before it.
    // The line is split at blanks, so the go file lies in a folder without any.
    QTemporaryDir dir(QStringLiteral("/tmp/authorise-XXXXXX"));
    const QString go = dir.filePath(QStringLiteral("go"));
    EXPECT_EQ(window.Authorise("/bin/sh -c 'while [ ! -e " + go + " ]; do sleep 0.01; done; echo done'"), "OK");
    EXPECT_TRUE(window.tmPoller()->isActive());
    EXPECT_EQ(window.ShellReturned, "");
    EXPECT_TRUE(completed.isEmpty());

    ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
    ASSERT_TRUE(waitFor([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(window.ShellReturned, "done\n");
    // Both timers poll it; the window hears the end once, and both stop.
    QTest::qWait(100);
    EXPECT_EQ(completed.size(), 1);
    EXPECT_FALSE(window.tmPoller()->isActive());
    EXPECT_FALSE(window.authSh()->IsLive());
    for (QTimer *t : window.authSh()->findChildren<QTimer *>())
        EXPECT_FALSE(t->isActive());
}

TEST_F(AuthorizationRun, ToolRunsAsRootWithItsArguments)
{
    Window1Admin window;
    QSignalSpy completed(window.authSh(), &AuthorizationShell::Completed);
    EXPECT_EQ(window.Authorise("/usr/bin/printf %s:%s \"two words\" $(id)"), "OK");
    ASSERT_TRUE(waitFor([&] { return !completed.isEmpty(); }));
    // No shell runs the line: $(id) reaches the tool as it is.
    EXPECT_EQ(window.ShellReturned, "two words:$(id)");

    AuthorizationShell shell;
    QSignalSpy done(&shell, &AuthorizationShell::Completed);
    ASSERT_TRUE(shell.AuthorizeAndExecute("/usr/bin/id", {"-u"}));
    ASSERT_TRUE(waitFor([&] { return !done.isEmpty(); }));
    EXPECT_EQ(shell.ReadAll(), "0\n");
}

TEST_F(AuthorizationRun, RefusedCredentialsAndMissingToolsGiveErrorNumbers)
{
    AuthorizationShell refused("root", "wrong");
    EXPECT_FALSE(refused.AuthorizeAndExecute("/usr/bin/id"));
    EXPECT_EQ(refused.ErrorNumber(), AuthorizationShell::kDenied);
    EXPECT_FALSE(refused.IsLive());

    AuthorizationShell missing;
    EXPECT_FALSE(missing.AuthorizeAndExecute("/nonexistent/tool"));
    EXPECT_EQ(missing.ErrorNumber(), AuthorizationShell::kToolExecuteFailure);

    Window1Admin window;
    App::instance()->userPass = QStringLiteral("wrong");
    QSignalSpy completed(window.authSh(), &AuthorizationShell::Completed);
    EXPECT_EQ(window.Authorise("/usr/bin/id"), "Error: -60005");
    // The poller was started; its next tick meets the idle runner and stops again.
    ASSERT_TRUE(waitFor([&] { return !window.tmPoller()->isActive(); }));
    EXPECT_GE(completed.size(), 1);
}

TEST_F(AuthorizationRun, OneToolAtATime)
{
    AuthorizationShell shell;
    ASSERT_TRUE(shell.AuthorizeAndExecute("/bin/sleep", {"0.5"}));
    EXPECT_FALSE(shell.AuthorizeAndExecute("/usr/bin/id"));
    EXPECT_EQ(shell.ErrorNumber(), AuthorizationShell::kBusy);
    EXPECT_TRUE(shell.IsLive());
}

TEST_F(AuthorizationRun, LaterRunsReuseTheAuthorization)
{
    AuthorizationShell shell("root", TestSupport::fixturePassword());
    QSignalSpy completed(&shell, &AuthorizationShell::Completed);
    ASSERT_TRUE(shell.AuthorizeAndExecute("/bin/true"));
    ASSERT_TRUE(waitFor([&] { return !completed.isEmpty(); }));

    // Credentials given now are ignored: the first authorization still holds.
    shell.SetUsernameAndPassword("root", "wrong");
    completed.clear();
    ASSERT_TRUE(shell.AuthorizeAndExecute("/bin/echo", {"again"}));
    ASSERT_TRUE(waitFor([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(shell.ReadAll(), "again\n");
    EXPECT_EQ(shell.findChildren<QTimer *>().size(), 1);

    // After Reset the next start makes a new authorization from what is set then.
    shell.Reset();
    shell.SetUsernameAndPassword("root", "wrong");
    EXPECT_FALSE(shell.AuthorizeAndExecute("/bin/true"));
    EXPECT_EQ(shell.ErrorNumber(), AuthorizationShell::kDenied);
}

TEST_F(AuthorizationRun, OnePollTakesAllWaitingOutput)
{
    AuthorizationShell shell;
    QSignalSpy data(&shell, &AuthorizationShell::DataAvailable);
    QSignalSpy completed(&shell, &AuthorizationShell::Completed);
    // The tool writes only once the test says go, so nothing of it is read while the
    // runner starts.
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    const QString end = dir.filePath(QStringLiteral("end"));
    ASSERT_TRUE(shell.AuthorizeAndExecute(
        "/bin/sh",
        {"-c",
         "while [ ! -e \"$1\" ]; do sleep 0.01; done; head -c 5000 /dev/zero | tr '\\0' x;"
         " while [ ! -e \"$2\" ]; do sleep 0.01; done",
         "sh", go, end}));
    // Keep the runner's own timer out of it and poll by hand.
    shell.findChild<QTimer *>()->stop();
    ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
    // Wait, without reading it, until all the output has come through the runner's relay.
    auto *process = shell.findChild<QProcess *>();
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(waitFor([&] {
        process->waitForReadyRead(10);
        return process->bytesAvailable() >= 5000;
    }));
    // One poll reads it all; the command waits on for its end, so it has not completed yet.
    shell.Poll();
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(shell.Result().size(), 5000);
    EXPECT_TRUE(completed.isEmpty());

    ASSERT_TRUE(QFile(end).open(QIODevice::WriteOnly));
    for (int i = 0; i < 1000 && completed.isEmpty(); ++i) {
        QTest::qWait(10);
        shell.Poll();
    }
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(completed.size(), 1);
    // Polling a finished runner says Completed again, with no data.
    shell.Poll();
    EXPECT_EQ(completed.size(), 2);
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(shell.ReadAll().size(), 5000);
    EXPECT_EQ(shell.Result(), "");
}

TEST_F(AuthorizationRun, WriteLineReachesTheTool)
{
    AuthorizationShell shell;
    QSignalSpy completed(&shell, &AuthorizationShell::Completed);
    ASSERT_TRUE(shell.AuthorizeAndExecute("/usr/bin/od", {"-An", "-c", "-N", "2"}));
    shell.WriteLine("x");
    ASSERT_TRUE(waitFor([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(shell.ReadAll().simplified(), "x \\n");
    // Writing to a finished tool does nothing.
    shell.Write("ignored");
}

} // namespace
