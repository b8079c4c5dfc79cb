// The application object the readers' module state needs (the printer make, messages).
#include "app/App.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    static App app(*argc, *argv);
    return 0;
}
