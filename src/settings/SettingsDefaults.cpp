/*
 * Builds the default printer settings record and installs it as printerVars. PrintSetDefaults
 * fills a new SettingsRecord through two local helpers, one for text and one for flags, and the
 * order of the calls becomes the record's key order. SetPrintSetDefaults assigns the result,
 * replacing whatever printerVars held.
 */
#include "settings/UtilityMod.h"

namespace UtilityMod {

SettingsRecord PrintSetDefaults()
{
    SettingsRecord r;
    // The lambdas fix the set overload for each kind. A numeric default such as "203" is stored as
    // text, and integer("DPI") reads its leading number back as 203.
    const auto text = [&r](const char *key, const char *value) { r.set(QString::fromLatin1(key), value); };
    const auto flag = [&r](const char *key, bool value) { r.set(QString::fromLatin1(key), value); };

    text("Connection", "");
    flag("DefaultQueue", true);
    text("Address", "");
    text("QueueName", "");
    text("Backend", "tusb");
    text("Name", "");
    text("Location", "");
    text("Make", "");
    text("Model", "");
    text("Language", "E");
    text("DPI", "203");
    text("Type", "TT");
    flag("Ribbon", false);
    text("defHeat", "7");
    text("minHeat", "0");
    text("maxHeat", "15");
    text("defSpeed", "5");
    text("minSpeed", "1");
    text("maxSpeed", "5");
    text("cutter", "1");
    text("rewinder", "1");
    text("peeler", "1");
    text("orient", "-1");
    text("defGap", "0");
    text("minGap", "0");
    text("maxGap", "10");
    text("defBarOff", "");
    text("minBarOff", "0");
    text("maxBarOff", "0");
    flag("extrac", false);
    text("extracRot", "0");
    text("extracTop", "0");
    text("extracLeft", "0");
    text("extracScale", "0");
    text("extracWidth", "0");
    text("extracHeight", "0");
    text("extracPageWidth", "655");
    text("extracPageHeight", "842");
    text("cropLeft", "0");
    text("cropTop", "0");
    text("cropWidth", "0");
    text("cropHeight", "0");
    text("repeatAcross", "1");
    text("repeatDown", "1");
    text("repeatHOff", "0");
    text("repeatVOff", "0");
    // Of the defaults, "over" alone is stored as a 32-bit integer. text("over") still reads "0"
    // and flag("over") reads false.
    r.set(QStringLiteral("over"), qint32(0));
    text("overTop", "");
    text("overLeft", "");
    text("overWidth", "");
    text("overHeight", "");
    text("overToTop", "");
    text("overToLeft", "");
    flag("RawOut", false);
    text("defReverse", "1");
    text("defBlackMark", "0");
    text("minBlackMark", "0");
    text("maxBlackMark", "0");
    text("defPeelRew", "0");
    text("defCutter", "0");
    text("defEdge", "0");
    text("rfid", "");
    flag("UPS", false);
    flag("SalesForce", false);
    flag("isShared", false);
    text("printOff", "0,0");
    text("dithermode", "0");
    text("darkThreshold", "130");
    text("tvPrinterSpec", "");
    flag("amazSpecial", false);
    flag("forceExtrac", false);
    flag("usePrinterSettings", false);
    flag("checkOutOfPaper", false);
    flag("isInstalling", true);
    return r;
}

void SetPrintSetDefaults()
{
    // This is whole-record assignment, so keys added since the last reset disappear, not just the
    // changed values. Spellings given to keys by later set calls go too.
    printerVars = PrintSetDefaults();
}

} // namespace UtilityMod
