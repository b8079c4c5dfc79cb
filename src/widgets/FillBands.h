#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Fills `r` in bands of at most 64 rows. Qt's raster engine hands a blended or clipped fill
// of about 96 rows or more to its thread pool; for a widget's plain fills, starting that
// pool costs far more than the fill itself. The pixels are the same either way.
void fillInBands(QPainter &g, const QRect &r, const QColor &colour);
