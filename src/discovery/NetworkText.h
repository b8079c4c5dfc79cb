#pragma once

#include <QString>

// Text that arrives from the network (shared-printer answers, DNS-SD names and TXT
// values) before it is shown or stored: CR and LF would split the settings lines.
namespace NetworkText {

// Longest name or location kept (the length CUPS allows a printer's info and location).
inline constexpr qsizetype kMaxLength = 127;

// Removes control characters and line or paragraph separators, trims white space and
// caps the length (never splitting a surrogate pair).
QString clean(const QString &text, qsizetype maxLength = kMaxLength);

// True when the text holds a control character or a line or paragraph separator.
bool hasControl(const QString &text);

} // namespace NetworkText
