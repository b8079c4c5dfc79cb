/*
 * Reads one figure of a process's /proc status file, turning its kB count into bytes, and resets
 * this process's peak resident memory through clear_refs.
 */
#include "ProcessStatus.h"

#include <QFile>
#include <QList>
#include <QString>

namespace TestSupport {

qint64 statusBytes(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Matching "field:" keeps a field from matching a longer name that starts alike; for
        // example "VmHWM:   2048 kB" gives 2048 * 1024 = 2097152.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets the peak; success needs both the open and exactly one byte
    // written.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace TestSupport
