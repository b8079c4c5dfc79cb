#pragma once

#include "settings/SettingsRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The Maintenance tab's decisions that need no window: reading a queue's description,
// which buttons a printer language allows, the raw commands, the queue a test prints on
// and the debug values that reach the lpadmin line.
namespace Maintenance {

// The popup's row when no queue of this driver is installed.
inline constexpr const char *kNoPrinters = "No Printers Found Using Tolvane Thermal Driver";
// Descriptions of queues the driver keeps for itself; never listed.
inline constexpr const char *kSetupQueue = "Tolvane Thermal Setup";

// The queue's description from `lpoptions -p` output (its printer-info); the empty text
// when the output names no description (an unknown queue, a refusal). CUPS puts a value
// holding blanks or quotes between single quotes without escaping the ones inside, so a
// quote ends the value only where the next attribute begins.
QString printerInfo(const QString &lpoptionsOutput);

// Which of the two language-bound buttons a printer language allows (letter case ignored).
struct LanguageButtons {
    bool reset = false;
    bool calibrate = false;
};
LanguageButtons languageButtons(const QString &language);

enum class RawAction { Calibrate, Reset };

// The bytes the printer receives for a calibrate or reset in its language, CR LF
// included; a language without that command gives CR LF alone.
QByteArray rawCommand(const QString &language, RawAction action);
// A typed command: its UTF-8 bytes exactly as typed, then CR.
QByteArray typedCommand(const QString &text);
// The privileged line that prints a file raw on a queue.
QString rawPrintCommand(const QString &queue, const QString &file);

// What the user is told when no CUPS command may name the queue; the empty text when one
// may. The CUPS tools would read a name starting with "-" as options.
QString unusableQueueMessage(const QString &queue);

// The queue a maintenance test prints on, worked out from the reloaded record as the
// installer named it; may set Name ("UPSThermalPrinter") and Location ("Location") as the
// installer does. When the record yields no name, or none CUPS could know, the chosen
// row's queue (`chosenQueue`) is used.
QString testQueueName(SettingsRecord &vars, const QString &chosenQueue);

// The largest debug value (delay, chunk size, pause) accepted.
inline constexpr qint64 kMaxDebugValue = 99'999'999;
// True when the text is a whole non-negative number of at most kMaxDebugValue, digits only.
bool isDebugNumber(const QString &text);
// The message shown when a debug value is not such a number.
QString debugNumberMessage(const QString &what);
// The first of slowdown, bufsize and slowPage the record holds with a value that is
// neither empty nor a debug number; none when all are fine.
std::optional<QString> badDebugValue(const SettingsRecord &vars);

} // namespace Maintenance
