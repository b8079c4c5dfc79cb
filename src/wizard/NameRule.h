#pragma once

#include <QString>

class QLineEdit;

// The rule a printer name passes before it is stored as Name (name page and alias page):
// not blank, only ASCII letters, digits, blanks, "@" and "-", and none of the words the PPD's
// readers search for (QuasiSets::kReaderKeywords). The name is stored as
// typed, blanks around it included.
namespace NameRule {

inline constexpr const char *kBlankMessage = "You must enter a name for the printer";
inline constexpr const char *kInvalidTitle = "Invalid characters";
inline constexpr const char *kInvalidExplanation =
    "You may only use characters A-Z, 0-9, @, - and spaces in the printer name";

enum class Verdict {
    Accepted,
    Blank,               // nothing but white space
    InvalidCharacters,   // a character outside the allowed set
    ReservedWord,        // a word the PPD's readers search for
    TooLong,             // longer than the PPD's stored settings line can carry
};

inline constexpr const char *kReservedTitle = "Invalid name";

Verdict check(const QString &name);

// The message a name too long to be stored gets, the one the PPD writer gives; empty when
// it fits.
QString tooLongMessage(const QString &name);

// Next's use of the rule on a name field: a blank name gets its message, forbidden
// characters the dialog and are then removed from the field; a reserved word gets its dialog
// and a name too long its message, and stay for the user to change. True when the field's text may
// be stored; the caller stores it and goes on.
bool apply(QLineEdit *field);

} // namespace NameRule
