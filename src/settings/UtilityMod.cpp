#include "settings/UtilityMod.h"

#include "app/App.h"
#include "platform/Paths.h"

namespace UtilityMod {

QString eol;
QString spe;
QString rasterName = QStringLiteral("rastertotolvane");
QWidget *MainWindow = nullptr;

void SetDriverType()
{
    App::instance()->driverType = QStringLiteral("Argox");
    rasterName = QStringLiteral("rastertotolvaneAr");
    rasterName += u'P';
}

QString reasourcesLoc()
{
    static const QString loc = Paths::resources();
    return loc;
}

void RemoveOldPPDs()
{
}

} // namespace UtilityMod
