#pragma once

#include <QColor>

class QPainter;

namespace MainMod {

// Fills a rounded rectangle (corner arcs corner x corner) with a vertical gradient: row 0
// in top, reaching bottom at the last row. A width or height of 0 takes the painter's
// device size; x and y place the rectangle. Nothing is drawn for an empty size.
void gradient(QPainter &g, const QColor &top, const QColor &bottom, int corner, int x = 0, int y = 0,
              int width = 0, int height = 0);

} // namespace MainMod
