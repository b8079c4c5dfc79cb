#include "app/App.h"
#include "platform/Overrides.h"

#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    App app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolvane Utility"));
    window.resize(736, 320);
    window.show();
    if (const int ms = Overrides::autoQuitMs())
        QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    return app.exec();
}
