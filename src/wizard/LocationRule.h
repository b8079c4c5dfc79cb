#pragma once

#include <QString>

class QLineEdit;

// What the location page lets through to Location. The location reaches the stored settings
// line of the PPD (which cannot hold ";" or a double quote, nor more than 255 bytes) and the
// privileged lpadmin command, and may come pre-filled from a network device.
namespace LocationRule {

inline constexpr const char *kInvalidTitle = "Invalid characters";
inline constexpr const char *kInvalidExplanation =
    "You may not use ; or \" in the printer location";

// The longest location, in UTF-8 bytes, that still fits one stored settings line.
qsizetype maxBytes();

// The location without control characters, cut (at a character's end) to maxBytes().
QString tidy(const QString &location);

inline constexpr const char *kReservedTitle = "Invalid location";

// True when the location holds a character the stored settings cannot hold.
bool hasForbidden(const QString &location);

// Next's use of the rule on the location field: the field is tidied; ";" and double quotes
// get the dialog and are then removed from the field; a word the PPD's readers search for
// gets its dialog and stays for the user to change. True when the field's text may be
// stored; the caller stores it and goes on.
bool apply(QLineEdit *field);

} // namespace LocationRule
