#include "platform/ProcessRunner.h"

#include "Handshake.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

TEST(ProcessRunner, MergesOutputAndGivesTheExitCode)
{
    const auto r = ProcessRunner::run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.output.contains("out\n"));
    EXPECT_TRUE(r.output.contains("err\n"));
    EXPECT_FALSE(r.ok());
}

TEST(ProcessRunner, ArgumentsAreNotParsedByAShell)
{
    const auto r = ProcessRunner::run("/usr/bin/printf", {"%s|", "$(id)", "a b"});
    EXPECT_EQ(r.output, "$(id)|a b|");
    EXPECT_TRUE(r.ok());
}

TEST(ProcessRunner, WritesStandardInputThenClosesIt)
{
    ProcessRunner::Options options;
    options.input = QByteArray("secret\nsecond line\n");
    const auto r = ProcessRunner::run("/bin/cat", {}, options);
    EXPECT_EQ(r.output, "secret\nsecond line\n");
}

TEST(ProcessRunner, WithoutInputTheChildReadsEndOfFile)
{
    const auto r = ProcessRunner::run("/bin/cat", {});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.output, "");
}

TEST(ProcessRunner, TimeOutKillsTheChild)
{
    ProcessRunner::Options options;
    options.timeoutMs = 300;
    QElapsedTimer timer;
    timer.start();
    const auto r = ProcessRunner::run("/bin/sh", {"-c", "echo before; sleep 30"}, options);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_TRUE(r.output.contains("before"));
}

bool ended(qint64 pid)
{
    return TestSupport::processEnded(pid);
}

TEST(ProcessRunner, OutputPastItsBoundIsNotReadAndTheChildIsEnded)
{
    const qsizetype bound = 1024 * 1024;
    const struct {
        const char *what;
        int timeoutMs;
    } cases[] = {
        {"with a time limit", 60000},
        {"without one", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProcessRunner::Options options;
        options.maxOutputChars = bound;
        options.timeoutMs = c.timeoutMs;
        const auto r = ProcessRunner::run("/bin/sh", {"-c", "echo $$; exec yes row"}, options);
        EXPECT_TRUE(r.cutShort);
        EXPECT_FALSE(r.ok());
        EXPECT_GT(r.output.size(), bound);
        EXPECT_LT(r.output.size(), 2 * bound) << "reading stops at the bound";
        const QStringList lines = r.output.split('\n');
        EXPECT_TRUE(ended(lines.first().toLongLong()));
        EXPECT_EQ(lines.mid(1, lines.size() - 2).count("row"), lines.size() - 2) << "whole rows before the bound";
    }
}

TEST(ProcessRunner, TheTimeLimitHoldsWhileOutputKeepsComing)
{
    ProcessRunner::Options options;
    options.timeoutMs = 300;
    options.maxOutputChars = qsizetype(1) << 40;
    const auto r = ProcessRunner::run("/bin/sh", {"-c", "echo $$; while :; do echo row; done"}, options);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.cutShort);
    EXPECT_TRUE(ended(r.output.section('\n', 0, 0).toLongLong()));
    EXPECT_TRUE(r.output.contains("row\nrow\n"));
}

TEST(ProcessRunner, OutputWithinItsBoundIsReadWhole)
{
    ProcessRunner::Options options;
    options.maxOutputChars = 8;
    const auto r = ProcessRunner::run("/bin/sh", {"-c", "printf '12345678'"}, options);
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.cutShort);
    EXPECT_EQ(r.output, "12345678");
}

TEST(ProcessRunner, MissingProgramIsReportedNotStarted)
{
    const auto r = ProcessRunner::run("/nonexistent/program", {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.ok());
}

} // namespace

namespace {

// The call returns once its limit or bound ends the child, not after the wait for a child
// that was never told to end. Measured against the limit set, which is the behaviour itself.
TEST(ProcessRunner, ReturnsPromptlyAtItsLimitOrBound)
{
    const int limitMs = 2000;
    const struct {
        const char *what;
        const char *script;
        qsizetype bound;
        bool timedOut;
        int withinMs;   // the call's whole run, from start
    } cases[] = {
        // Returns at its limit, well before the limit and the kill's wait have passed.
        {"at the time limit", "echo $$; exec sleep 1000", 0, true, 2 * limitMs},
        // The bound ends it before the limit could.
        {"at the output bound", "echo $$; yes row | head -c 4000000; exec sleep 1000", 1024 * 1024, false, limitMs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProcessRunner::Options options;
        options.timeoutMs = limitMs;
        options.maxOutputChars = c.bound;
        QElapsedTimer timer;
        timer.start();
        const auto r = ProcessRunner::run("/bin/sh", {"-c", c.script}, options);
        EXPECT_LT(timer.elapsed(), c.withinMs);
        EXPECT_EQ(r.timedOut, c.timedOut);
        EXPECT_EQ(r.cutShort, !c.timedOut);
        EXPECT_TRUE(ended(r.output.section('\n', 0, 0).toLongLong()));
    }
}

// With a group of its own, ending the child ends what it started, as sudo's command.
TEST(ProcessRunner, EndingItsGroupEndsWhatTheChildStarted)
{
    ProcessRunner::Options options;
    options.timeoutMs = 300;
    options.ownGroup = true;
    const auto r = ProcessRunner::run("/bin/sh", {"-c", "sleep 1000 & echo $!; wait"}, options);
    ASSERT_TRUE(r.timedOut);
    const qint64 started = r.output.section('\n', 0, 0).toLongLong();
    ASSERT_GT(started, 0);
    // Signalled together with the child, it ends a moment after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended(started); }));
}

} // namespace

namespace {

// How long a group has after SIGTERM before the call kills what is left of it.
constexpr int kGraceMs = 2000;
// Room for starting and reading the processes on a busy machine, under the sanitizers.
constexpr int kMarginMs = 1500;

// Whatever way its processes take SIGTERM, nothing of the child's group outlives the call,
// whether the limit ended the child or it exited by itself; a child that exited is judged
// by its exit status, even while what it left keeps its output open.
TEST(ProcessRunner, NothingOfItsGroupOutlivesTheCall)
{
    const struct {
        const char *what;
        const char *script;   // %1: the traced sleep
        bool timedOut;
    } cases[] = {
        {"the leader ends at SIGTERM, a child ignores it", "(trap '' TERM; exec %1) & exec %1", true},
        {"every process ignores SIGTERM", "trap '' TERM; (%1) & %1", true},
        {"the leader exits, a child that ignores SIGTERM keeps the output", "(trap '' TERM; exec %1) & exit 0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TracedSleep sleep;
        ProcessRunner::Options options;
        options.timeoutMs = 1000;
        options.ownGroup = true;
        QElapsedTimer timer;
        timer.start();
        // The leader of its own group: its number is the group's.
        const auto r = ProcessRunner::run("/bin/sh", {"-c", "echo $$; " + QString(c.script).arg(sleep.command())}, options);
        EXPECT_LT(timer.elapsed(), options.timeoutMs + kGraceMs + kMarginMs);
        EXPECT_EQ(r.timedOut, c.timedOut);
        EXPECT_EQ(r.ok(), !c.timedOut);
        const qint64 group = r.output.section('\n', 0, 0).toLongLong();
        ASSERT_GT(group, 0) << r.output.toStdString();
        // What was killed last may take a moment to die.
        EXPECT_TRUE(QTest::qWaitFor([&] { return TestSupport::groupEnded(group); }));
        EXPECT_EQ(sleep.left().size(), 0);
    }
}

// The group is asked to end before it is killed and given its grace, so a command can clean
// up on SIGTERM. Each command sets its trap, then writes past the output bound, which ends it.
TEST(ProcessRunner, ItsGroupIsToldToEndAndGivenItsGrace)
{
    const struct {
        const char *what;
        const char *trap;   // run at SIGTERM; $1: the mark
        QByteArray mark;
    } cases[] = {
        {"it notes SIGTERM and goes on: only SIGKILL ends it", "echo told > \"$1\"", "told\n"},
        {"it needs about a second to clean up", "sleep 1; echo cleaned > \"$1\"; exit 0", "cleaned\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString mark = dir.filePath("mark");
        ProcessRunner::Options options;
        options.maxOutputChars = 1024;
        options.timeoutMs = 60000;
        options.ownGroup = true;
        QElapsedTimer timer;
        timer.start();
        const auto r = ProcessRunner::run(
            "/bin/sh",
            {"-c", QStringLiteral("trap '%1' TERM; echo $$; head -c 2048 /dev/zero | tr '\\0' x; while :; do sleep 1; done")
                       .arg(c.trap),
             "sh", mark},
            options);
        EXPECT_LT(timer.elapsed(), kGraceMs + kMarginMs);
        EXPECT_TRUE(r.cutShort);
        EXPECT_TRUE(ended(r.output.section('\n', 0, 0).toLongLong()));
        EXPECT_EQ(TestSupport::readFile(mark), c.mark);
    }
}

// While its group takes its grace to end, the event loop runs, so what the user gives then is
// served (and dropped) at once, not queued to act after the call. The leader, told to end,
// ends only once the test's hook has run from the event loop.
TEST(ProcessRunner, TheEventLoopRunsWhileItsGroupEnds)
{
    QTemporaryDir dir;
    const QString mark = dir.filePath("mark");
    const TestSupport::Handshake ending;
    bool returned = false;
    bool servedWithin = false;
    QObject context;
    ending.whenStarted(&context, [&] { servedWithin = !returned; });
    ProcessRunner::Options options;
    options.eventsThrough = true;
    options.ownGroup = true;
    // What it writes past the output bound ends it.
    options.maxOutputChars = 1024;
    options.timeoutMs = 60000;
    const QString script = "mark=$1\nending() {\n" + QString::fromUtf8(ending.stop())
                           + "echo ended > \"$mark\"\nexit 0\n}\ntrap ending TERM\n"
                             "head -c 2048 /dev/zero | tr '\\0' x\nwhile :; do sleep 1; done";
    const auto r = ProcessRunner::run("/bin/sh", {"-c", script, "sh", mark}, options);
    returned = true;
    EXPECT_TRUE(r.cutShort);
    EXPECT_TRUE(servedWithin) << "nothing was served while the group ended";
    EXPECT_EQ(TestSupport::readFile(mark), QByteArray("ended\n")) << "the leader was killed at the grace's end";
}

// The call returns once its group has ended, not at the grace's end: a process that ended is
// left to its reaper, here the test, which takes its time.
TEST(ProcessRunner, TheCallReturnsOnceItsGroupHasEnded)
{
    QTemporaryDir dir;
    const QString mark = dir.filePath("mark");
    const QString member = dir.filePath("member.sh");
    // Past SIGTERM, which it ignores, it lives a moment longer, notes its number, and ends.
    // What it writes past the output bound ends the group.
    TestSupport::writeFile(member, "trap '' TERM\n"
                                   "head -c 2048 /dev/zero | tr '\\0' x\n"
                                   "sleep 0.3; echo $$ > \"$1\"\n");
    ProcessRunner::Options options;
    options.maxOutputChars = 1024;
    options.timeoutMs = 60000;
    options.ownGroup = true;
    // Its leader ends at SIGTERM at once and the member is left to us: it stays a zombie.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto r = ProcessRunner::run("/bin/sh", {"-c", "/bin/sh \"$1\" \"$2\" & exec sleep 100000", "sh", member, mark},
                                      options);
    const qint64 returned = QDateTime::currentMSecsSinceEpoch();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(r.cutShort);
    const qint64 pid = TestSupport::readFile(mark).trimmed().toLongLong();
    ASSERT_GT(pid, 0) << "the member did not end by itself";
    ::waitpid(pid_t(pid), nullptr, WNOHANG);
    // Well before the grace would have let it go.
    EXPECT_LT(returned - QFileInfo(mark).lastModified().toMSecsSinceEpoch(), kGraceMs / 2);
}

} // namespace
