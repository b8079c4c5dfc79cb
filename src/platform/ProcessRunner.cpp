#include "platform/ProcessRunner.h"

#include "platform/InputDrop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

#include <cerrno>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

namespace ProcessRunner {
namespace {

int remainingMs(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? -1 : int(std::max<qint64>(0, deadline.remainingTime()));
}

// Reads the child's output as it comes with the event loop running (the caller holds the
// input drop), until the child ends, the output passes its bound or the deadline. Returns
// early when the application ends its event loops; the caller then goes on without them.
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
    loop.exec();
}

// Waits up to `ms` for the child's end. With `events` the event loop runs meanwhile (the
// caller holds the input drop), so nothing the user gives is queued to act afterwards.
void waitForEnd(QProcess &process, int ms, bool events)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (events && QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        // -1: the application ends its loops; then block as without events.
        if (loop.exec() == 0)
            return;
    }
    process.waitForFinished(ms);
}

void pause(int ms, bool events)
{
    if (events && QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (loop.exec() == 0)
            return;
    }
    QThread::msleep(ms);
}

// How long a group has after SIGTERM before what is left of it is killed.
constexpr int kGraceMs = 2000;

// Whether a live process is left in the group; one we may not signal (root's, under sudo)
// counts, so its runner gets the grace period to end it. A zombie has ended already: it
// only waits for its reaper, which may take its time.
bool groupLeft(pid_t group)
{
    if (::kill(-group, 0) != 0 && errno != EPERM)
        return false;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return true;
    bool left = false;
    while (const dirent *entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        QFile stat(QLatin1String("/proc/") + QLatin1String(entry->d_name) + QLatin1String("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the name in parentheses: state, parent, group.
        const QByteArray line = stat.read(512);
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLong() == group && fields[0] != "Z") {
            left = true;
            break;
        }
    }
    ::closedir(proc);
    return left;
}

// Ends every process left in the group: SIGTERM first (sudo passes it on to its command),
// then SIGKILL to whatever is left after the grace period, whether or not the leader ended.
// The group's number stays its own while the leader is unreaped or any member lives; once
// it is empty the number comes back only after the process numbers have gone round, so
// looking again every few milliseconds and stopping at the first empty look keeps every
// signal on this group.
void endGroup(QProcess &process, pid_t group, bool events)
{
    if (!groupLeft(group))
        return;
    ::kill(-group, SIGTERM);
    const QDeadlineTimer grace(kGraceMs);
    waitForEnd(process, remainingMs(grace), events);
    while (groupLeft(group) && !grace.hasExpired())
        pause(10, events);
    if (groupLeft(group))
        ::kill(-group, SIGKILL);
    waitForEnd(process, 5000, events);
}

// Ends the child, and with its own group (its number, > 0) every process in it: a child
// may have passed the group on to programs that outlive it, as sudo does.
void end(QProcess &process, pid_t group, bool events)
{
    if (group > 0) {
        endGroup(process, group, events);
        return;
    }
    process.kill();
    waitForEnd(process, 5000, events);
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
    const pid_t group = options.ownGroup ? pid_t(process.processId()) : 0;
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
    // One hold from the read to the end of what the child left: input given meanwhile is
    // dropped, and a close of the window waits for the handler that started the command.
    const bool events = options.eventsThrough && QCoreApplication::instance();
    std::optional<InputDrop> busy;
    if (events) {
        busy.emplace();
        readWithEvents(process, deadline, readSome);
    }
    while (process.state() != QProcess::NotRunning && !over() && !deadline.hasExpired()) {
        if (process.waitForReadyRead(remainingMs(deadline)))
            readSome();
        else if (process.state() != QProcess::NotRunning)   // its output closed before its end
            process.waitForFinished(remainingMs(deadline));
    }
    if (process.state() != QProcess::NotRunning) {
        result.cutShort = over();
        result.timedOut = !result.cutShort;
        end(process, group, events);
    } else if (group > 0) {
        // It exited by itself: its result is its exit status, and what it left in its group
        // (which may hold its output open) goes as well.
        endGroup(process, group, events);
    }
    if (!over())
        readSome();
    if (!result.timedOut && !result.cutShort && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace ProcessRunner
