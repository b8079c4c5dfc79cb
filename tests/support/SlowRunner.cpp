#include "SlowRunner.h"

#include "TestSupport.h"

#include "admin/MainMod.h"
#include "platform/ShellQuote.h"

#include <QFile>

namespace TestSupport {

SlowRunner::SlowRunner()
{
    const QString marker = m_dir.filePath(QStringLiteral("running"));
    const QString wrapper = m_dir.filePath(QStringLiteral("slow-runner"));
    writeFile(wrapper,
              QStringLiteral("#!/bin/sh\ntouch %1\nsleep 1\n%2 \"$@\"\nstatus=$?\nrm -f %1\nexit $status\n")
                  .arg(Shell::quote(marker), Shell::quote(MainMod::runnerPath()))
                  .toUtf8(),
              0755);
    m_runner.emplace("TOLVANE_ADMIN_RUNNER", wrapper.toLocal8Bit());
}

bool SlowRunner::running() const
{
    return QFile::exists(m_dir.filePath(QStringLiteral("running")));
}

} // namespace TestSupport
