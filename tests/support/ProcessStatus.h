#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace TestSupport {

// A figure of /proc/<pid>/status in bytes: "VmHWM" the most resident memory held at once,
// "VmRSS" what is held now; -1 when it cannot be read.
qint64 statusBytes(qint64 pid, const QByteArray &field);
// Sets this process's VmHWM back to what it holds now.
bool resetPeakMemory();

} // namespace TestSupport
