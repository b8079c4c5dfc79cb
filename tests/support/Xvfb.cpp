/*
 * Starts a private X server, puts openbox on it, and runs a probe program on that display,
 * collecting its output. Xvfb launches the server with -displayfd and reads the display number it
 * writes back. Openbox starts the window manager on that display and waits for its start-up
 * command to create a marker file in its temporary directory. runOnDesktop checks that both
 * programs are installed, builds the server and then the manager, runs the probe with a set
 * environment and a time limit, and fills a DesktopRun. Both processes are stopped by the shared
 * stop helper when their objects end.
 */
#include "Xvfb.h"

#include "TestSupport.h"

#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

namespace TestSupport {

namespace {

// Asks the process to terminate and gives it 10 s before killing it; a process that is not running
// is left alone, so this is harmless after a failed start.
void stop(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
    }
}

} // namespace

Xvfb::Xvfb(QSize screen)
{
    // For example, QSize(1024, 768) gives "1024x768x24": width, height and a 24-bit depth for
    // screen 0.
    const QString depth = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // -displayfd 1: the server picks a free display and writes its number to us.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), depth});
    if (!m_server.waitForStarted(10000)) {
        m_error = "Xvfb did not start: " + m_server.errorString().toStdString();
        return;
    }
    // Waits in 30 s slices until a whole line has arrived; if the server exits first, the loop
    // ends and readLine yields nothing.
    while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(30000);
    // A reply of "1\n" trims to "1" and gives the display ":1"; an empty reply leaves m_display
    // empty, which is what callers test.
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty())
        m_error = "Xvfb gave no display: " + m_server.readAllStandardError().toStdString();
    else
        m_display = ":" + QString::fromLatin1(number);
}

Xvfb::~Xvfb()
{
    stop(m_server);
}

Openbox::Openbox(const QString &display)
{
    // Only DISPLAY is changed, so openbox keeps the rest of the test's environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    m_manager.setProcessEnvironment(env);
    // openbox runs its start-up command once it manages the screen.
    const QString ready = m_dir.filePath(QStringLiteral("window-manager-ready"));
    // The marker path is quoted because --startup takes it inside one command string.
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                                QStringLiteral("touch ") + Shell::quote(ready)});
    // qWaitFor runs the event loop while it polls for up to 30 s; on success m_error stays empty,
    // which is how runOnDesktop tells success from failure.
    if (!QTest::qWaitFor([&ready] { return QFileInfo::exists(ready); }, 30000))
        m_error = "openbox did not start: " + m_manager.readAllStandardError().toStdString();
}

Openbox::~Openbox()
{
    stop(m_manager);
}

DesktopRun runOnDesktop(QSize screen, const QString &program, const QStringList &arguments)
{
    DesktopRun run;
    // Both programs are checked before anything starts; the first missing one sets `missing`, and
    // nothing else is filled, so the test can skip instead of fail.
    for (const char *program : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            run.missing = std::string(program)
                          + " is not installed (Debian packages xvfb and openbox, which scripts/setup.sh installs)";
            return run;
        }
    }
    // The order matters: openbox needs x's display. Locals end in reverse order, so openbox is
    // stopped before the X server it runs on.
    Xvfb x(screen);
    if (x.display().isEmpty()) {
        run.error = x.error();
        return run;
    }
    Openbox windowManager(x.display());
    if (!windowManager.error().empty()) {
        run.error = windowManager.error();
        return run;
    }
    TempRoot root;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Keeps LeakSanitizer from reporting at exit in sanitizer builds, so only the probe's own
    // output and status reach the test.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("TOLVANE_ROOT"), root.path());
    env.insert(QStringLiteral("TOLVANE_WEB_BASE"), QStringLiteral("http://127.0.0.1:9"));
    ProcessRunner::Options options;
    options.environment = env;
    // Only a bound for a probe that never reports.
    options.timeoutMs = 120000;
    const auto r = ProcessRunner::run(program, arguments, options);
    run.output = r.output;
    run.exitCode = r.exitCode;
    // On a timeout, output and exitCode are still copied, so the error and the partial output can
    // both be shown.
    if (r.timedOut)
        run.error = "the probe did not report: " + r.output.toStdString();
    return run;
}

} // namespace TestSupport
