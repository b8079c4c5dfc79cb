#pragma once

#include <QHash>
#include <QString>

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

} // namespace CupsScheduler
