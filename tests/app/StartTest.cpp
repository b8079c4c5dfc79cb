#include "platform/ProcessRunner.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(Start, ApplicationStartsOffscreenAndQuitsCleanly)
{
    const QString binary = qEnvironmentVariable("TOLVANE_BINARY");
    ASSERT_FALSE(binary.isEmpty()) << "TOLVANE_BINARY is not set: run through ctest";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TOLVANE_AUTOQUIT_MS", "500");
    ProcessRunner::Options options;
    options.environment = env;
    options.timeoutMs = 60000;
    const auto r = ProcessRunner::run(binary, {}, options);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
}

} // namespace
