#include "settings/PPDSteps.h"

#include "settings/UtilityMod.h"

#include <QStringList>

using UtilityMod::eol;
using UtilityMod::spe;

namespace PPDSteps {
namespace {

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString emptyValue()
{
    return spe + spe;
}

// A default that is neither end of its range gets a choice line of its own; the
// highest value is read only when the default differs from the lowest.
bool needsDefaultChoice(const SettingsRecord &r, const QString &defKey, const QString &minKey,
                        const QString &maxKey)
{
    const QString def = r.text(defKey);
    return !sameText(def, r.text(minKey)) && !sameText(def, r.text(maxKey));
}

// The markers and keys of one range: lowest, default-choice line, default, highest.
struct Range {
    const char *minMarker;
    const char *defChoiceMarker;
    const char *defMarker;
    const char *maxMarker;
    const char *minKey;
    const char *defKey;
    const char *maxKey;
};

void fillRange(QString &doc, const SettingsRecord &r, const Range &range, const char *defChoiceLine)
{
    const QString minKey = QLatin1String(range.minKey);
    const QString defKey = QLatin1String(range.defKey);
    const QString maxKey = QLatin1String(range.maxKey);
    replaceMarker(doc, QLatin1String(range.minMarker), r.text(minKey));
    const bool line = needsDefaultChoice(r, defKey, minKey, maxKey);
    replaceMarker(doc, QLatin1String(range.defChoiceMarker),
                  line ? eol + QLatin1String(defChoiceLine) + emptyValue() : QString());
    replaceMarker(doc, QLatin1String(range.defMarker), r.text(defKey));
    replaceMarker(doc, QLatin1String(range.maxMarker), r.text(maxKey));
}

// The bar-offset and black-mark groups share their form; only the keyword, the title
// and the value of the default choice differ.
struct OptionalGroup {
    const char *groupMarker;
    Range range;
    const char *keyword;
    const char *title;
    bool defaultChoiceHasValue;
};

void fillOptionalGroup(QString &doc, const SettingsRecord &r, const OptionalGroup &g)
{
    const QString defKey = QLatin1String(g.range.defKey);
    if (r.text(defKey) == QLatin1String("-1")) {
        replaceMarker(doc, QLatin1String(g.groupMarker), QString());
        return;
    }
    const QString kw = QLatin1String(g.keyword);
    const QString def = QLatin1String(g.range.defMarker);
    const QString min = QLatin1String(g.range.minMarker);
    const QString max = QLatin1String(g.range.maxMarker);
    const QStringList group{
        QLatin1String("*OpenUI *") + kw + u'/' + QLatin1String(g.title) + QLatin1String(": PickOne"),
        QLatin1String("*OrderDependency: 20 AnySetup *") + kw,
        QLatin1String("*Default") + kw + QLatin1String(": ") + def,
        u'*' + kw + u' ' + min + u'/' + min + QLatin1String(": ") + emptyValue(),
        QLatin1String(g.range.defChoiceMarker) + u'*' + kw + u' ' + max + u'/' + max + QLatin1String(": ")
            + emptyValue(),
        QLatin1String("*CloseUI: *") + kw,
        QString(),
        QLatin1String("*Custom") + kw + QLatin1String(" True/Custom ") + kw + QLatin1String(": ") + emptyValue(),
        QLatin1String("*ParamCustom") + kw + QLatin1String(": 1 string 1 10"),
    };
    replaceMarker(doc, QLatin1String(g.groupMarker), group.join(eol));

    const QString minKey = QLatin1String(g.range.minKey);
    const QString maxKey = QLatin1String(g.range.maxKey);
    const QString choiceValue = g.defaultChoiceHasValue ? spe + kw + u'=' + def + spe : emptyValue();
    replaceMarker(doc, QLatin1String(g.range.defChoiceMarker),
                  needsDefaultChoice(r, defKey, minKey, maxKey)
                      ? eol + u'*' + kw + u' ' + def + u'/' + def + QLatin1String(": ") + choiceValue + eol
                      : QString());
    replaceMarker(doc, def, r.text(defKey));
    replaceMarker(doc, min, r.text(minKey));
    replaceMarker(doc, max, r.text(maxKey));
}

} // namespace

void fillRangeOptions(QString &doc, const SettingsRecord &r)
{
    fillRange(doc, r, {"@!MINTEMP", "@!!DEFTEMP", "@!DEFTEMP", "@!MAXTEMP", "minHeat", "defHeat", "maxHeat"},
              "*tvTemp @!DEFTEMP: ");
    fillRange(doc, r, {"@!MINSPEED", "@!!DEFSPEED", "@!DEFSPEED", "@!MAXSPEED", "minSpeed", "defSpeed", "maxSpeed"},
              "*tvSpeed @!DEFSPEED/@!DEFSPEED Inch Sec: ");
    fillRange(doc, r, {"@!MINGAP", "@!!DEFGAP", "@!DEFGAP", "@!MAXGAP", "minGap", "defGap", "maxGap"},
              "*tvGap @!DEFGAP/@!DEFGAP: ");

    replaceMarker(doc, QStringLiteral("@!TVEXTRAC"),
                  r.flag(QStringLiteral("extrac")) ? QStringLiteral("On") : QStringLiteral("Off"));

    const QStringList orientation{
        QStringLiteral("*OpenUI *tvOrient/Print Orientation: PickOne"),
        QStringLiteral("*OrderDependency: 20 AnySetup *tvOrient"),
        QStringLiteral("*DefaulttvOrient: @!PORIENT"),
        QLatin1String("*tvOrient 0/0: ") + emptyValue(),
        QLatin1String("*tvOrient 1/180: ") + emptyValue(),
        QStringLiteral("*CloseUI: *tvOrient"),
    };
    replaceMarker(doc, QStringLiteral("@!!PORIENT"), orientation.join(eol));
    const QString orient = r.text(QStringLiteral("orient"));
    replaceMarker(doc, QStringLiteral("@!PORIENT"), orient == QLatin1String("-1") ? QStringLiteral("0") : orient.left(1));

    fillOptionalGroup(doc, r,
                      {"@!!PBAROFF",
                       {"@!MINBAROFF", "@!!DEFBAROFF", "@!DEFBAROFF", "@!MAXBAROFF", "minBarOff", "defBarOff", "maxBarOff"},
                       "tvBarOffset", "Bar Offset", true});
    fillOptionalGroup(doc, r,
                      {"@!!PBLACKMARK",
                       {"@!MINBLACKMARK", "@!!DEFBLACKMARK", "@!DEFBLACKMARK", "@!MAXBLACKMARK", "minBlackMark",
                        "defBlackMark", "maxBlackMark"},
                       "tvBlackMark", "Black Mark", false});
}

} // namespace PPDSteps
