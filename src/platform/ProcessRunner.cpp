#include "platform/ProcessRunner.h"

#include "platform/InputDrop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <signal.h>
#include <unistd.h>

namespace ProcessRunner {
namespace {

int remainingMs(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? -1 : int(std::max<qint64>(0, deadline.remainingTime()));
}

// Reads the child's output as it comes with the event loop running, user input dropped,
// until the child ends, the output passes its bound or the deadline. Returns early when the
// application ends its event loops; the caller then goes on without them.
void readWithEvents(QProcess &process, const QDeadlineTimer &deadline, const std::function<bool()> &readSome)
{
    if (!QCoreApplication::instance() || process.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyRead, &loop, [&] {
        if (readSome())
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!deadline.isForever())
        timer.start(remainingMs(deadline));
    const InputDrop busy;
    loop.exec();
}

// Ends the child; with its own group, every process in it (a child may have passed the
// group on to programs that outlive it, as sudo does).
void end(QProcess &process, bool ownGroup)
{
    const pid_t group = pid_t(process.processId());
    if (!ownGroup || group <= 0) {
        process.kill();
        process.waitForFinished(5000);
        return;
    }
    ::kill(-group, SIGTERM);
    // The group is signalled only while its leader is unreaped, so its number names no other.
    if (!process.waitForFinished(2000))
        ::kill(-group, SIGKILL);
    process.waitForFinished(5000);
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
    if (options.ownGroup)
        process.setChildProcessModifier([] { ::setsid(); });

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
    QStringDecoder utf8(QStringDecoder::Utf8);
    const auto over = [&] { return options.maxOutputChars > 0 && result.output.size() > options.maxOutputChars; };
    // Read as it comes, so a child that writes without end costs no more than the bound.
    const auto readSome = [&] {
        result.output += utf8.decode(process.readAll());
        return over();
    };
    if (options.eventsThrough)
        readWithEvents(process, deadline, readSome);
    while (process.state() != QProcess::NotRunning && !over() && !deadline.hasExpired()) {
        if (process.waitForReadyRead(remainingMs(deadline)))
            readSome();
        else if (process.state() != QProcess::NotRunning)   // its output closed before its end
            process.waitForFinished(remainingMs(deadline));
    }
    if (process.state() != QProcess::NotRunning) {
        result.cutShort = over();
        result.timedOut = !result.cutShort;
        end(process, options.ownGroup);
    }
    if (!over())
        readSome();
    if (!result.timedOut && !result.cutShort && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace ProcessRunner
