#include "widgets/LayoutFont.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

QFont layoutFont(const QString &name, double size, bool bold)
{
    // The layouts were measured with macOS fonts. Liberation Sans has Helvetica's widths, so
    // texts fit their controls as they were laid out; a desktop's own font (often wider) would
    // clip them. The system font gets the same family for the same reason.
    const bool helvetica = name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                           || name.startsWith(QLatin1String("Helvetica"), Qt::CaseInsensitive);
    QFont font(helvetica ? QStringLiteral("Liberation Sans") : name);
    font.setStyleHint(QFont::SansSerif);
    // The layouts' points are pixels: a font sized in points would grow with the screen's
    // resolution while the controls keep their sizes.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    // Unhinted, as on macOS where the layouts were measured; this also spares the autohinter
    // its pass over every size and face the windows use.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
