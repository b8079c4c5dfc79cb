/*
 * Builds a shell wrapper around the administrator runner that keeps a marker file for as long as a
 * command runs, and points TOLVANE_ADMIN_RUNNER at it.
 */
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
    // The wrapper touches the marker, runs stop()'s text, then the real runner with all arguments,
    // removes the marker and exits with the runner's status; mode 0755 makes it executable.
    writeFile(wrapper,
              "#!/bin/sh\ntouch " + Shell::quote(marker).toUtf8() + "\n" + stop() + Shell::quote(MainMod::runnerPath()).toUtf8()
                  + " \"$@\"\nstatus=$?\nrm -f " + Shell::quote(marker).toUtf8() + "\nexit $status\n",
              0755);
    // The variable is set only once the wrapper exists, and ScopedEnv restores the earlier value
    // when this object goes.
    m_runner.emplace("TOLVANE_ADMIN_RUNNER", wrapper.toLocal8Bit());
}

bool SlowRunner::running() const
{
    return QFile::exists(m_dir.filePath(QStringLiteral("running")));
}

} // namespace TestSupport
