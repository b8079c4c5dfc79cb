#include "platform/ProcessRunner.h"

#include <QElapsedTimer>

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

TEST(ProcessRunner, MissingProgramIsReportedNotStarted)
{
    const auto r = ProcessRunner::run("/nonexistent/program", {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.ok());
}

} // namespace
