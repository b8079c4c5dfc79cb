#pragma once

#include <QString>

class QLineEdit;

// The rule a printer name passes before it is stored as Name (name page and alias page):
// not blank, and only ASCII letters, digits, blanks, "@" and "-". The name is stored as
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
};

Verdict check(const QString &name);

// Next's use of the rule on a name field: a blank name gets its message, forbidden
// characters the dialog and are then removed from the field. True when the field's text may
// be stored; the caller stores it and goes on.
bool apply(QLineEdit *field);

} // namespace NameRule
