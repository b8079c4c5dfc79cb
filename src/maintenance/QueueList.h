#pragma once

#include <QList>
#include <QString>

class QComboBox;

// The installed queues of this driver: one per PPD file of the PPD folder whose queue
// CUPS knows, with the description CUPS holds for it.
namespace QueueList {

struct Row {
    QString description;   // the popup's text
    QString queue;         // the queue's CUPS name
    QString ppdPath;       // the PPD file it was made from
};

// Looks at the PPD folder and takes each file's queue from the descriptions CUPS holds,
// asked once for all queues. The queue of a PPD is named from the file's base name by the queue
// name rule, as the installer names it ("Desk2.0.PPD" is queue "Desk20"); a base name
// that is itself a queue CUPS knows is taken as it stands.
QList<Row> installedQueues();

// Rebuilds the popup as the queue list: the rows (tag: the queue name; PPD path under
// kPPDRole), the remembered row selected again when it is still there, else the first;
// with none, the disabled "No Printers Found ..." row, selected so that it shows.
void fillprintmenu(QComboBox *popup);

inline constexpr int kPPDRole = 0x0101;   // Qt::UserRole + 1

} // namespace QueueList
