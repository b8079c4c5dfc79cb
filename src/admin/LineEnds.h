#pragma once

#include <QString>

namespace LineEnds {

// The system's texts end lines with a carriage return, which a Qt label does not
// break at: the text with each CR, LF or CR LF as one line feed, for showing.
QString shown(const QString &text);

} // namespace LineEnds
