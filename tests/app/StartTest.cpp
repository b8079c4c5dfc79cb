#include "platform/ProcessRunner.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The application starts offscreen, shows its window and the credential prompt, and
// ends with 0 when TOLVANE_AUTOQUIT_MS runs out while the prompt waits (its 1 ms timer
// is due right after the start-up's own zero timer has put the prompt up): no step after
// the prompt runs (no driver folder appears under the root). Without any resources
// (no pictures, no catalogue) the window still draws.
TEST(Start, ApplicationStartsOffscreenAndQuitsCleanly)
{
    const QString binary = qEnvironmentVariable("TOLVANE_BINARY");
    ASSERT_FALSE(binary.isEmpty()) << "TOLVANE_BINARY is not set: run through ctest";
    QTemporaryDir emptyResources;
    const struct {
        const char *name;
        QString resources;
    } cases[] = {
        {"with the build's resources", qEnvironmentVariable("TOLVANE_RESOURCES")},
        {"without resources", emptyResources.path()},
    };
    for (const auto &c : cases) {
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TOLVANE_AUTOQUIT_MS", "1");
        env.insert("TOLVANE_ROOT", root.path());
        env.insert("TOLVANE_RESOURCES", c.resources);
        ProcessRunner::Options options;
        options.environment = env;
        options.timeoutMs = 60000;
        const auto r = ProcessRunner::run(binary, {}, options);
        EXPECT_TRUE(r.started) << c.name;
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(root.path() + "/Library/Printers/Tolvane")) << c.name;
    }
}

} // namespace
