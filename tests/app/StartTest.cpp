#include "platform/PlatformWords.h"
#include "platform/ProcessRunner.h"

#include "Artifacts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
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

// The README's safe first try, as written, in a folder of its own: "build/bin/TolvaneUtility"
// is the utility's own main with a hand that types the fixture password (the test runner
// stands in for sudo); the root folder is a fresh one in place of /tmp/tolvane-root. The
// start-up ends on the wizard's first page with the driver under the root. Started again
// from another build folder, the one installed copy of the utility is replaced in place.
TEST(Start, TheReadmesSafeFirstTryReachesTheWizardsFirstPage)
{
    QFile readme(QStringLiteral(TOLVANE_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QString command;
    for (const QString &line : QString::fromUtf8(readme.readAll()).split(u'\n'))
        if (line.contains(QLatin1String("TOLVANE_ROOT=/tmp/tolvane-root build/bin/TolvaneUtility")))
            command = line.trimmed();
    ASSERT_EQ(command, "mkdir -p /tmp/tolvane-root && TOLVANE_ROOT=/tmp/tolvane-root build/bin/TolvaneUtility");

    // A path without blanks, as the README's unquoted command needs.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/safe-try-XXXXXX"));
    const QString root = dir.filePath(QStringLiteral("tolvane-root"));
    command.replace(QLatin1String("/tmp/tolvane-root"), root);
    const QString installed = root + QStringLiteral("/Library/Printers/Tolvane/Utility");

    for (const char *buildFolder : {"build", "build-other"}) {
        // A build folder as the README's build makes it: bin/TolvaneUtility beside Resources.
        const QString build = dir.filePath(QLatin1String(buildFolder));
        ASSERT_TRUE(QDir().mkpath(build + QStringLiteral("/bin")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_SAFE_TRY_PROBE), build + QStringLiteral("/bin/TolvaneUtility")));
        // The modules the build puts beside the executable, those there are.
        const QDir builtBin = QFileInfo(QStringLiteral(TOLVANE_SAFE_TRY_PROBE)).dir();
        for (const QString &module : builtBin.entryList({QStringLiteral("tolvane-*.so")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(builtBin.filePath(module), build + QStringLiteral("/bin/") + module));
        const auto resources = ProcessRunner::run(
            QStringLiteral("cp"), {QStringLiteral("-a"), qEnvironmentVariable("TOLVANE_RESOURCES"), build + QStringLiteral("/Resources")});
        ASSERT_TRUE(resources.ok()) << resources.output.toStdString();
        const QString line = QString(command).replace(QLatin1String("build/"), QLatin1String(buildFolder) + u'/');

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Not in the README's command: the Resources folder is found beside the executable's.
        env.remove("TOLVANE_RESOURCES");
        env.insert("TOLVANE_PROBE_GRAB", TestSupport::artifactPath(QStringLiteral("safe-first-try-%1").arg(buildFolder)));
        ProcessRunner::Options options;
        options.environment = env;
        options.workingDirectory = dir.path();
        options.timeoutMs = 120000;
        const auto r = ProcessRunner::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}, options);
        ASSERT_FALSE(r.timedOut) << buildFolder << ": " << r.output.toStdString();
        EXPECT_EQ(r.exitCode, 0) << buildFolder << ": " << r.output.toStdString();
        EXPECT_TRUE(r.output.contains("page=0 tab=0 panel=0")) << buildFolder << ": " << r.output.toStdString();
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/usr/lib/cups/backend/tusb")).isFile()) << buildFolder;
        EXPECT_EQ(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{PlatformWords::kApplicationName})
            << buildFolder;
    }
}

} // namespace
