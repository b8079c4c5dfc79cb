/*
 * Gives each test a fresh shown main window, with helpers that wait for its height to settle or
 * grab its picture. LoggingRunner puts a script in front of the admin runner that appends each
 * command line to a log and then hands the call on unchanged. The script and its log live in the
 * runner's own temporary folder, and the variable that points the program at the script stays set
 * for as long as the runner lives.
 */
#include "WindowFixture.h"
#include "TestSupport.h"

#include "admin/MainMod.h"
#include "platform/Modifiers.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

void MainWindowTest::SetUp()
{
    // An empty state reads every modifier key as released; tests that want Option held set it
    // themselves.
    Modifiers::setForTesting(Modifiers::State{});
    Window1::fillprintmenuHandler() = nullptr;
    window = Window1::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void MainWindowTest::TearDown()
{
    TestSupport::resetRunState();
}

::testing::AssertionResult MainWindowTest::heightBecomes(int height, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms, so the default 3000 ms allows about 150 looks before it fails.
    while (timer.elapsed() < timeoutMs) {
        // Settled: the animation is over and the height is fixed again.
        if (window->height() == height && window->minimumHeight() == height && window->maximumHeight() == height)
            return ::testing::AssertionSuccess();
        QTest::qWait(20);
    }
    return ::testing::AssertionFailure() << "the window's height is " << window->height() << ", not " << height;
}

QImage MainWindowTest::grabWindow()
{
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

LoggingRunner::LoggingRunner()
{
    const QString script = m_dir.filePath(QStringLiteral("runner"));
    // The script logs only "$1", the first argument, then execs the real runner with all the
    // arguments.
    TestSupport::writeFile(script,
                           "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_dir.filePath("log").toUtf8() + "'\nexec '"
                               + MainMod::runnerPath().toUtf8() + "' \"$@\"\n",
                           0755);
    // Set only after the script is written, so the variable never names a missing file.
    m_runner.emplace("TOLVANE_ADMIN_RUNNER", script.toUtf8());
}

QStringList LoggingRunner::commands(const QString &prefix) const
{
    QStringList found;
    const QString log = QString::fromUtf8(TestSupport::readFile(m_dir.filePath("log")));
    // With the default empty prefix every line matches, so commands() returns the whole log
    // without its empty lines.
    for (const QString &line : log.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(prefix))
            found << line;
    return found;
}
