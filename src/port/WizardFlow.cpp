/*
 * Pure lookups from a button name, a modifier state or a model Type to a page number; nothing is
 * stored, so the calls may come in any order.
 */
#include "port/WizardFlow.h"

namespace WizardFlow {

Page backTarget(QStringView button)
{
    // Linear scan of kBackSteps: the first row whose name matches exactly, letter case included,
    // wins.
    for (const BackStep &step : kBackSteps)
        if (button == QLatin1String(step.button))
            return step.to;
    return startPage;
}

bool isRibbonType(const QString &type)
{
    return type.compare(QLatin1String("TT"), Qt::CaseInsensitive) == 0;
}

Page afterStart(const Modifiers::State &keys)
{
    if (keys.option)
        return modelPage;
    if (keys.command)
        return qzprintPage;
    return connectionPage;
}

Page afterModel(const QString &type)
{
    return isRibbonType(type) ? ribbonPage : labelTypePage;
}

Page labelTypeBack(const QString &type)
{
    return isRibbonType(type) ? ribbonPage : modelPage;
}

Page installBack(bool extractionSaved)
{
    return extractionSaved ? aliasPage : whatAppPage;
}

} // namespace WizardFlow
