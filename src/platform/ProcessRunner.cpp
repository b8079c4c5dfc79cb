#include "platform/ProcessRunner.h"

#include <QProcess>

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

    if (!process.waitForFinished(options.timeoutMs > 0 ? options.timeoutMs : -1)) {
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
