/*
 * Label sizes that keep each dimension in both inches and millimetres, the checks a size must pass
 * before a PPD can state it, and the shared lists of the printer's sizes and the presets. Each
 * setter stores the given value exactly and derives the other unit from it, and InternalName
 * rounds the inch values to whole points. Readers of the default index go through
 * effectiveDefaultSizeIndex, which drops an index past the end of sizes.
 */
#include "settings/LabelSize.h"

#include "settings/DecimalText.h"
#include "settings/HelperMod.h"
#include "settings/QuasiSets.h"

#include <cmath>

// NaN and infinities fail isfinite first and negatives fail next; the upper bound is kMaxMM
// rounded to points, 2835, so any size that rounds to at most 2835 points passes.
bool LabelSize::inRange(double mm)
{
    // Compared in whole points, as the PPD states sizes: a 1000 mm size read back from
    // its 2835 points is 1000.125 mm and still in range.
    const auto points = [](double v) { return std::round(v / HelperMod::kMMPerInch * HelperMod::kPointsPerInch); };
    return std::isfinite(mm) && mm >= 0 && points(mm) <= points(kMaxMM);
}

// Characters are tested in order, so the first offending one decides the message. Line breaks are
// tested before control characters so that they get their own words. Only a name whose every
// character passes is asked for a reader keyword.
QString LabelSize::nameFlaw(const QString &name)
{
    for (const QChar c : name) {
        if (c == u'\r' || c == u'\n')
            return QStringLiteral("a line break");
        if (QuasiSets::isControl(c))
            return QStringLiteral("a control character");
        if (c == u'"')
            return QStringLiteral("a double quote");
        if (c == u':')
            return QStringLiteral("a colon");
    }
    const QString keyword = QuasiSets::readerKeyword(name);
    return keyword.isEmpty() ? QString() : u'"' + keyword + u'"';
}

// isMM tells which unit both width and height are given in; the setters fill the other unit.
LabelSize::LabelSize(const QString &name, double width, double height, bool isMM)
    : Name(name)
{
    if (isMM) {
        setWidthMM(width);
        setHeightMM(height);
    } else {
        setWidthInches(width);
        setHeightInches(height);
    }
}

// The integers are widened to double and passed on unrounded.
LabelSize::LabelSize(const QString &name, qint32 width, qint32 height, bool isMM)
    : LabelSize(name, double(width), double(height), isMM)
{
}

// Sets inches exactly and derives millimetres, e.g. 4 inches gives 101.6 mm.
void LabelSize::setWidthInches(double v)
{
    mWidthMM = HelperMod::InchesToMM(v);
    mWidthInches = v;
}

void LabelSize::setWidthMM(double v)
{
    mWidthInches = HelperMod::mmToInches(v);
    mWidthMM = v;
}

void LabelSize::setHeightInches(double v)
{
    mHeightMM = HelperMod::InchesToMM(v);
    mHeightInches = v;
}

void LabelSize::setHeightMM(double v)
{
    mHeightInches = HelperMod::mmToInches(v);
    mHeightMM = v;
}

// Built from the inch values, so a size given as 50.8 x 25.4 mm becomes 2 x 1 inches and
// "w144h72".
QString LabelSize::InternalName() const
{
    return u'w' + QString::number(HelperMod::InchesToPx(mWidthInches)) + u'h'
           + QString::number(HelperMod::InchesToPx(mHeightInches));
}

namespace UtilityMod {

QList<LabelSizeRef> sizes;
QList<LabelSizeRef> defaultSizes;
qint32 defaultSizeIndex = -1;

// A negative index passes through unchanged; only an index at or past the end of sizes becomes -1.
qint32 effectiveDefaultSizeIndex()
{
    return defaultSizeIndex < sizes.size() ? defaultSizeIndex : -1;
}

// The list is cleared first, so a second call still leaves ten presets. Sides are given in inches;
// e.g. the 40 x 20 mm preset is 1.6 x 0.8 inches, which InternalName turns into "w115h58".
void SetDefaultLabelSizes()
{
    struct Preset {
        const char *name;
        double width;
        double height;
    };
    // The numbers inside the names are the names' own: the sizes are the inch values.
    static const Preset presets[] = {
        {"Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1},
        {"Label 3 x 2 inches 76.2 x 50.8 mm", 3, 2},
        {"Label 4 x 6 inches 101.6 x 152.4 mm", 4, 6},
        {"Label 4 x 6.25 inches 101.6 x 158.75 mm", 4, 6.25},
        {"Label 1/2 x 1/4 inches 12.5 x 6.25 mm", 0.5, 0.25},
        {"Label 1 x 1/2 inches 25.4 x 12.5 mm", 1, 0.5},
        {"Label 3 x 1 inches 76.2 x 25.4 mm", 3, 1},
        {"Label 2 x 0.5 inches 50.8 x 12.7 mm", 2, 0.5},
        {"Label 40 x 20 mm", 1.6, 0.8},
        {"Label 4 x 3 inches 101.6 x 76.2 mm", 4, 3},
    };
    defaultSizes.clear();
    for (const Preset &p : presets)
        defaultSizes.append(std::make_shared<LabelSize>(
            MainMod::iscommafunc(QString::fromUtf8(p.name)), p.width, p.height, false));
}

} // namespace UtilityMod
