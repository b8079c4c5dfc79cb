/*
 * Fills in 64-row strips: a 150-row rectangle takes fills of 64, 64 and 22 rows.
 */
#include "widgets/FillBands.h"

#include <QPainter>

void fillInBands(QPainter &g, const QRect &r, const QColor &colour)
{
    constexpr int kBand = 64;
    for (int top = r.top(); top <= r.bottom(); top += kBand)
        g.fillRect(QRect(r.left(), top, r.width(), qMin(kBand, r.bottom() + 1 - top)), colour);
}
