/*
 * Turns the extraction editor's state and the window's controls into an ordered list of settings
 * keys, or into an outcome that says why nothing is saved. compute checks three things in order:
 * that there is a page, that the scale is at least 50, and that extraction is needed at all. It
 * then turns the label's corner back through the chosen rotation and writes lengths as hundredths
 * of a millimetre, with offsets multiplied by 100/scale. compute touches nothing but its arguments
 * and its result; apply then copies the result's keys into a SettingsRecord in the same order.
 */
#include "extraction/ExtractionSave.h"

#include "settings/DecimalText.h"
#include "settings/HelperMod.h"

#include <algorithm>
#include <cmath>

namespace ExtractionSave {
namespace {

// Millimetres rounded to hundredths, written as a whole number of hundredths: the value is
// whole up to floating-point error, which the text must not carry.
QString hundredthsOfMM(double mm)
{
    return QString::number(std::llround(MainMod::RoundDecimals(mm, 2) * 100));
}

} // namespace

QString notRequiredMessage()
{
    return QStringLiteral("The label you are trying to print is smaller than or equal size to the label size.\r\r"
                          "Extraction not required.");
}

QString hundredths(qint32 points)
{
    return hundredthsOfMM(HelperMod::pxToMM(points));
}

Result compute(const Editor &e, const Controls &c)
{
    Result result;
    // An empty size on either picture means there is no page, and this check comes before the
    // scale, so a missing page is reported even when the scale field is also bad.
    if (e.page.isEmpty() || e.shown.isEmpty()) {
        result.outcome = Outcome::NoPage;
        result.message = kNoPageMessage;
        return result;
    }
    // The field's own rules keep it between 50 and 100; an empty or unreadable text
    // would otherwise divide by zero.
    const QString scaleText = c.scaleText.trimmed();
    const double s = NumberText::leadingNumber(scaleText);
    // The test is written as a negation so that a NaN from the field fails it too, because NaN
    // compares false against 50.
    if (scaleText.isEmpty() || !(s >= 50.0)) {
        result.outcome = Outcome::BadScale;
        result.message = kBelow50Message;
        return result;
    }
    // Scales above 100 are saved as 100, so k is never below 1. For example, 80 gives k = 1.25 and
    // 150 gives k = 1.
    const double scale = std::min(s, 100.0);
    const double k = 100.0 / scale;

    const int W = e.shown.width();
    const int H = e.shown.height();
    const int r = c.rotation;
    int ox = 0;
    int oy = 0;
    // This maps the label's corner on the shown, turned page to an offset on the page as loaded.
    // For example, at 180 on a 600 x 800 shown page, a label at x 100 with w 200 gives ox = 600 -
    // 300 = 300. Any angle other than the four quarter turns leaves both offsets at 0.
    switch (r) {
    case 0:
        ox = e.x;
        oy = e.y;
        break;
    case 90:
        ox = e.y;
        oy = W - (e.x + e.w);
        break;
    case 180:
        ox = W - (e.x + e.w);
        oy = H - (e.y + e.h);
        break;
    case 270:
        ox = H - (e.y + e.h);
        oy = e.x;
        break;
    default:
        break;
    }

    auto &keys = result.keys;
    // Extraction is needed only when the label is narrower or shorter than the shown page. When it
    // is at least as large in both directions, the only key written is extrac set to false.
    if (!(e.w < W || e.h < H)) {
        result.outcome = Outcome::NotRequired;
        result.message = notRequiredMessage();
        keys.append({QStringLiteral("extrac"), false});
        return result;
    }

    // At a quarter turn the label's width and height swap, because the keys describe the page as
    // loaded.
    const bool turned = r == 90 || r == 270;
    const auto text = [&keys](const char *key, const QString &value) { keys.append({QLatin1String(key), value}); };
    keys.append({QStringLiteral("extrac"), true});
    text("extracPageWidth", QString::number(e.page.width()));
    text("extracPageHeight", QString::number(e.page.height()));
    // Only the offsets are multiplied by k. At scale 50, an offset of 100 points is saved as the
    // millimetres of 200 points.
    text("extracLeft", hundredthsOfMM(HelperMod::pxToMM(ox) * k));
    text("extracTop", hundredthsOfMM(HelperMod::pxToMM(oy) * k));
    // The number as read: trailing characters never reach the PPD.
    text("extracScale", NumberText::plain(scale));
    text("extracRot", QString::number(r));
    // These are computed once because they also serve as the crop size when cropping is off.
    const QString width = hundredths(turned ? e.h : e.w);
    const QString height = hundredths(turned ? e.w : e.h);
    text("extracWidth", width);
    text("extracHeight", height);
    if (c.crop) {
        text("cropLeft", hundredths(e.crop.Left));
        text("cropTop", hundredths(e.crop.Top));
        text("cropWidth", hundredths(turned ? e.crop.Height : e.crop.Width));
        text("cropHeight", hundredths(turned ? e.crop.Width : e.crop.Height));
    } else {
        // Without cropping, the crop covers the whole label from its corner.
        text("cropLeft", QStringLiteral("0"));
        text("cropTop", QStringLiteral("0"));
        text("cropWidth", width);
        text("cropHeight", height);
    }
    if (c.multipleLabels) {
        text("repeatAcross", QString::number(e.across));
        text("repeatDown", QString::number(e.down));
        text("repeatHOff", hundredths(e.hSpace));
        text("repeatVOff", hundredths(e.vSpace));
    } else {
        text("repeatAcross", QStringLiteral("1"));
        text("repeatDown", QStringLiteral("1"));
        text("repeatHOff", QStringLiteral("0"));
        text("repeatVOff", QStringLiteral("0"));
    }

    // Unticked, the sections are off: a record loaded from an old PPD must not keep its own.
    QString lists[6];
    qint32 count = 0;
    if (c.moveSections) {
        // The count comes from the number of source rectangles.
        count = qint32(e.moveFrom.size());
        for (qsizetype i = 0; i < e.moveFrom.size() && i < e.moveTo.size(); ++i) {
            const Rect &from = e.moveFrom.at(i);
            const Point &to = e.moveTo.at(i);
            const qint32 values[6] = {from.Top, from.Left, from.Width, from.Height, to.Top, to.Left};
            for (int j = 0; j < 6; ++j)
                lists[j] += (i > 0 ? QStringLiteral("|") : QString()) + hundredths(values[j]);
        }
        for (QString &list : lists)
            list += u'|';
    }
    // The count is stored as a number, not as text.
    keys.append({QStringLiteral("over"), count});
    const char *names[6] = {"overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft"};
    for (int j = 0; j < 6; ++j)
        text(names[j], lists[j]);
    result.outcome = Outcome::Saved;
    return result;
}

void apply(const Result &result, SettingsRecord &record)
{
    // Keys are written in the order compute appended them.
    for (const auto &[key, value] : result.keys)
        record.setValue(key, value);
}

} // namespace ExtractionSave
