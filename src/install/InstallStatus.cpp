#include "install/InstallStatus.h"

#include "port/MainWindowPort.h"

void InstallStatus(MainWindowPort &window, qint32 state)
{
    window.installStatus(state);
}

namespace UtilityMod {

void reportInstallStatus(qint32 state)
{
    if (MainWindowPort *window = MainWindowPort::current())
        window->installStatus(state);
}

} // namespace UtilityMod
