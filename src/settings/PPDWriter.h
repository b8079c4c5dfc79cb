#pragma once

#include "settings/SettingsRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace UtilityMod {

// Writes the PPD file of the printer described by printerVars, sizes and
// defaultSizeIndex into /Library/Printers/Tolvane/PPDS, replacing the old file only
// once the new one is complete, and stores its path in printerVars "PPDLoc" (a plain
// path: quote it with Shell::quote for a command line). Returns false after telling
// the user why, with nothing written and PPDLoc untouched, when the template cannot
// be read, the record holds a value the stored settings cannot carry, a line would
// pass CUPS's 255 bytes, the name cannot name a file of the folder, or the file cannot
// be written. Callers must not create the queue then. `enableWriting` makes the folder
// the login user's before the write; it needs administrator rights, so the caller
// supplies it (DriverMod::enableWriting).
[[nodiscard]] bool MakePPD(const std::function<void(const QString &folder)> &enableWriting);

// The entries of one page-size group of the PPD: 1 PageSize, 2 PageRegion,
// 3 ImageableArea, 4 PaperDimension; the empty text for any other kind.
QString MakeSizes(qint32 kind);

// The Resolution entries of a comma-separated list of resolutions.
QString MakeDPIs(const QString &list);

// The PPD file name of a printer name: trimmed, blanks, "-" and ":" removed, ".PPD" added.
QString PPDFileName(const QString &printerName);

// The path of that file in the PPD folder; none when the name would leave the folder.
std::optional<QString> PPDFilePath(const QString &printerName);

// The PPD folder on this machine.
QString PPDFolder();

} // namespace UtilityMod

// The PPD template zpl.ppd, read from the Resources folder once per run.
namespace x_zpl {

extern QString permaText;
extern bool loaded;

// The template text; the empty text when it could not be read (not tried again).
QString zpl();

} // namespace x_zpl
