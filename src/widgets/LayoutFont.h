#pragma once

#include <QFont>
#include <QString>

// A font as window layouts give it: the size is in points of the original screen, where a
// point is one pixel, and "System" stands for the desktop's own font.
QFont layoutFont(const QString &name, double size, bool bold = false);
