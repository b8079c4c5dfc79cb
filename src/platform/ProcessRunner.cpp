#include "platform/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringDecoder>

namespace ProcessRunner {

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
    QStringDecoder utf8(QStringDecoder::Utf8);
    const auto over = [&] { return options.maxOutputChars > 0 && result.output.size() > options.maxOutputChars; };
    // Read as it comes, so a child that writes without end costs no more than the bound.
    while (process.state() != QProcess::NotRunning && !over() && !deadline.hasExpired()) {
        const int wait = deadline.isForever() ? -1 : int(deadline.remainingTime());
        if (process.waitForReadyRead(wait))
            result.output += utf8.decode(process.readAll());
        else if (process.state() != QProcess::NotRunning)   // its output closed before its end
            process.waitForFinished(deadline.isForever() ? -1 : int(deadline.remainingTime()));
    }
    if (process.state() != QProcess::NotRunning) {
        result.cutShort = over();
        result.timedOut = !result.cutShort;
        process.kill();
        process.waitForFinished(5000);
    }
    if (!over())
        result.output += utf8.decode(process.readAll());
    if (!result.timedOut && !result.cutShort && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace ProcessRunner
