#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file (.PPrf) that carries a queue's settings to another computer: the
// stored settings lines of printerVars, two empty lines, then one line per label size
// (name, "!-!", width in inches, "!-!", height in inches); every line ends with CR.
//
// A size line is read from its end: the numbers never hold "!", so a name keeps whatever it
// holds, "!-!" included, and the file's form stays what every reader of it knows. Numbers are
// plain decimals with at most kInchPlaces places, read back to that precision.
//
// An import takes a file of at most kMaxFileBytes bytes whose settings, with the defaults
// it is loaded over, are at most kMaxSettings; past either bound it is refused with a
// message and nothing of it is loaded.
namespace SettingsExport {

inline constexpr qint64 kMaxFileBytes = 256 * 1024;
inline constexpr int kMaxSettings = 1000;
inline constexpr int kInchPlaces = 6;

// A size line's fields, the name being everything before the last two separators; none
// when the line holds fewer than two.
struct SizeFields {
    QString name;
    QString width;
    QString height;
};
std::optional<SizeFields> splitSizeLine(const QString &line);

// A width or height in inches as the file holds it: rounded to kInchPlaces places.
double fileInches(double inches);

// The file's text for printerVars and UtilityMod::sizes.
QString exportText();

// Writes the text to the file, replacing it only once the new text is complete. The
// empty text on success, else why it failed.
QString writeFile(const QString &path, const QString &text);

// Why the bytes of the settings file named `fileName` may not be imported, naming the file
// and the first setting or label size refused; none when they may. Refused: a file past the
// bounds, one that is not a settings file as exportText writes it (any other line, a setting
// without "=", one given twice, text that is not UTF-8), a setting the stored settings or its
// rule refuses (ImportedSettings in settings/EntryRules.h, the debug numbers), a size the size editor refuses.
std::optional<QString> importProblem(const QString &fileName, const QByteArray &bytes);

// Loads the bytes of a settings file into printerVars (over the default record, so nothing
// of a record loaded before stays), model and sizes (none of them the default). 0 when
// loaded; 1 when refused, with the state unchanged and the reason told to the user.
qint32 importSettings(const QString &fileName, const QByteArray &bytes);

} // namespace SettingsExport
