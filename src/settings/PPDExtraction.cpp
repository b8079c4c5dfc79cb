#include "settings/PPDSteps.h"

namespace PPDSteps {

void fillExtraction(QString &doc, const SettingsRecord &r)
{
    // "@!OVERTT" and "@!OVERTL" before "@!OVERT", and "@!OVER" after all six lists:
    // a shorter marker replaced first would cut the longer ones apart.
    static const struct {
        const char *marker;
        const char *key;
    } steps[] = {
        {"@!EXTRACROT", "extracRot"},     {"@!EXTRACTOP", "extracTop"},   {"@!EXTRACLEFT", "extracLeft"},
        {"@!EXTRACSCALE", "extracScale"}, {"@!EXTRACWID", "extracWidth"}, {"@!EXTRACHEI", "extracHeight"},
        {"@!CROPL", "cropLeft"},          {"@!CROPT", "cropTop"},         {"@!CROPWID", "cropWidth"},
        {"@!CROPHEI", "cropHeight"},      {"@!REPACC", "repeatAcross"},   {"@!REPDWN", "repeatDown"},
        {"@!REPHMARG", "repeatHOff"},     {"@!REPVMARG", "repeatVOff"},   {"@!OVERTT", "overToTop"},
        {"@!OVERTL", "overToLeft"},       {"@!OVERT", "overTop"},         {"@!OVERL", "overLeft"},
        {"@!OVERW", "overWidth"},         {"@!OVERH", "overHeight"},
    };
    for (const auto &step : steps)
        replaceMarker(doc, QLatin1String(step.marker), r.text(QLatin1String(step.key)));
    replaceMarker(doc, QStringLiteral("@!OVER"), QString::number(r.integer(QStringLiteral("over"))));
}

} // namespace PPDSteps
