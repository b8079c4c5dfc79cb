// The first start's credential prompt on a real X server (Xvfb): the "Checking
// Installation" sheet stays behind it, and it keeps the focus. Offscreen has no stacking.
#include "Artifacts.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A private X server, stopped by its pid when the test ends.
class Xvfb
{
public:
    Xvfb()
    {
        // -displayfd 1: the server picks a free display and writes its number to us.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1024x768x24")});
        if (!m_server.waitForStarted(10000)) {
            m_error = "Xvfb did not start: " + m_server.errorString().toStdString();
            return;
        }
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
            m_server.waitForReadyRead(30000);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            m_error = "Xvfb gave no display: " + m_server.readAllStandardError().toStdString();
        else
            m_display = ":" + QString::fromLatin1(number);
    }
    ~Xvfb()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(10000))
                m_server.kill();
        }
    }
    QString display() const { return m_display; }
    std::string error() const { return m_error; }

private:
    QProcess m_server;
    QString m_display;
    std::string m_error;
};

TEST(StartupOnX, TheCredentialPromptStaysAboveTheCheckingSheetAndKeepsTheFocus)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which scripts/setup.sh installs)";
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty()) << x.error();

    TestSupport::TempRoot root;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(env);
    const QString grab = TestSupport::artifactPath(QStringLiteral("admin-startup-prompt-xvfb"));
    QFile::remove(grab);
    probe.start(QStringLiteral(TOLVANE_STARTUP_PROBE), {grab});
    ASSERT_TRUE(probe.waitForFinished(120000)) << "the probe did not report: "
                                                << probe.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    ASSERT_EQ(probe.exitCode(), 0) << out.toStdString() << probe.readAllStandardError().toStdString();

    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (const char *expected : {"heading=askwin", "icon=askwin", "name=askwin", "focus=askwin", "sheet=shown"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected << " not in:\n" << out.toStdString();
    EXPECT_FALSE(QImage(grab).isNull()) << "no screen grab at " << grab.toStdString();
}

} // namespace
