/*
 * Checks a settings record and returns the first key whose value breaks its rule. The order is
 * fixed: numbers in kNumbers order, then the model ranges from ModelLimits, then flags, print
 * offsets, Language, Name and Location. When several values fail, that order decides which key is
 * reported. Keys absent from the record are skipped throughout.
 */
#include "import/ImportedSettings.h"

#include "settings/EntryRules.h"
#include "settings/ModelLimits.h"

#include <QRegularExpression>

namespace ImportedSettings {
namespace {

// Numbers the PPD or the device URI states.
constexpr const char *kNumbers[] = {
    "DPI", "defHeat", "minHeat", "maxHeat", "defSpeed", "minSpeed", "maxSpeed", "cutter", "rewinder", "peeler",
    "orient", "defGap", "minGap", "maxGap", "defBarOff", "minBarOff", "maxBarOff", "extracRot", "extracTop",
    "extracLeft", "extracScale", "extracWidth", "extracHeight", "extracPageWidth", "extracPageHeight", "cropLeft",
    "cropTop", "cropWidth", "cropHeight", "repeatAcross", "repeatDown", "repeatHOff", "repeatVOff", "over",
    "overTop", "overLeft", "overWidth", "overHeight", "overToTop", "overToLeft", "defReverse", "defBlackMark",
    "minBlackMark", "maxBlackMark", "defPeelRew", "defCutter", "defEdge", "dithermode", "darkThreshold",
    "slowdown", "bufsize"};

constexpr const char *kFlags[] = {
    "DefaultQueue", "Ribbon", "extrac", "RawOut", "UPS", "SalesForce", "isShared", "amazSpecial",
    "forceExtrac", "usePrinterSettings", "checkOutOfPaper", "isInstalling"};

bool matches(const QString &text, const QRegularExpression &rule)
{
    return rule.match(text).hasMatch();
}

} // namespace

QString invalidKey(const SettingsRecord &record)
{
    // An optional minus, one to nine digits and up to six decimals: "-12.5" passes, while "1e3",
    // "+4" and "3." fail.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,6})?$"));
    // Flags are matched untrimmed, unlike numbers, so " True" fails while "TRUE" passes.
    static const QRegularExpression flag(QStringLiteral("^(true|false)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Two whole numbers joined by a comma with no space: "10,-5" passes, "10, -5" fails.
    static const QRegularExpression offsets(QStringLiteral("^-?[0-9]{1,9},-?[0-9]{1,9}$"));
    // Zero to eight letters, so an empty Language passes.
    static const QRegularExpression language(QStringLiteral("^[A-Za-z]{0,8}$"));

    const auto held = [&record](const char *key) { return record.hasKey(QLatin1String(key)); };
    const auto text = [&record](const char *key) { return record.text(QLatin1String(key)).trimmed(); };

    for (const char *key : kNumbers) {
        // A blank number is allowed; only non-empty text that is not a number is refused.
        if (held(key) && !text(key).isEmpty() && !matches(text(key), number))
            return QLatin1String(key);
    }
    // Ranges are checked only after every number has passed its form check, so a non-numeric value
    // is reported before any range.
    if (const QString key = ModelLimits::firstRefusedKey(record); !key.isEmpty())
        return key;
    for (const char *key : kFlags) {
        if (held(key) && !matches(record.text(QLatin1String(key)), flag))
            return QLatin1String(key);
    }
    if (held("printOff") && !matches(text("printOff"), offsets))
        return QStringLiteral("printOff");
    if (held("Language") && !matches(text("Language"), language))
        return QStringLiteral("Language");
    // Name is checked untrimmed, but a blank name is skipped.
    if (held("Name") && !text("Name").isEmpty()
        && NameRule::check(record.text(QStringLiteral("Name"))) != NameRule::Verdict::Accepted)
        return QStringLiteral("Name");
    if (held("Location")) {
        const QString location = record.text(QStringLiteral("Location"));
        // Location must hold no forbidden character and already be in tidy form; any change tidy
        // would make refuses it.
        if (LocationRule::hasForbidden(location) || LocationRule::tidy(location) != location)
            return QStringLiteral("Location");
    }
    return QString();
}

} // namespace ImportedSettings
