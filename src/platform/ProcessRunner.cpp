#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace ProcessRunner {
namespace {

// Waits for the child with the event loop running, user input held. Returns early when the
// application ends its event loops; the caller then waits without them.
void waitWithEvents(QProcess &process, const QDeadlineTimer &deadline)
{
    if (!QCoreApplication::instance() || process.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!deadline.isForever())
        timer.start(std::max<qint64>(0, deadline.remainingTime()));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

Result run(const QString &program, const QStringList &arguments, const Options &options)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (options.environment)
        process.setProcessEnvironment(*options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.input)
        process.setStandardInputFile(QProcess::nullDevice());

    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        result.output = process.errorString();
        return result;
    }
    result.started = true;
    if (options.input) {
        process.write(*options.input);
        process.closeWriteChannel();
    }

    const QDeadlineTimer deadline(options.timeoutMs > 0 ? options.timeoutMs : -1);
    if (options.eventsThrough)
        waitWithEvents(process, deadline);
    const int left = deadline.isForever() ? -1 : int(std::max<qint64>(0, deadline.remainingTime()));
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(left)) {
        if (process.state() != QProcess::NotRunning) {
            result.timedOut = true;
            process.kill();
            process.waitForFinished(5000);
        }
    }
    result.output = QString::fromUtf8(process.readAll());
    if (!result.timedOut && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace ProcessRunner
