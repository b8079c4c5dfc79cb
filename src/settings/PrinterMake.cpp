/*
 * Looks up a make's raster filter name in a fixed table. The match is exact and case-sensitive,
 * and the first matching row wins, so a make outside the table, or one spelled with other letter
 * case, gets the empty text.
 */
#include "settings/PrinterMake.h"

namespace PrinterMake {

QString filterName(const QString &make)
{
    static const struct {
        const char *make;
        const char *filter;
    } table[] = {
        {"Zebra", "rastertotolvaneZ"},      {"TSC", "rastertotolvaneTs"},
        {"Citizen", "rastertotolvaneC"},    {"Datamax", "rastertotolvaneD"},
        {"TEC", "rastertotolvaneTe"},       {"Tolvane", "rastertotolvane"},
        {"Intermec", "rastertotolvaneI"},   {"Brady", "rastertotolvaneB"},
        {"Argox", "rastertotolvaneAr"},     {"Dymo", "rastertotolvaneDy"},
        {"Monarch", "rastertotolvaneMo"},   {"SATO", "rastertotolvaneSA"},
        {"Godex", "rastertotolvaneCI"},     {"Stamps.com", "rastertotolvaneSt"},
        {"CAB", "rastertotolvaneCa"},       {"Ostrel 5", "rastertotolvaneZ"},
    };
    // Several makes may share one filter name.
    for (const auto &row : table)
        if (make == QLatin1String(row.make))
            return QString::fromLatin1(row.filter);
    return {};
}

} // namespace PrinterMake
