#include "settings/PPDSteps.h"

#include "settings/UtilityMod.h"

#include <QRegularExpression>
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

// The default of a range; an empty one is the lowest value, so the group still names a
// choice as its default.
QString rangeDefault(const SettingsRecord &r, const QString &defKey, const QString &minKey)
{
    const QString def = r.text(defKey);
    return def.isEmpty() ? r.text(minKey) : def;
}

// A default that is neither end of its range gets a choice line of its own; the
// highest value is read only when the default differs from the lowest.
bool needsDefaultChoice(const SettingsRecord &r, const QString &def, const QString &minKey, const QString &maxKey)
{
    return !sameText(def, r.text(minKey)) && !sameText(def, r.text(maxKey));
}

// Leaves out each choice line of the option `keyword` whose choice name an earlier line
// of it already gave: a range whose ends are equal offers that value once.
void dropRepeatedChoices(QString &doc, const QString &keyword)
{
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const QString head = u'*' + keyword + u' ';
    QStringList seen;
    qsizetype at = 0;
    while ((at = doc.indexOf(head, at)) >= 0) {
        qsizetype end = doc.indexOf(lineEnd, at);
        if (end < 0)
            end = doc.size();
        if (at > 0 && doc.at(at - 1) != u'\r' && doc.at(at - 1) != u'\n') {
            at = end;
            continue;
        }
        const QString name = doc.mid(at + head.size(), end - at - head.size()).section(u'/', 0, 0).section(u':', 0, 0);
        if (!seen.contains(name, Qt::CaseInsensitive)) {
            seen << name;
            at = end;
            continue;
        }
        // The line goes with the line end before it (CR LF counts as one).
        qsizetype from = at - 1;
        if (from > 0 && doc.at(from) == u'\n' && doc.at(from - 1) == u'\r')
            --from;
        doc.remove(from, end - from);
        at = from;
    }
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
    const QString def = rangeDefault(r, defKey, minKey);
    replaceMarker(doc, QLatin1String(range.minMarker), r.text(minKey));
    const bool line = needsDefaultChoice(r, def, minKey, maxKey);
    replaceMarker(doc, QLatin1String(range.defChoiceMarker),
                  line ? eol + QLatin1String(defChoiceLine) + emptyValue() : QString());
    replaceMarker(doc, QLatin1String(range.defMarker), def);
    replaceMarker(doc, QLatin1String(range.maxMarker), r.text(maxKey));
}

// The bar-offset and black-mark groups share their form; only the keyword and the title
// differ. Every choice's code is empty: CUPS hands the chosen value to the driver's filter
// as the option's choice, and the raster filters run the code as PostScript.
struct OptionalGroup {
    const char *groupMarker;
    Range range;
    const char *keyword;
    const char *title;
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
    const QString defText = rangeDefault(r, defKey, minKey);
    replaceMarker(doc, QLatin1String(g.range.defChoiceMarker),
                  needsDefaultChoice(r, defText, minKey, maxKey)
                      ? eol + u'*' + kw + u' ' + def + u'/' + def + QLatin1String(": ") + emptyValue() + eol
                      : QString());
    replaceMarker(doc, def, defText);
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
    // No orientation, stated or not, is the choice 0.
    replaceMarker(doc, QStringLiteral("@!PORIENT"),
                  orient == QLatin1String("-1") || orient.isEmpty() ? QStringLiteral("0") : orient.left(1));

    fillOptionalGroup(doc, r,
                      {"@!!PBAROFF",
                       {"@!MINBAROFF", "@!!DEFBAROFF", "@!DEFBAROFF", "@!MAXBAROFF", "minBarOff", "defBarOff", "maxBarOff"},
                       "tvBarOffset", "Bar Offset"});
    fillOptionalGroup(doc, r,
                      {"@!!PBLACKMARK",
                       {"@!MINBLACKMARK", "@!!DEFBLACKMARK", "@!DEFBLACKMARK", "@!MAXBLACKMARK", "minBlackMark",
                        "defBlackMark", "maxBlackMark"},
                       "tvBlackMark", "Black Mark"});

    for (const char *keyword : {"tvTemp", "tvSpeed", "tvGap", "tvBarOffset", "tvBlackMark"})
        dropRepeatedChoices(doc, QLatin1String(keyword));
}

} // namespace PPDSteps
