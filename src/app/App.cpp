#include "app/App.h"

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tolvane Utility"));
    setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
}

App *App::instance()
{
    return static_cast<App *>(QCoreApplication::instance());
}
