/*
 * Turns a printer's settings record into the advanced settings dialog's control values and back
 * again. fill reads the model's limits and stored defaults, brings each into range and turns
 * stored codes into popup rows, segment captions and millimetre texts. savedKeys maps the values
 * back to the record's text keys. save builds that mapping twice, once for the values at opening
 * and once for the values now, and writes only the keys whose text differs. layoutRows and the
 * slider helpers supply the dialog's geometry and slider ranges.
 */
#include "maintenance/AdvancedSettingsRules.h"

#include "settings/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace AdvancedSettings {
namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString textOf(const SettingsRecord &r, const char *key)
{
    return r.text(QString::fromLatin1(key));
}

// Hundredths of a millimetre as the millimetres a field shows; 0 shows nothing.
QString millimetres(int hundredths)
{
    // 250 hundredths become 2.5 before they are formatted.
    return hundredths == 0 ? QString() : NumberText::plain(hundredths / 100.0);
}

// A field's millimetres in whole hundredths; a decimal comma reads like a point, so a
// comma never reaches the "top,left" text.
qint64 hundredths(const QString &field)
{
    QString t = field.trimmed();
    t.replace(u',', u'.');
    const double mm = NumberText::leadingNumber(t);
    // "1.234" gives 123.4, rounded to 123. A result beyond int's range is held at int's edge, and
    // a non-finite one (infinity or NaN) gives 0, which also keeps NaN away from std::clamp.
    const double v = std::round(mm * 100.0);
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return std::isfinite(v) ? qint64(std::clamp(v, lo, hi)) : 0;
}

QString stripMm(const QString &label)
{
    return QString(label).remove(QStringLiteral("mm")).trimmed();
}

} // namespace

RowLayout layoutRows(const std::array<bool, RowCount> &visible)
{
    RowLayout out;
    // Hidden rows take no space: with only rows 1 and 3 visible, row 1 sits at 65 and row 3 at
    // 105.
    int y = kFirstRowTop;
    for (int row = 0; row < RowCount; ++row) {
        if (!visible[row]) {
            out.tops[row] = -1;
            continue;
        }
        out.tops[row] = y;
        y += kRowStep;
    }
    // With all 15 rows shown, y ends at 65 + 15 * 40 = 665, so the height is 705 and the buttons
    // sit at 672.
    out.height = y + kRowStep;
    out.buttonsTop = out.height - kButtonsAboveBottom;
    return out;
}

int wholeNumber(const QString &text)
{
    return SettingsRecord::toInteger(SettingsRecord::Value(text));
}

SliderRange sliderRange(const QString &minText, const QString &maxText, const QString &valueText)
{
    SliderRange s;
    s.minimum = wholeNumber(minText);
    // The maximum is raised first so that std::clamp below never gets a low bound above its high
    // bound.
    s.maximum = std::max(s.minimum, wholeNumber(maxText));
    // The subtraction is done in 64 bits because the span between two ints can pass int's range;
    // the result is then capped at int's maximum.
    s.ticks = int(std::min<qint64>(qint64(s.maximum) - s.minimum, std::numeric_limits<int>::max()));
    const int wanted = wholeNumber(valueText);
    s.value = std::clamp(wanted, s.minimum, s.maximum);
    s.clamped = s.value != wanted;
    return s;
}

int tickInterval(const SliderRange &range, int pixels)
{
    // span / interval + 1 marks, at most one per pixel.
    const qint64 room = std::max(pixels, 2) - 1;
    const qint64 span = std::max<qint64>(qint64(range.maximum) - range.minimum, 0);
    // A span of 200 on a 101-pixel slider gives room 100 and an interval of (200 + 99) / 100 = 2,
    // which makes 101 marks. A width below 2 counts as 2, so room is never 0.
    return int(std::max<qint64>(1, (span + room - 1) / room));
}

QString sliderLabel(const QString &keyText, const SliderRange &range, const QString &suffix)
{
    return (range.clamped ? QString::number(range.value) : keyText) + suffix;
}

bool isCustomCut(const QString &text)
{
    return !same(text, kCutterOff) && !same(text, kCutterEndOfJob);
}

QString cutterUp(const QString &text)
{
    return NumberText::plain(NumberText::leadingNumber(text) + 1);
}

std::optional<QString> cutterDown(const QString &text)
{
    const double n = NumberText::leadingNumber(text);
    // "5" gives "4", while "1" gives nothing, which the caller treats as Off.
    if (n > 1)
        return NumberText::plain(n - 1);
    return std::nullopt;
}

QString cutterValue(const QString &text)
{
    if (isCustomCut(text))
        return NumberText::plain(NumberText::leadingNumber(text));
    return same(text, kCutterOff) ? QStringLiteral("0") : QStringLiteral("999");
}

QStringList reverseItems(const QString &language)
{
    if (!same(language, QStringLiteral("Z")))
        return {QStringLiteral("No Reverse"), QStringLiteral("Reverse at end of label")};
    QStringList items{QStringLiteral("No Reverse"), QStringLiteral("Default")};
    for (int percent = 0; percent <= 100; percent += 10)
        items << QStringLiteral("%1 percent after print").arg(percent);
    items << QStringLiteral("Ignore Reverse");
    return items;
}

int reverseRow(const QString &language, const QString &defReverse)
{
    // For "Z" the rows are 0 No Reverse, 1 Default, 2 to 12 the percentages 0 to 100, and 13
    // Ignore Reverse.
    const int last = int(reverseItems(language).size()) - 1;
    int row = wholeNumber(defReverse);
    if (same(language, QStringLiteral("Z"))) {
        // For "Z", "1000" is Ignore Reverse, and values above 9 are percentages: "30" gives row 30
        // / 10 + 2 = 5, the 30 percent row. Values up to 9 are taken as rows directly.
        if (defReverse.trimmed() == QLatin1String("1000"))
            row = 13;
        else if (row > 9)
            row = row / 10 + 2;
    }
    // A negative value, or anything above 1 for another language, lands on the nearest end row.
    return std::clamp(row, 0, last);
}

QString reverseValue(const QString &language, int row)
{
    if (same(language, QStringLiteral("Z"))) {
        if (row == 13)
            return QStringLiteral("1000");
        // Rows 3 to 12 store their percentage (row 5 gives "30"). Row 2, the 0 percent row, falls
        // through and stores "2", which reverseRow reads back as row 2.
        if (row >= 3 && row <= 12)
            return QString::number((row - 2) * 10);
    }
    return QString::number(row);
}

QStringList segmentCaptions(bool peeler, bool rewinder)
{
    QStringList out{kTear};
    if (peeler)
        out << kPeeler;
    if (rewinder)
        out << kRewinder;
    return out;
}

QString peelRewValue(const QString &caption)
{
    if (same(caption, kPeeler))
        return QStringLiteral("1");
    if (same(caption, kRewinder))
        return QStringLiteral("2");
    return QStringLiteral("0");
}

QString peelRewCaption(const QString &defPeelRew)
{
    switch (wholeNumber(defPeelRew)) {
    case 1:
        return kPeeler;
    case 2:
        return kRewinder;
    default:
        return kTear;
    }
}

OffsetFields offsetFields(const QString &printOff)
{
    const QStringList parts = printOff.split(u',');
    // A missing part reads as empty text, so "150" alone gives a top of 1.5 and an empty left
    // field.
    const int top = wholeNumber(parts.value(0));
    const int left = wholeNumber(parts.value(1));
    return {millimetres(top), millimetres(left)};
}

QString printOffText(const QString &topField, const QString &leftField)
{
    return QString::number(hundredths(topField)) + u',' + QString::number(hundredths(leftField));
}

Fill fill(SettingsRecord &r)
{
    Fill f;
    Values &v = f.values;

    v.printMethodShown = same(textOf(r, "Type"), QStringLiteral("TT"));
    v.printMethod = r.flag(QStringLiteral("Ribbon")) ? 1 : 0;

    f.darkness = sliderRange(textOf(r, "minHeat"), textOf(r, "maxHeat"), textOf(r, "defHeat"));
    v.heatLabel = sliderLabel(textOf(r, "defHeat"), f.darkness, QString());
    f.speed = sliderRange(textOf(r, "minSpeed"), textOf(r, "maxSpeed"), textOf(r, "defSpeed"));
    v.speed = f.speed.value;
    f.speedLabel = sliderLabel(textOf(r, "defSpeed"), f.speed, QStringLiteral("\"/s"));

    v.edge = std::clamp(wholeNumber(textOf(r, "defEdge")), 0, 3);

    f.gap = sliderRange(textOf(r, "minGap"), textOf(r, "maxGap"), textOf(r, "defGap"));
    v.gapLabel = sliderLabel(textOf(r, "defGap"), f.gap, QStringLiteral(" mm"));
    f.barOff = sliderRange(textOf(r, "minBarOff"), textOf(r, "maxBarOff"), textOf(r, "defBarOff"));
    v.barOffLabel = sliderLabel(textOf(r, "defBarOff"), f.barOff, QStringLiteral(" mm"));

    v.cutter = textOf(r, "cutter") == QLatin1String("1");
    if (v.cutter) {
        const QString stored = textOf(r, "defCutter");
        const int every = wholeNumber(stored);
        // Stored 0 and 999 become the two named choices; any other text, such as "5", is shown as
        // stored.
        v.cutterText = every == 0 ? kCutterOff : every == 999 ? kCutterEndOfJob : stored;
    }

    v.peeler = textOf(r, "peeler") == QLatin1String("1");
    v.rewinder = textOf(r, "rewinder") == QLatin1String("1");
    // Open on the stored choice when the printer still offers it.
    const QString stored = r.hasKey(QStringLiteral("defPeelRew")) ? peelRewCaption(textOf(r, "defPeelRew")) : kTear;
    // A stored Peeler or Rewinder that the record no longer lists as fitted falls back to Tear.
    v.peelRew = segmentCaptions(v.peeler, v.rewinder).contains(stored) ? stored : kTear;

    f.language = textOf(r, "Language");
    v.reverse = reverseRow(f.language, textOf(r, "defReverse"));

    const QString orient = r.hasKey(QStringLiteral("orient")) ? textOf(r, "orient").trimmed() : QString();
    // An absent, empty or "-1" orient hides the row, which matches the "-1" that savedKeys writes
    // for a hidden row.
    v.orientShown = !orient.isEmpty() && orient != QLatin1String("-1");
    if (v.orientShown) {
        // A Save of "180 degrees" keeps orient "0" and puts the turn into extracRot.
        const bool turned = r.hasKey(QStringLiteral("extracRot")) && wholeNumber(textOf(r, "extracRot")) == 180;
        v.orientRow = turned ? 1 : std::clamp(wholeNumber(orient), 0, 1);
    }

    // The only change fill makes to the record, so that a dithermode is present from here on.
    if (!r.hasKey(QStringLiteral("dithermode")))
        r.set(QStringLiteral("dithermode"), qint32(0));
    v.dither = std::clamp(wholeNumber(textOf(r, "dithermode")), 0, 1);

    v.darkThreshold = std::clamp(wholeNumber(textOf(r, "darkThreshold")), 0, 255);
    v.outOfPaper = r.flag(QStringLiteral("checkOutOfPaper"));
    v.usePrinterSettings = r.flag(QStringLiteral("usePrinterSettings"));

    v.offsetsShown = same(textOf(r, "Make"), QStringLiteral("Datamax")) || same(f.language, QStringLiteral("D"));
    if (r.hasKey(QStringLiteral("printOff")) && !textOf(r, "printOff").isEmpty()) {
        const OffsetFields o = offsetFields(textOf(r, "printOff"));
        v.offTop = o.top;
        v.offLeft = o.left;
    }
    return f;
}

SettingsRecord savedKeys(const Values &v, const QString &language)
{
    SettingsRecord out;
    const auto text = [&out](const char *key, const QString &value) { out.set(QString::fromLatin1(key), value); };
    const auto flag = [&out](const char *key, bool value) { out.set(QString::fromLatin1(key), value); };
    const auto one = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };

    text("defSpeed", QString::number(v.speed));
    text("defHeat", v.heatLabel);
    text("defGap", stripMm(v.gapLabel));
    text("defBarOff", stripMm(v.barOffLabel));
    text("cutter", one(v.cutter));
    text("peeler", one(v.peeler));
    text("rewinder", one(v.rewinder));
    // Only a segment the printer offers can be stored.
    text("defPeelRew", peelRewValue(segmentCaptions(v.peeler, v.rewinder).contains(v.peelRew) ? v.peelRew : kTear));
    text("defCutter", v.cutter ? cutterValue(v.cutterText) : QStringLiteral("0"));
    text("defEdge", QString::number(v.edge));
    if (!v.orientShown) {
        text("orient", QStringLiteral("-1"));
    } else if (v.orientChanged) {
        text("orient", QStringLiteral("0"));
        text("extracRot", v.orientRow == 1 ? QStringLiteral("180") : QStringLiteral("0"));
    }
    text("defReverse", reverseValue(language, v.reverse));
    text("dithermode", QString::number(v.dither));
    text("darkThreshold", QString::number(v.darkThreshold));
    flag("usePrinterSettings", v.usePrinterSettings);
    flag("Ribbon", v.printMethod != 0);
    flag("checkOutOfPaper", v.outOfPaper);
    text("printOff", printOffText(v.offTop, v.offLeft));
    return out;
}

void save(const Values &now, const Values &opened, SettingsRecord &r)
{
    const QString language = r.text(QStringLiteral("Language"));
    const SettingsRecord wanted = savedKeys(now, language);
    const SettingsRecord untouched = savedKeys(opened, language);
    // Comparing two savedKeys results rather than the record keeps normalised texts unwritten
    // while their controls are untouched. For example, a printOff stored as "150" would save as
    // "150,0", but it yields "150,0" in both results and so is skipped.
    for (const QString &key : wanted.keys()) {
        if (!untouched.hasKey(key) || untouched.value(key) != wanted.value(key))
            r.setValue(key, wanted.value(key));
    }
}

} // namespace AdvancedSettings
