#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace TestSupport {

// Where screenshots for a person to look at go: TOLVANE_TEST_ARTIFACTS/<name>.png.
QString artifactPath(const QString &name);

// Grabs the widget, writes the picture as <name>.png and returns it (ARGB32).
QImage saveGrab(QWidget *widget, const QString &name);

} // namespace TestSupport
