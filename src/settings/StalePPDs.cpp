#include "settings/UtilityMod.h"

#include "platform/CupsScheduler.h"
#include "platform/FolderItem.h"
#include "platform/ShellQuote.h"
#include "settings/PPDWriter.h"

#include <QDir>
#include <QFile>

namespace UtilityMod {
namespace {

// The part of a file name after its last dot; none without a dot, when the only dot
// is the first character, or when that part holds a blank.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    const QString ext = fileName.mid(dot + 1);
    return ext.contains(u' ') ? QString() : ext;
}

// lpoptions answers an unknown queue and an unreachable scheduler alike, so a queue
// counts as absent only while the scheduler says it is running.
bool schedulerRunning()
{
    return CupsScheduler::running();
}

} // namespace

void RemoveOldPPDs(const AdminCommand &asAdmin)
{
    const QDir folder(PPDFolder());
    if (!FolderItem::exists(folder.path()))
        return;
    const QStringList items = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool schedulerAnswered = false;
    for (const QString &item : items) {
        const QString path = folder.filePath(item);
        if (!FolderItem::exists(path))
            continue;
        if (extensionOf(item).compare(QLatin1String("ppd"), Qt::CaseInsensitive) != 0)
            continue;
        const QString queue = item.left(item.lastIndexOf(u'.')).trimmed();
        if (queue.isEmpty())
            continue;

        if (!schedulerAnswered && !(schedulerAnswered = schedulerRunning()))
            return;
        const std::optional<QString> reply = asAdmin(QLatin1String("lpoptions -p ") + Shell::quote(queue));
        if (!reply)
            return;
        if (reply->contains(QLatin1String("printer-info=")))
            continue;
        if (!schedulerRunning())
            return;
        QFile::remove(path);
    }
}

} // namespace UtilityMod
