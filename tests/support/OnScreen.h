#pragma once

#include <QStringList>

class QWidget;

namespace TestSupport {

// Where the window's frame, the window manager's border and title bar included, passes the
// available area of the screen it is on (the screen less its panels): one line per edge
// that passes, with the frame, the area and by how much. Empty when the frame lies within.
QStringList outsideScreen(const QWidget *window);

} // namespace TestSupport
