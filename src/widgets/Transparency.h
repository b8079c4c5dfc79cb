#pragma once

#include <QColor>

// A colour at the layouts' transparency percentage (0 opaque, 100 invisible).
QColor withTransparency(QColor colour, int transparency);
