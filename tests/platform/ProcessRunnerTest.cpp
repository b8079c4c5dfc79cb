#include "platform/ProcessRunner.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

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

// Whether the process has ended (gone, or a zombie no one has reaped yet).
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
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
