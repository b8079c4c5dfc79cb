#include "admin/DebugFolderPermissions.h"

#include "admin/MainMod.h"
#include "platform/ShellQuote.h"
#include "settings/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

void MainMod::setDebugFolderPermissions()
{
    const QString debug = AppState::instance()->supportLoc() + QStringLiteral("/Debug");
    const QFileInfo folder(debug);
    // A link in place of the folder would lead the commands elsewhere.
    if (!folder.isDir() || folder.isSymLink())
        return;
    const QFileInfoList items = QDir(debug).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &item : items) {
        // A link planted among the items must not pass the change on to its target.
        if (item.isSymLink())
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(item.absoluteFilePath()).constData(), &st) != 0)
            continue;
        if (QString::number(st.st_mode & 07777, 8) != QLatin1String("755"))
            doSecureShell(QStringLiteral("/bin/chmod -R 755 ") + Shell::quote(item.absoluteFilePath()), Kind::Files);
    }
}
