#include "widgets/LayoutFont.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

QFont layoutFont(const QString &name, double size, bool bold)
{
    // The layouts were made for Helvetica's widths, which Liberation Sans has, so texts fit
    // their controls as they were laid out; a desktop's own font (often wider) would clip them.
    // The system font gets the same family for the same reason.
    const bool helvetica = name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                           || name.startsWith(QLatin1String("Helvetica"), Qt::CaseInsensitive);
    QFont font(helvetica ? QStringLiteral("Liberation Sans") : name);
    font.setStyleHint(QFont::SansSerif);
    // The layouts' points are pixels: a font sized in points would grow with the screen's
    // resolution while the controls keep their sizes.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    // Hinted vertically only: horizontal strokes, the baseline and the x-height sit on whole
    // pixels, so small text is crisp, while every letter keeps the font's own advance, which
    // the layouts rely on. Full hinting rounds every advance to whole pixels, so a line grows
    // by a few pixels and texts sized for their controls get clipped; no hinting blurs every
    // horizontal stroke over two rows of pixels.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}
