#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/UtilityMod.h"

#include "settings/HelperMod.h"

namespace UtilityMod {
namespace {

const QLatin1String kGap(":               ");
const QLatin1String kExtractionKeyword("tolExtrac");

QString valueText(qint32 kind, const QString &w, const QString &h)
{
    switch (kind) {
    case 1:
    case 2:
        return QLatin1String("<</PageSize[") + w + u' ' + h + QLatin1String("]/ImagingBBox null>>setpagedevice");
    case 3:
        return QLatin1String("0.0 0.0 ") + w + u' ' + h;
    default:
        return w + u' ' + h;
    }
}

} // namespace

QString MakeSizes(qint32 kind)
{
    static const char *const keywords[] = {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"};
    if (kind < 1 || kind > 4)
        return {};
    const QString kw = QLatin1String(keywords[kind - 1]);

    // With no size to name, the extraction page is the only choice and so the default.
    QString defaultKeyword = kExtractionKeyword;
    if (!printerVars.flag(QStringLiteral("extrac")) && !sizes.isEmpty()) {
        const qint32 index = effectiveDefaultSizeIndex();
        defaultKeyword = sizes.at(index < 0 ? 0 : index)->InternalName();
    }

    QString out = QLatin1String("*Default") + kw + QLatin1String(": ") + defaultKeyword + eol;
    for (const LabelSizeRef &size : sizes) {
        const QString w = QString::number(HelperMod::InchesToPx(size->WidthInches()));
        const QString h = QString::number(HelperMod::InchesToPx(size->HeightInches()));
        out += u'*' + kw + u' ' + size->InternalName() + u'/' + size->Name + kGap + spe
               + valueText(kind, w, h) + spe + eol;
    }

    const QString widthKey = QStringLiteral("extracPageWidth");
    const QString heightKey = QStringLiteral("extracPageHeight");
    const QString pageWidth = printerVars.hasKey(widthKey) ? printerVars.text(widthKey) : QStringLiteral("655");
    const QString pageHeight = printerVars.hasKey(heightKey) ? printerVars.text(heightKey) : QStringLiteral("842");
    out += u'*' + kw + u' ' + kExtractionKeyword + QLatin1String("/Extract From Page") + kGap + spe
           + valueText(kind, pageWidth, pageHeight) + spe + eol;
    return out;
}

QString MakeDPIs(const QString &list)
{
    if (list.isEmpty())
        return {};
    QString out;
    for (const QString &item : list.split(u',')) {
        QString x = item;
        QString y = item;
        const qsizetype blank = item.indexOf(u' ');
        if (blank >= 0) {
            x = item.left(blank);
            y = item.mid(blank + 1).section(u' ', 0, 0);
        }
        QString keyword = item;
        keyword.replace(u' ', u'x');
        out += QLatin1String("*Resolution ") + keyword + QLatin1String("dpi/") + item + QLatin1String(" DPI: ")
               + spe + QLatin1String("<</HWResolution[") + x + u' ' + y + QLatin1String("]>>setpagedevice")
               + spe + eol;
    }
    return out;
}

} // namespace UtilityMod
