#include "widgets/LayoutFont.h"

#include <QFontDatabase>

#include <cmath>

QFont layoutFont(const QString &name, double size, bool bold)
{
    QFont font = name.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0
                     ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                     : QFont(name);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    return font;
}
