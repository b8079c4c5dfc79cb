/*
 * Converts a transparency percentage to alpha: 25 gives 0.75, and 100 gives 0.
 */
#include "widgets/Transparency.h"

QColor withTransparency(QColor colour, int transparency)
{
    colour.setAlphaF((100 - transparency) / 100.0f);
    return colour;
}
