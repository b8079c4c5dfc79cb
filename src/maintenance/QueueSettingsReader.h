#pragma once

#include <QString>

// Reads a queue's stored settings back into the shared printer state: the pairs of
// its *QuasiSet lines into printerVars (over what it holds, every value as text), the
// catalogue entry into model, and the label sizes into sizes and defaultSizeIndex.
namespace QueueSettingsReader {

// PPD mode (settingsText empty): reads the PPD of the queue shown as queueDisplayName
// in the maintenance popup and takes its sizes from the PageSize group. File mode
// (settingsText not empty): parses that text; with fromSettingsFile the sizes come from
// the size lines after its first empty line (SettingsExport's form). A record read from a
// PPD gets that file's path as PPDLoc. Returns 0 when a text was parsed, 1 when there was
// none or, in PPD mode, when it holds a range no printer model can hold (ModelLimits; the
// user is told which key); the state is then unchanged. A default size index that no
// longer designates a size of the new list becomes -1.
qint32 getprinteroptions(const QString &queueDisplayName, const QString &settingsText, bool fromSettingsFile);

// PPD mode on a PPD file found by other means (the file a listed queue was made from).
qint32 loadPPD(const QString &path);

} // namespace QueueSettingsReader
