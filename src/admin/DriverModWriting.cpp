/*
 * Gives an existing folder to the login user and to the group Paths::group maps "admin" to, then
 * sets mode 775. Each change is made only when the current value differs, and it goes through the
 * administrator runner; a refused command shows a message and the function goes on.
 */
#include "admin/DriverModWriting.h"

#include "admin/MainMod.h"
#include "app/App.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace DriverModWriting {

void enableWriting(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists())
        return;

    const QString user = App::instance()->currentUser;
    const QString group = Paths::group(QStringLiteral("admin"));
    if (info.owner() != user || info.group() != group) {
        if (!MainMod::doSecureShell(QLatin1String("/bin/chown -R ") + Shell::quote(user + u':' + group) + u' '
                                    + Shell::quote(folder)))
            Notifier::message(QLatin1String("Could not set owner on ") + folder);
    }

    struct stat st {};
    const bool known = ::stat(QFile::encodeName(folder).constData(), &st) == 0;
    // When stat fails the mode is unknown, so chmod runs anyway. Masking with 07777 drops the
    // file-type bits, so a folder at 0775 compares equal.
    if (!known || (st.st_mode & 07777) != 0775) {
        if (!MainMod::doSecureShell(QLatin1String("/bin/chmod -R 775 ") + Shell::quote(folder)))
            Notifier::message(QLatin1String("Could not set perms on ") + folder);
    }
}

} // namespace DriverModWriting
