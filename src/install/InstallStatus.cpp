#include "install/InstallStatus.h"
namespace UtilityMod {
void reportInstallStatus(qint32) {}
}
