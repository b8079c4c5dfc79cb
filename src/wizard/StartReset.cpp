#include "wizard/StartReset.h"

#include "install/ExtractionImage.h"
#include "settings/LabelSize.h"
#include "settings/UtilityMod.h"

#include <optional>

namespace StartReset {

namespace {

// The record defaults, made without disturbing printerVars.
SettingsRecord recordDefaults()
{
    SettingsRecord kept = std::move(UtilityMod::printerVars);
    UtilityMod::SetPrintSetDefaults();
    SettingsRecord defaults = std::move(UtilityMod::printerVars);
    UtilityMod::printerVars = std::move(kept);
    return defaults;
}

} // namespace

void writeStartValues(SettingsRecord &r)
{
    // In the order they are written; every one but the last two is also a record default.
    static const char *const keys[] = {
        "Connection", "DefaultQueue", "Address", "QueueName", "Backend", "Name", "Location", "Make", "Model",
        "Language", "DPI", "Type", "Ribbon", "defHeat", "minHeat", "maxHeat", "defSpeed", "minSpeed",
        "maxSpeed", "cutter", "rewinder", "peeler", "extrac", "orient", "defGap", "minGap", "maxGap",
        "defBarOff", "minBarOff", "maxBarOff", "extracRot", "extracTop", "extracLeft", "extracScale",
        "extracWidth", "extracHeight", "extracPageWidth", "extracPageHeight", "cropLeft", "cropTop",
        "cropWidth", "cropHeight", "repeatAcross", "repeatDown", "repeatHOff", "repeatVOff", "defReverse",
        "defBlackMark", "minBlackMark", "maxBlackMark", "defPeelRew", "defCutter", "defEdge", "forceExtrac",
        "rfid", "UPS", "SalesForce", "isShared", "printOff", "dithermode", "darkThreshold", "tvPrinterSpec",
        "amazSpecial", "usePrinterSettings", "slowdown", "bufsize"};
    // Where a set-up's start differs from a fresh record: no device chosen yet, an A4 page,
    // the crop read back from the extraction area, and no debug values of an earlier model.
    const auto startValue = [&r](const QString &key) -> std::optional<SettingsRecord::Value> {
        if (key == QLatin1String("Backend") || key == QLatin1String("slowdown") || key == QLatin1String("bufsize"))
            return QString();
        if (key == QLatin1String("extracPageWidth"))
            return QStringLiteral("595");
        if (key == QLatin1String("cropWidth"))
            return r.value(QStringLiteral("extracWidth"));
        if (key == QLatin1String("cropHeight"))
            return r.value(QStringLiteral("extracHeight"));
        return std::nullopt;
    };

    const SettingsRecord defaults = recordDefaults();
    for (const char *name : keys) {
        const QString key = QString::fromLatin1(name);
        const std::optional<SettingsRecord::Value> own = startValue(key);
        r.setValue(key, own ? *own : defaults.value(key));
    }
}

WizardFlow::Page begin(SettingsRecord &record, const Modifiers::State &keys)
{
    UtilityMod::sizes.clear();
    // The list it pointed into is gone: the first size added becomes the default.
    UtilityMod::defaultSizeIndex = -1;
    UtilityMod::SetDefaultLabelSizes();
    writeStartValues(record);
    UtilityMod::extractionImage.clear();
    if (keys.option) {
        // No device: the queue goes to the installer's fixed local port.
        record.set(QStringLiteral("Backend"), "port");
        record.set(QStringLiteral("Address"), "");
    }
    return WizardFlow::afterStart(keys);
}

} // namespace StartReset
