// The first start's credential prompt on a real X server (Xvfb): the "Checking
// Installation" sheet stays behind it, and it keeps the focus. Offscreen has no stacking.
#include "Artifacts.h"
#include "TestSupport.h"
#include "Xvfb.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using TestSupport::Xvfb;

TEST(StartupOnX, TheCredentialPromptStaysAboveTheCheckingSheetAndKeepsTheFocus)
{
    // Skips instead of failing when no Xvfb executable can be found, so machines without an X
    // server still pass the suite.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which scripts/setup.sh installs)";
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << x.error();

    TestSupport::TempRoot root;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    // The xcb plugin makes the probe talk to the display set above, and switching off ASan leak
    // detection keeps leak reports from turning the probe's exit code nonzero.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(env);
    const QString grab = TestSupport::artifactPath(QStringLiteral("admin-startup-prompt-xvfb"));
    // A grab left over from an earlier run is removed, so the image check at the end passes only
    // on a file this run wrote.
    QFile::remove(grab);
    probe.start(QStringLiteral(TOLVANE_STARTUP_PROBE), {grab});
    // Waits up to 120 seconds; on timeout the probe's standard error becomes the failure text.
    ASSERT_TRUE(probe.waitForFinished(120000)) << "the probe did not report: "
                                                << probe.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    ASSERT_EQ(probe.exitCode(), 0) << out.toStdString() << probe.readAllStandardError().toStdString();

    // Each expected key=value must appear as a whole line; a match inside a longer line does not
    // count.
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (const char *expected : {"heading=askwin", "icon=askwin", "name=askwin", "focus=askwin", "sheet=shown"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected << " not in:\n" << out.toStdString();
    EXPECT_FALSE(QImage(grab).isNull()) << "no screen grab at " << grab.toStdString();
}

} // namespace
