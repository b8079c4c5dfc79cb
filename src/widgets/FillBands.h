#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Fills `r` in bands of at most 64 rows. Qt 6.4's raster engine (the threshold followed
// here) hands a blended or clipped fill of 96 rows or more to its thread pool; for a
// widget's plain fills, starting that pool costs far more than the fill itself. The pixels
// are the same either way.
void fillInBands(QPainter &g, const QRect &r, const QColor &colour);
