/*
 * Turns a chosen printer model's option columns into settings for the printer being set up and
 * decides which wizard page follows. accept copies the make, the model and each column into the
 * record under its settings key. Along the way it turns language names into short codes and folds
 * some reverse values. It calls back into the context when the resolution or the language must be
 * asked. columns lists exactly the columns accept reads, and missingColumn names the first one a
 * model lacks.
 */
#include "wizard/ModelChoice.h"

namespace ModelChoice {
namespace {

bool same(const QString &a, const char *b)
{
    // Whole-string comparison, ignoring case.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool holds(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

} // namespace

bool isGeneric(const QString &model)
{
    // Matches anywhere and in any case, such as "other ZPL"; the trailing space keeps "Others"
    // from matching.
    return holds(model, "Other ");
}

QString languageCode(const QString &defLanguage)
{
    static const struct {
        const char *language;
        const char *code;
    } table[] = {
        {"ZPL", "Z"},     {"ZPL II", "Z"},   {"EPL", "E"},     {"EPL II", "E"},  {"Datamax", "D"},
        {"Godex", "EZ"},  {"LabelPoint", "LP"}, {"Stamps", "ST"}, {"CAB", "CAB"}, {"Brother", "BP"},
        {"BradyL", "BL"}, {"DPC", "DPC"},    {"TPCL", "TPCL"}, {"TSPL", "TSPL"}, {"SPL", "SPL"},
        {"DYMO", "DY"},   {"MPL", "MP"},
    };
    // The first case-insensitive match wins, so "zpl ii" gives Z; any name not in the table, such
    // as IPL, comes back unchanged.
    for (const auto &row : table)
        if (same(defLanguage, row.language))
            return QString::fromLatin1(row.code);
    return defLanguage;
}

bool isIPL(const QString &defLanguage)
{
    return same(defLanguage, "IPL");
}

QString iplLanguage(const QString &deviceRow, const QString &defLanguage)
{
    // IPL is checked first, so a row naming both IPL and ESim keeps the model's language; a row
    // naming neither gets FIN.
    if (holds(deviceRow, "IPL"))
        return defLanguage;
    if (holds(deviceRow, "ESim"))
        return QStringLiteral("E");
    return QStringLiteral("FIN");
}

QString reverseCode(const QString &defReverse)
{
    // 90, -1 and -2 all become 1; anything else, including empty, passes through.
    if (defReverse == QLatin1String("90") || defReverse == QLatin1String("-1") || defReverse == QLatin1String("-2"))
        return QStringLiteral("1");
    return defReverse;
}

const QStringList &columns()
{
    static const QStringList names = {
        QStringLiteral("defResolution"), QStringLiteral("resolution"),   QStringLiteral("slowdown"),
        QStringLiteral("bufsize"),       QStringLiteral("defLanguage"),  QStringLiteral("type"),
        QStringLiteral("defSpeed"),      QStringLiteral("maxSpeed"),     QStringLiteral("minSpeed"),
        QStringLiteral("defTemp"),       QStringLiteral("minTemp"),      QStringLiteral("maxTemp"),
        QStringLiteral("defGap"),        QStringLiteral("minGap"),       QStringLiteral("maxGap"),
        QStringLiteral("defBarOff"),     QStringLiteral("minBarOff"),    QStringLiteral("maxBarOff"),
        QStringLiteral("cutter"),        QStringLiteral("peeler"),       QStringLiteral("rewinder"),
        QStringLiteral("defReverse"),    QStringLiteral("defBlackMark"), QStringLiteral("minBlackMark"),
        QStringLiteral("maxBlackMark"),  QStringLiteral("rfid"),         QStringLiteral("printerRot"),
        QStringLiteral("prinSpec"),      QStringLiteral("headwidth"),
    };
    return names;
}

QString missingColumn(const PrinterModel &model)
{
    // Goes in list order and reports only the first gap, so a model missing several columns names
    // one of them.
    for (const QString &column : columns())
        if (!model.options.hasKey(column))
            return column;
    return {};
}

WizardFlow::Page accept(SettingsRecord &r, const PrinterModel &model, const Context &context)
{
    const auto column = [&model](const char *name) { return model.options.text(QString::fromLatin1(name)); };
    const auto copy = [&r, &column](const char *key, const char *name) {
        r.set(QString::fromLatin1(key), column(name));
    };
    const bool generic = isGeneric(model.Model);

    // Make comes from the context, not from the model.
    r.set(QStringLiteral("Make"), context.make);
    r.set(QStringLiteral("Model"), model.Model);
    copy("DPI", "defResolution");
    copy("DPIOpts", "resolution");
    copy("slowdown", "slowdown");
    copy("bufsize", "bufsize");

    // Asks when the model lists several resolutions, such as "203,300". A generic model first gets
    // 203,300,600, overwriting the copied DPIOpts, and is then asked as well. Asking happens only
    // if the context supplies askResolution.
    if (generic || column("resolution").contains(u',')) {
        if (generic)
            r.set(QStringLiteral("DPIOpts"), "203,300,600");
        if (context.askResolution)
            context.askResolution();
    }

    const QString language = column("defLanguage");
    // Connection is read from the record, so it must already be there. IPL over USB is derived
    // from the device row; IPL on another connection is left to askLanguage, and with no
    // askLanguage no Language is set.
    if (!isIPL(language))
        r.set(QStringLiteral("Language"), languageCode(language));
    else if (same(r.text(QStringLiteral("Connection")), "USB"))
        r.set(QStringLiteral("Language"), iplLanguage(context.deviceRow, language));
    else if (context.askLanguage)
        context.askLanguage();

    const QString type = column("type");
    // A type list such as "DT,TT", or any generic model, stores TT; a single type such as "DT" is
    // stored as it is.
    r.set(QStringLiteral("Type"), type.contains(u',') || generic ? QStringLiteral("TT") : type);

    static const struct {
        const char *key;
        const char *column;
    } rest[] = {
        {"defSpeed", "defSpeed"},         {"maxSpeed", "maxSpeed"},         {"minSpeed", "minSpeed"},
        {"defHeat", "defTemp"},           {"minHeat", "minTemp"},           {"maxHeat", "maxTemp"},
        {"defGap", "defGap"},             {"minGap", "minGap"},             {"maxGap", "maxGap"},
        {"defBarOff", "defBarOff"},       {"minBarOff", "minBarOff"},       {"maxBarOff", "maxBarOff"},
        {"cutter", "cutter"},             {"peeler", "peeler"},             {"rewinder", "rewinder"},
        {"defReverse", "defReverse"},     {"defBlackMark", "defBlackMark"}, {"minBlackMark", "minBlackMark"},
        {"maxBlackMark", "maxBlackMark"}, {"rfid", "rfid"},                 {"orient", "printerRot"},
        {"tvPrinterSpec", "prinSpec"},    {"headwidth", "headwidth"},
    };
    // Some keys differ from their columns: defTemp is stored as defHeat, printerRot as orient and
    // prinSpec as tvPrinterSpec.
    for (const auto &row : rest) {
        const QString key = QString::fromLatin1(row.key);
        const QString value = column(row.column);
        r.set(key, key == QLatin1String("defReverse") ? reverseCode(value) : value);
    }

    // Type is read back from the record, so the folded value decides the next page. Ribbon is set
    // false for every next page except the ribbon page, and is left untouched there.
    const WizardFlow::Page next = WizardFlow::afterModel(r.text(QStringLiteral("Type")));
    if (next != WizardFlow::ribbonPage)
        r.set(QStringLiteral("Ribbon"), false);
    return next;
}

} // namespace ModelChoice
