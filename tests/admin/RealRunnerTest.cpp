#include "admin/MainMod.h"
#include "app/App.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"

#include "AdminTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <signal.h>
#include <unistd.h>

// The real Resources/secureShA. These tests run as root, as the project's CI does; sudo
// asks root nothing, so the runner checks root's password itself, here against a
// shadow file of the test's own.
namespace {

#define REQUIRE_ROOT()                                                                        \
    if (getuid() != 0)                                                                        \
    GTEST_SKIP() << "needs root: the real runner checks root's password only when run as root"

QString uniquePassword()
{
    return QStringLiteral("pw-%1-%2").arg(QRandomGenerator::global()->generate64(), 0, 36).arg(getpid());
}

class RealRunner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App::instance()->userName = QStringLiteral("root");
        App::instance()->userPass = password;
    }
    void TearDown() override
    {
        App::instance()->userName.reset();
        App::instance()->userPass.reset();
    }
    // Starts the runner on the line, far from its limit, and gives the numbers the line
    // writes to `noted` on one line (none if it never does).
    QList<QByteArray> startNoting(QProcess &run, const QString &runner, const QString &line, const QString &noted) const
    {
        run.start(runner, {line, "root", "600000"});
        if (!run.waitForStarted())
            return {};
        run.write(password.toUtf8() + '\n');
        run.closeWriteChannel();
        if (!QTest::qWaitFor([&] { return TestSupport::readFile(noted).endsWith('\n'); }, 30000))
            return {};
        return TestSupport::readFile(noted).trimmed().split(' ');
    }

    const QString password = uniquePassword();
};

TEST_F(RealRunner, RightPasswordRunsTheCommandAsRootWithItsOutput)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    EXPECT_EQ(MainMod::doSecureShellString("id -u; echo to-stderr >&2; printf '%s' \"$LC_ALL\""),
              "0\nto-stderr\nC");
    EXPECT_TRUE(MainMod::doSecureShell("true"));
}

// The command's exit status comes through the runner, in both forms, so a failing command
// is not taken for done.
TEST_F(RealRunner, TheCommandsExitStatusIsTheRunners)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    const struct {
        const char *command;
        int exitCode;
        QString failure;
    } cases[] = {
        {"true", 0, ""},
        {"exit 3", 3, "The administrator command failed (exit status 3)."},
        {"echo 'lpadmin: Unable to connect to server'; exit 1", 1, "lpadmin: Unable to connect to server"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const MainMod::Outcome outcome = MainMod::run(c.command);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.done(), c.exitCode == 0);
        EXPECT_EQ(outcome.failure(), c.failure);

        ProcessRunner::Options options;
        options.input = password.toUtf8() + '\n';
        const auto tool = ProcessRunner::run(runner.runner(), {"--argv", "root", "/bin/sh", "-c", c.command}, options);
        EXPECT_EQ(tool.exitCode, c.exitCode) << tool.output.toStdString();
    }
}

// Ending a command at its limit ends sudo's command too, not the runner alone.
TEST_F(RealRunner, ACommandPastItsLimitEndsWithTheRunner)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("1000"));
    const MainMod::Outcome outcome = MainMod::run("echo $$; exec sleep 100000");
    EXPECT_TRUE(outcome.ended);
    const qint64 command = outcome.output.section('\n', 0, 0).toLongLong();
    ASSERT_GT(command, 0) << outcome.output.toStdString();
    // sudo passes the signal on and the command's end reaches us a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TestSupport::processEnded(command); }));
}

// Nothing of a command outlives it, sudo's side included, however its processes take
// SIGTERM: at its limit it is ended whole; a command that exits is judged by its exit
// status, and what it left running (holding its output open) goes with it.
TEST_F(RealRunner, NothingOfACommandOutlivesIt)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    // Well past the second the runner gives what a command left before killing it.
    AdminTest::ScopedEnv limit("TOLVANE_ADMIN_LIMIT_MS", QByteArray("3000"));
    const AdminTest::CommandToOutlive cases[] = {
        {"ended at its limit", "trap '' TERM; (%1) & %1", true},
        {"exited, leaving a child that keeps its output", "(trap '' TERM; exec %1) & echo left", false},
    };
    for (const auto &c : cases)
        AdminTest::expectNothingOutlives(c);
}

// The runner ends its command at the limit it is handed by itself, for a caller that may
// not signal root's processes: SIGTERM first, then SIGKILL to what is left of the group.
TEST_F(RealRunner, TheRunnerEndsItsCommandAtItsLimitItself)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    TestSupport::TracedSleep sleep;
    QTemporaryDir dir;
    const QString marker = dir.filePath("told");
    // The shell notes SIGTERM and goes on; its child ignores SIGTERM.
    const QString command = "trap " + Shell::quote("echo told > " + Shell::quote(marker)) + " TERM; (trap '' TERM; exec "
                            + sleep.command() + ") & while :; do sleep 1; done";
    ProcessRunner::Options options;
    options.input = password.toUtf8() + '\n';
    // The caller's own limit, far past the runner's, only ends the runner itself.
    options.timeoutMs = 60000;
    const int limitMs = 1000;
    QElapsedTimer timer;
    timer.start();
    const auto r = ProcessRunner::run(runner.runner(), {command, "root", QString::number(limitMs)}, options);
    // The limit, the second the group has after SIGTERM, and a margin for a busy machine.
    EXPECT_LT(timer.elapsed(), limitMs + 1000 + 1500);
    EXPECT_FALSE(r.timedOut) << "the runner did not end its command";
    EXPECT_NE(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(TestSupport::readFile(marker), "told\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return sleep.left().isEmpty(); })) << sleep.left().size() << " left";
}

// Any user may start a process whose name, in /proc/<pid>/stat, reads like the fields of
// the line's group ("x) R 1 <group>"): the runner still ends by itself, with the line's
// status. (Held by it, the watch would only give up later: the misreading that holds it is
// shown, by what it leaves running, in AProcessOfTheLineNamedLikeAnotherEndsWithIt.)
TEST_F(RealRunner, AProcessNamedLikeTheLinesGroupHoldsNothing)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    const struct {
        const char *what;
        const char *line;   // %1: where it notes its group and its watch, %2: the file it ends at
        bool terminated;    // the watch is sent SIGTERM, else the line exits once %2 exists
        int exitCode;
    } cases[] = {
        {"the line exits, leaving a child that ends at SIGTERM",
         "echo $$ $PPID > %1; sleep 100000 & while [ ! -e %2 ]; do sleep 0.01; done; exit 3", false, 3},
        {"the watch is told to end", "echo $$ $PPID > %1; exec sleep 100000", true, 128 + SIGTERM},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString noted = dir.filePath("noted");
        const QString go = dir.filePath("go");
        QProcess run;
        const QList<QByteArray> ids = startNoting(
            run, runner.runner(), QString(c.line).replace("%1", Shell::quote(noted)).replace("%2", Shell::quote(go)), noted);
        ASSERT_EQ(ids.size(), 2);
        const QString named = dir.filePath(") R 1 " + QString::fromLatin1(ids[0]));
        ASSERT_TRUE(QFile::copy("/bin/sleep", named));
        QProcess beside;
        beside.start(named, {"100000"});
        ASSERT_TRUE(beside.waitForStarted());
        // Read from its first bracket, its stat names the line's group as its own.
        ASSERT_TRUE(TestSupport::readFile(QStringLiteral("/proc/%1/stat").arg(beside.processId()))
                        .contains("() R 1 " + ids[0] + ") "));

        if (c.terminated)
            ::kill(pid_t(ids[1].toLongLong()), SIGTERM);
        else
            QFile(go).open(QIODevice::WriteOnly);
        const bool ended = run.waitForFinished(30000);
        beside.kill();
        beside.waitForFinished();
        ASSERT_TRUE(ended || run.waitForFinished(5000));
        EXPECT_TRUE(ended) << "the runner was held by the process beside it";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.exitCode) << run.readAll().toStdString();
    }
}

// A process the line leaves in its group is ended with it whatever its name: one named so
// that its /proc/<pid>/stat, read from the first bracket or only to the end of the first
// line, shows a zombie of another group is not passed over.
TEST_F(RealRunner, AProcessOfTheLineNamedLikeAnotherEndsWithIt)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    // Its whole name: the kernel keeps 15 bytes of it.
    const char *const names[] = {"x) Z 1 1 sleep", "x) Z 1 1\nsleep"};
    for (const char *name : names) {
        SCOPED_TRACE(QByteArray(name).replace('\n', "\\n").toStdString());
        TestSupport::TracedSleep sleep;
        QTemporaryDir dir;
        const QString named = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy("/bin/sleep", named));
        const QString noted = dir.filePath("noted");
        const QString go = dir.filePath("go");
        // It ignores SIGTERM: only the runner's SIGKILL ends it. The line exits once told.
        const QString line = "(trap '' TERM; exec " + Shell::quote(named) + " " + QString::number(sleep.seconds())
                             + ") & echo $! > " + Shell::quote(noted) + "; while [ ! -e " + Shell::quote(go)
                             + " ]; do sleep 0.01; done; exit 3";
        QProcess run;
        const QList<QByteArray> ids = startNoting(run, runner.runner(), line, noted);
        ASSERT_EQ(ids.size(), 1);
        const qint64 member = ids[0].toLongLong();
        // Its name has taken the subshell's.
        const QByteArray stat = QByteArray("(") + name + ") ";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return TestSupport::readFile(QStringLiteral("/proc/%1/stat").arg(member)).contains(stat); }));

        QFile(go).open(QIODevice::WriteOnly);
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 3) << run.readAll().toStdString();
        EXPECT_TRUE(TestSupport::processEnded(member)) << "left running once the runner ended";
    }
}

// A cgroup (v1) freezer group of the test's own: a process frozen in it is not ended by
// SIGKILL until it is thawed, as one stuck in the kernel.
class Freezer
{
public:
    Freezer()
        : m_path(QStringLiteral("/sys/fs/cgroup/freezer/tolvane-test-%1").arg(getpid()))
    {
        m_made = QDir().mkdir(m_path);
    }
    ~Freezer()
    {
        if (!m_made)
            return;
        thaw();
        // What is still in it goes back to the root group, so the group can go.
        for (const QByteArray &pid : TestSupport::readFile(m_path + "/tasks").split('\n'))
            if (!pid.isEmpty())
                put("/sys/fs/cgroup/freezer/tasks", pid);
        QDir().rmdir(m_path);
    }
    Freezer(const Freezer &) = delete;
    Freezer &operator=(const Freezer &) = delete;

    bool made() const { return m_made; }
    // Moves the process in and freezes the group; whether it is frozen.
    bool freeze(qint64 pid) const
    {
        return put(m_path + "/tasks", QByteArray::number(pid)) && put(m_path + "/freezer.state", "FROZEN")
               && QTest::qWaitFor([&] { return TestSupport::readFile(m_path + "/freezer.state") == "FROZEN\n"; });
    }
    void thaw() const { put(m_path + "/freezer.state", "THAWED"); }

private:
    // The kernel answers each write on its own.
    static bool put(const QString &file, const QByteArray &text)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(text) == text.size();
    }

    QString m_path;
    bool m_made = false;
};

// What SIGKILL cannot end keeps the watch on root's side not for good: the runner is told
// to end, and ends with the line's status while a process of the line is still frozen, its
// SIGKILL pending.
TEST_F(RealRunner, WhatSigkillCannotEndKeepsTheWatchNotForGood)
{
    REQUIRE_ROOT();
    TestSupport::TracedSleep sleep;
    const Freezer freezer;
    if (!freezer.made())
        GTEST_SKIP() << "needs the cgroup freezer at /sys/fs/cgroup/freezer";
    AdminTest::RealRunnerAsRoot runner(password);
    QTemporaryDir dir;
    const QString noted = dir.filePath("noted");
    QProcess run;
    const QList<QByteArray> ids = startNoting(
        run, runner.runner(), sleep.command() + " & echo $PPID $! > " + Shell::quote(noted) + "; exec sleep 100000", noted);
    ASSERT_EQ(ids.size(), 2);
    const qint64 member = ids[1].toLongLong();
    ASSERT_TRUE(freezer.freeze(member));

    ::kill(pid_t(ids[0].toLongLong()), SIGTERM);
    const bool ended = run.waitForFinished(30000);
    EXPECT_FALSE(TestSupport::processEnded(member)) << "not frozen";
    freezer.thaw();
    EXPECT_TRUE(ended) << "the watch waited on what SIGKILL could not end";
    ASSERT_TRUE(ended || run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 128 + SIGTERM) << run.readAll().toStdString();
    // Thawed, it ends at the SIGKILL it was sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TestSupport::processEnded(member); }));
}

TEST_F(RealRunner, CommandsKeepTheCallersCupsServer)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    EXPECT_EQ(MainMod::doSecureShellString("printf '%s' \"$CUPS_SERVER\""), TestSupport::cupsSocket());
}

TEST_F(RealRunner, RefusedCredentialsRunNothing)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    QTemporaryDir dir;
    const QString marker = dir.filePath("ran");
    const QString command = "touch '" + marker + "'";

    const struct {
        const char *what;
        QString name;
        QString pass;
    } cases[] = {
        {"wrong password", "root", "wrong"},
        {"empty password", "root", ""},
        {"another name", "daemon", password},
        {"empty name", "", password},
    };
    for (const auto &c : cases) {
        App::instance()->userName = c.name;
        App::instance()->userPass = c.pass;
        const QString answer = MainMod::doSecureShellString(command);
        EXPECT_TRUE(MainMod::isRefusal(answer)) << c.what << ": " << answer.toStdString();
        EXPECT_FALSE(QFile::exists(marker)) << c.what;
    }
}

TEST_F(RealRunner, RootAccountStatesDecideWhatIsAccepted)
{
    REQUIRE_ROOT();
    const struct {
        const char *what;
        QString hashField;
        QString typed;
        bool accepted;
    } cases[] = {
        {"locked with *", "*", "", false},
        {"locked with !", "!", "anything", false},
        {"locked hash", "!" + AdminTest::hashPassword("secret"), "secret", false},
        {"no password: empty typed", "", "", true},
        {"no password: something typed", "", "x", false},
        {"hash: right", AdminTest::hashPassword("secret"), "secret", true},
        {"hash: trailing blank differs", AdminTest::hashPassword("secret"), "secret ", false},
    };
    for (const auto &c : cases) {
        auto runner = AdminTest::RealRunnerAsRoot::withHashField(c.hashField);
        App::instance()->userPass = c.typed;
        EXPECT_EQ(MainMod::doSecureShellString("id -u") == "0\n", c.accepted) << c.what;
    }
}

TEST_F(RealRunner, SudoChecksUsersOtherThanRoot)
{
    REQUIRE_ROOT();
    // As another user the runner leaves the check to sudo, which refuses a password
    // that is not the user's (nobody has none).
    AdminTest::OpenDir dir;
    const QString runner = dir.filePath("secureShA");
    ASSERT_TRUE(QFile::copy(AdminTest::buildResources() + "/secureShA", runner));
    const QString marker = dir.filePath("ran");
    ProcessRunner::Options options;
    options.input = QByteArray("guess\n");
    const auto r = ProcessRunner::run("runuser", {"-u", "nobody", "--", runner, "touch '" + marker + "'", "nobody", "60000"},
                                      options);
    EXPECT_TRUE(MainMod::isRefusal(r.output)) << r.output.toStdString();
    EXPECT_FALSE(QFile::exists(marker));

    // Another user's name is refused before sudo is asked.
    options.input = QByteArray("guess\n");
    const auto other = ProcessRunner::run("runuser", {"-u", "nobody", "--", runner, "true", "root", "60000"}, options);
    EXPECT_EQ(other.output, QString(MainMod::kRefusalText) + "\n");
}

TEST_F(RealRunner, UsageErrorsRunNothing)
{
    const QString runner = AdminTest::buildResources() + "/secureShA";
    for (const QStringList &args :
         {QStringList{}, QStringList{"true"}, QStringList{"true", "root"}, QStringList{"a", "b", "c"}}) {
        const auto r = ProcessRunner::run(runner, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    }
}

// Reads every process's command line and environment while `run` goes on, and says
// whether any held `secret`; `witness` must show up somewhere meanwhile, proving that
// the scan saw the command running.
struct Scan {
    bool secretSeen = false;
    bool witnessSeen = false;
};

// A command that waits until `go` exists (for at most half a minute), then answers.
QString waitingCommand(const QString &go)
{
    return "i=0; while [ ! -e " + Shell::quote(go) + " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; echo slept";
}

// Scans every process while `run` runs. Once a process shows the witness and one more
// whole pass has been made with it alive, creates `go` so the command can end.
Scan scanProcessesDuring(const QByteArray &secret, const QByteArray &witness, const QString &go,
                         const std::function<void()> &run)
{
    Scan scan;
    std::atomic<bool> done{false};
    std::thread scanner([&] {
        int passesWithWitness = 0;
        while (!done) {
            if (scan.witnessSeen && ++passesWithWitness == 2)
                QFile(go).open(QIODevice::WriteOnly);
            const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString &pid : pids) {
                if (pid.toInt() == getpid())
                    continue;   // the test itself holds the password in App
                for (const char *part : {"cmdline", "environ"}) {
                    QFile f("/proc/" + pid + "/" + part);
                    if (!f.open(QIODevice::ReadOnly))
                        continue;
                    const QByteArray bytes = f.readAll();
                    if (bytes.contains(secret))
                        scan.secretSeen = true;
                    if (bytes.contains(witness))
                        scan.witnessSeen = true;
                }
            }
        }
    });
    run();
    done = true;
    scanner.join();
    return scan;
}

TEST_F(RealRunner, PasswordIsInNoCommandLineOrEnvironment)
{
    REQUIRE_ROOT();
    AdminTest::RealRunnerAsRoot runner(password);
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    QString answer;
    const Scan scan = scanProcessesDuring(password.toUtf8(), go.toUtf8(), go, [&] {
        answer = MainMod::doSecureShellString(waitingCommand(go));
    });
    EXPECT_EQ(answer, "slept\n");
    EXPECT_TRUE(scan.witnessSeen);
    EXPECT_FALSE(scan.secretSeen);
}

TEST_F(RealRunner, FakeRunnerKeepsThePasswordOffCommandLinesToo)
{
    // The fake runner as it is, but accepting a password of this run's own, which no other
    // process holds (the fixture password is on other command lines at times).
    QTemporaryDir dir;
    const QString fake = dir.filePath("fake-secureShA");
    QByteArray script = TestSupport::readFile(AdminTest::fakeRunner());
    const QByteArray expected = "\nexpected=${TOLVANE_FAKE_PASSWORD:-fixture-password}\n";
    ASSERT_EQ(script.count(expected), 1) << "the fake runner's password line moved";
    script.replace(expected, "\nexpected=" + Shell::quote(password).toUtf8() + "\n");
    TestSupport::writeFile(fake, script, 0755);
    AdminTest::ScopedEnv use("TOLVANE_ADMIN_RUNNER", fake.toLocal8Bit());
    TestSupport::holdFixtureCredentials();
    App::instance()->userPass = password;

    const QString go = dir.filePath(QStringLiteral("go"));
    QString answer;
    const Scan scan = scanProcessesDuring(password.toUtf8(), go.toUtf8(), go, [&] {
        answer = MainMod::doSecureShellString(waitingCommand(go));
    });
    EXPECT_EQ(answer, "slept\n");
    EXPECT_TRUE(scan.witnessSeen);
    EXPECT_FALSE(scan.secretSeen);
}

} // namespace
