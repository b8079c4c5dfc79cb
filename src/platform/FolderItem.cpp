/*
 * Reads facts about a path from stat and lstat plus the user and group databases. A missing item
 * gives an empty or absent answer instead of an error. The private status helper follows symbolic
 * links, so the permissions, owner, group and time of a link describe its target, and a dangling
 * link yields none of them even though exists counts it.
 */
#include "platform/FolderItem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace FolderItem {
namespace {

std::optional<struct stat> status(const QString &path)
{
    struct stat st;
    // An empty path is rejected before stat is called.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

} // namespace

QString name(const QString &path)
{
    if (path.isEmpty())
        return {};
    // cleanPath drops a trailing slash, so "/a/b/" yields "b" instead of an empty name.
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

bool exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString permissions(const QString &path)
{
    const auto st = status(path);
    // Masking with 07777 keeps the setuid, setgid and sticky bits but drops the file type. A mode
    // of 0104755 gives "4755".
    return st ? QString::number(st->st_mode & 07777, 8) : QString();
}

QString owner(const QString &path)
{
    const auto st = status(path);
    if (!st)
        return {};
    const passwd *pw = getpwuid(st->st_uid);
    // A uid with no account entry is reported as its number.
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st->st_uid);
}

QString group(const QString &path)
{
    const auto st = status(path);
    if (!st)
        return {};
    const struct group *gr = getgrgid(st->st_gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st->st_gid);
}

bool ownedThroughout(const QString &path, const QString &user, const QString &group)
{
    const passwd *pw = getpwnam(QFile::encodeName(user).constData());
    const struct group *gr = getgrnam(QFile::encodeName(group).constData());
    // An unknown user or group name makes the whole answer false.
    if (!pw || !gr || path.isEmpty())
        return false;
    const uid_t uid = pw->pw_uid;
    const gid_t gid = gr->gr_gid;
    const auto owned = [uid, gid](const QString &item) {
        struct stat st;
        // lstat checks a symbolic link itself. The iterator below does not descend through linked
        // folders.
        return ::lstat(QFile::encodeName(item).constData(), &st) == 0 && st.st_uid == uid && st.st_gid == gid;
    };
    if (!owned(path))
        return false;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The walk stops at the first entry owned by someone else.
        if (!owned(it.next()))
            return false;
    }
    return true;
}

std::optional<qint64> modified(const QString &path)
{
    const auto st = status(path);
    if (!st)
        return std::nullopt;
    // Seconds and nanoseconds are combined: tv_sec 2 and tv_nsec 5 give 2000000005.
    return qint64(st->st_mtim.tv_sec) * 1000000000 + st->st_mtim.tv_nsec;
}

} // namespace FolderItem
