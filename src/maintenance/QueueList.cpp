#include "maintenance/QueueList.h"

#include "install/QueueInstaller.h"
#include "maintenance/MaintenanceRules.h"
#include "platform/CupsScheduler.h"
#include "settings/EntryRules.h"
#include "settings/PPDWriter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace QueueList {

QList<Row> installedQueues()
{
    QList<Row> rows;
    const QString folder = UtilityMod::PPDFolder();
    if (!QFileInfo(folder).isDir())
        return rows;
    // One question for all queues: asking per PPD grows with the square of the queues,
    // since each answer is read from the whole list.
    const std::optional<QHash<QString, QString>> known = CupsScheduler::printerDescriptions();
    if (!known)
        return rows;
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &item : items) {
        // Links resolved to what they point to; a dangling one is no file.
        if (!item.exists() || item.suffix().toLower() != QLatin1String("ppd"))
            continue;
        const QString base = item.completeBaseName().trimmed();
        QStringList candidates{UtilityMod::queueNameFor(base)};
        if (!candidates.contains(base))
            candidates << base;
        for (const QString &queue : std::as_const(candidates)) {
            // A name CUPS could not hold names no queue.
            if (!QueueRule::isCupsQueueName(queue))
                continue;
            const QString description = known->value(queue.toLower()).trimmed();
            if (description.isEmpty())
                continue;
            if (description.compare(QLatin1String(Maintenance::kSetupQueue), Qt::CaseInsensitive) != 0)
                rows.append({description, queue, item.absoluteFilePath()});
            break;
        }
    }
    return rows;
}

void fillprintmenu(QComboBox *popup)
{
    const int remembered = std::max(0, popup->currentIndex());
    const QList<Row> rows = installedQueues();
    {
        // The rebuild's intermediate states choose nothing; the final selection does.
        const QSignalBlocker quiet(popup);
        popup->clear();
        for (const Row &row : rows) {
            popup->addItem(row.description, row.queue);
            popup->setItemData(popup->count() - 1, row.ppdPath, kPPDRole);
        }
        if (rows.isEmpty())
            popup->addItem(QLatin1String(Maintenance::kNoPrinters));
        popup->setCurrentIndex(-1);
    }
    popup->setEnabled(!rows.isEmpty());
    // Selecting the row runs the selection step; the no-printer row disables the actions.
    popup->setCurrentIndex(remembered < popup->count() ? remembered : 0);
}

} // namespace QueueList
