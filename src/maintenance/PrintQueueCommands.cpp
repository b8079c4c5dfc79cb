/*
 * Builds the shell lines for the print queue window's actions: the queue name and the job are each
 * passed through Shell::quote before being joined to the tool's name and options.
 */
#include "maintenance/PrintQueueCommands.h"

#include "platform/ShellQuote.h"

namespace PrintQueueCommands {

QString commandLine(Action action, const QString &queue, const QString &job)
{
    const QString quoted = Shell::quote(queue);
    switch (action) {
    case Action::ListJobs:
        return QStringLiteral("lpq -P ") + quoted;
    case Action::CancelJob:
        return QStringLiteral(" lprm -P ") + quoted + u' ' + Shell::quote(job);
    case Action::CancelAll:
        return QStringLiteral(" lprm -P ") + quoted + QStringLiteral(" -");
    case Action::Resume:
        return QStringLiteral("cupsenable ") + quoted;
    case Action::Pause:
        return QStringLiteral("cupsdisable ") + quoted;
    }
    // Reached only for a value outside the enum's five cases; the empty line is returned then.
    return {};
}

} // namespace PrintQueueCommands
