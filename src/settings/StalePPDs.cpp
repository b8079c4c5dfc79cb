#include "settings/UtilityMod.h"

#include "platform/CupsScheduler.h"
#include "platform/FolderItem.h"
#include "settings/PPDWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <optional>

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

} // namespace

void RemoveOldPPDs()
{
    const QDir folder(PPDFolder());
    if (!FolderItem::exists(folder.path()))
        return;
    const QStringList items = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // One question for every queue, asked when the first PPD file needs it: a question per
    // file made each start wait with the square of the queues.
    bool asked = false;
    std::optional<QHash<QString, QString>> queues;
    for (const QString &item : items) {
        const QString path = folder.filePath(item);
        if (!FolderItem::exists(path))
            continue;
        if (extensionOf(item).compare(QLatin1String("ppd"), Qt::CaseInsensitive) != 0)
            continue;
        const QString queue = item.left(item.lastIndexOf(u'.')).trimmed();
        if (queue.isEmpty())
            continue;

        if (!asked) {
            asked = true;
            queues = CupsScheduler::printerDescriptions();
        }
        // A scheduler that cannot be asked proves no queue absent.
        if (!queues)
            return;
        if (queues->contains(queue.toLower()))
            continue;
        QFile::remove(path);
    }
}

} // namespace UtilityMod
