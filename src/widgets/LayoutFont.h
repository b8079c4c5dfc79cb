#pragma once

#include <QFont>
#include <QString>

// A font as window layouts give it: the size is in points of the original screen, where a
// point is one pixel; "System" and Helvetica map to a family of Helvetica's widths.
QFont layoutFont(const QString &name, double size, bool bold = false);
