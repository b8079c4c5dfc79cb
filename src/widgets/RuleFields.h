#pragma once

class QLineEdit;

// Next's use of the name and location rules (settings/EntryRules.h) on a text field:
// the message or dialog the rule asks for, in the field's window.
namespace NameRule {

// A blank name gets its message, forbidden characters the dialog and are then removed
// from the field; a reserved word gets its dialog and a name too long its message, and
// stay for the user to change. True
// when the field's text may be stored; the caller stores it and goes on.
bool apply(QLineEdit *field);

} // namespace NameRule

namespace LocationRule {

// The field is tidied; ";" and double quotes get the dialog and are then removed from
// the field; a word the PPD's readers search for gets its dialog and stays for the user
// to change. True when the field's text may be stored; the caller stores it and goes on.
bool apply(QLineEdit *field);

} // namespace LocationRule
