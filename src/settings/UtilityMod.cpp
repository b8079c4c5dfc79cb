#include "settings/UtilityMod.h"

#include "platform/Paths.h"
#include "settings/AppState.h"
#include "settings/PrinterMake.h"

#include <QDir>


namespace UtilityMod {

QString eol;
QString spe;
QString rasterName = QStringLiteral("rastertotolvane");
SettingsRecord printerVars;

void SetDriverType()
{
    const QString make = QString::fromLatin1(PrinterMake::kConfigured);
    AppState::instance()->driverType = make;
    // The whole name is stored on every call, so repeated calls never add a second P.
    rasterName = PrinterMake::filterName(make);
    rasterName += u'P';
}

QString reasourcesLoc()
{
    static const QString loc = Paths::resources();
    return loc;
}

QString applicationBundle()
{
    return QDir::cleanPath(reasourcesLoc() + QStringLiteral("/.."));
}

} // namespace UtilityMod
