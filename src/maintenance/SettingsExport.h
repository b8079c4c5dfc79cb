#pragma once

#include <QString>

#include <optional>

// The settings file (.PPrf) that carries a queue's settings to another computer: the
// stored settings lines of printerVars, two empty lines, then one line per label size
// (name, "!-!", width in inches, "!-!", height in inches); every line ends with CR.
namespace SettingsExport {

// The file's text for printerVars and UtilityMod::sizes.
QString exportText();

// Writes the text to the file, replacing it only once the new text is complete. The
// empty text on success, else why it failed.
QString writeFile(const QString &path, const QString &text);

// Why a settings file's text may not be imported (a delay, chunk size or pause that is no
// whole number in range); none when it may.
std::optional<QString> importProblem(const QString &text);

// Loads a settings file's text into printerVars, model and sizes (the default size index
// brought within the new list). 0 when loaded; 1 when the text is empty or refused, with
// the state unchanged and the reason told to the user.
qint32 importSettings(const QString &text);

} // namespace SettingsExport
