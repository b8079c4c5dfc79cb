#pragma once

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

} // namespace CupsScheduler
