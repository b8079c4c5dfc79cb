#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Questions to the CUPS scheduler that only need an answer, asked in-process through
// libcups (the scheduler named by CUPS_SERVER, read at each call, else the system's).
namespace CupsScheduler {

// True when the scheduler accepts a connection (what `lpstat -r` reports as running).
bool running();

// Nothing when the scheduler knows the printer queue; else why not, in the
// scheduler's words ("The printer or class does not exist.").
std::optional<QString> missingPrinter(const QString &queue);

// The description (printer-info) of every printer queue the scheduler holds, keyed by the
// queue's name in lower case (CUPS compares names without case), in one question however
// many queues there are; none when the scheduler cannot be asked.
std::optional<QHash<QString, QString>> printerDescriptions();

// What the scheduler says of one printer queue's state, in one Get-Printer-Attributes
// question (and, while it prints, one Get-Jobs question for the job it prints).
struct PrinterState {
    enum State { Idle = 3, Processing = 4, Stopped = 5 };
    QString name;            // as the scheduler holds it
    int state = Idle;
    qint64 changed = 0;      // printer-state-change-time, seconds since the epoch
    QString message;         // printer-state-message
    QStringList reasons;     // printer-state-reasons
    int printingJob = 0;     // the job it prints while processing; 0 when none is known
};

// None for a queue the scheduler does not know, or a scheduler that cannot be asked.
std::optional<PrinterState> printerState(const QString &queue);

} // namespace CupsScheduler
