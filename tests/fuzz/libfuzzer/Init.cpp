// The application object the readers' module state needs (the printer make, messages).
#include "app/App.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    // The HTML viewer's trial program, built beside the fuzz programs.
    if (!qEnvironmentVariableIsSet("TOLVANE_RESOURCES"))
        qputenv("TOLVANE_RESOURCES", TOLVANE_FUZZ_RESOURCES_DIR);
    // Never destroyed: Qt's objects made while the event loop ran (html_page's) would be
    // destroyed before it, and it would destroy them again.
    new App(*argc, *argv);
    return 0;
}
