#include "platform/PlatformWords.h"
#include "platform/ProcessRunner.h"

#include "Artifacts.h"
#include "TestSupport.h"
#include "Xvfb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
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
        env.insert("TOLVANE_ANSWER_PORT", QString::number(TestSupport::freeUdpPort()));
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
        const auto resources = ProcessRunner::run(
            QStringLiteral("cp"), {QStringLiteral("-a"), qEnvironmentVariable("TOLVANE_RESOURCES"), build + QStringLiteral("/Resources")});
        ASSERT_TRUE(resources.ok()) << resources.output.toStdString();
        const QString line = QString(command).replace(QLatin1String("build/"), QLatin1String(buildFolder) + u'/');

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Not in the README's command: the Resources folder is found beside the executable's,
        // and a port of its own keeps it from the other tests' utilities.
        env.remove("TOLVANE_RESOURCES");
        env.insert("TOLVANE_ANSWER_PORT", QString::number(TestSupport::freeUdpPort()));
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

// Under a window manager that keeps a resize handle once it gave one (openbox), the main window
// is framed as a window the user cannot resize: after the height changes of a tab switch there
// and back, its frame has a border along the bottom as along the sides, and no handle.
TEST(StartOnX, UnderAWindowManagerTheMainWindowGetsNoResizeHandle)
{
    for (const char *program : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed (Debian packages xvfb and openbox, which scripts/setup.sh installs)";
    TestSupport::Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << x.error();
    TestSupport::Openbox windowManager(x.display());
    ASSERT_EQ(windowManager.error(), "");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());

    TestSupport::TempRoot root;
    env.insert("TOLVANE_ROOT", root.path());
    env.insert("TOLVANE_ANSWER_PORT", QString::number(TestSupport::freeUdpPort()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    const QString screen = TestSupport::artifactPath(QStringLiteral("main-window-under-a-window-manager"));
    QFile::remove(screen);
    env.insert("TOLVANE_PROBE_FRAME", screen);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    ProcessRunner::Options options;
    options.environment = env;
    options.timeoutMs = 120000;
    const auto r = ProcessRunner::run(QStringLiteral(TOLVANE_SAFE_TRY_PROBE), {}, options);
    ASSERT_FALSE(r.timedOut) << r.output.toStdString();
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    const QRegularExpressionMatch frame =
        QRegularExpression(QStringLiteral("frame=(\\d+),(\\d+),(\\d+),(\\d+)")).match(r.output);
    ASSERT_TRUE(frame.hasMatch()) << r.output.toStdString();
    const int left = frame.captured(1).toInt();
    const int top = frame.captured(2).toInt();
    const int bottom = frame.captured(4).toInt();
    EXPECT_GT(top, left) << "the window manager gave the window a title bar: " << frame.captured(0).toStdString();
    EXPECT_EQ(bottom, left) << "a border along the bottom, no resize handle: " << frame.captured(0).toStdString();
    EXPECT_FALSE(QImage(screen).isNull()) << "no picture of the screen at " << screen.toStdString();
}

// A fresh root, the utility's own main on a real X display, the first prompt up as at first
// start: each way out of it (the Quit button, Escape, Ctrl+Q, the window manager's close) ends
// the process with 0 and nothing written under the root.
TEST(StartOnX, EveryWayOutOfTheFirstPromptEndsTheUtility)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which scripts/setup.sh installs)";
    TestSupport::Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << x.error();
    for (const char *way : {"quit", "escape", "ctrl-q", "close"}) {
        SCOPED_TRACE(way);
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("TOLVANE_ROOT", root.path());
        env.insert("TOLVANE_ANSWER_PORT", QString::number(TestSupport::freeUdpPort()));
        env.insert("TOLVANE_PROBE_LEAVE", QLatin1String(way));
        ProcessRunner::Options options;
        options.environment = env;
        // Only a bound for a utility that stays up: the process is expected to end by itself.
        options.timeoutMs = 60000;
        const auto r = ProcessRunner::run(QStringLiteral(TOLVANE_SAFE_TRY_PROBE), {}, options);
        EXPECT_TRUE(r.output.contains(QLatin1String("left=") + QLatin1String(way)))
            << "the prompt never came up: " << r.output.toStdString();
        EXPECT_FALSE(r.timedOut) << "still running after the way out: " << r.output.toStdString();
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << "written under the root";
    }
}

} // namespace
