// Starts the utility as main.cpp does, on a real X display, and reports what lies on top
// where the first-start credential prompt shows its heading, icon and Name field, and
// which window holds the focus; saves a grab of the screen. Run by tests/admin under Xvfb.
//   StartupPromptProbe <screen grab file>
// Prints lines "heading=<window>", "icon=<window>", "name=<window>", "focus=<window>",
// "sheet=<shown|hidden>", then quits.

#include "admin/askwin.h"
#include "admin/collectWindow.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"
#include "widgets/Label.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

QString windowAt(QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QWidget *top = QApplication::topLevelAt(centre);
    return top ? top->objectName() : QStringLiteral("none");
}

} // namespace

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    const QString grabFile = app.arguments().value(1);
    MenuBar1::instance();
    askwin::installCredentialPrompt();
    app.Event_Open();

    Window1 *window = Window1::instance();
    window->show();
    QTimer::singleShot(0, window, [window] { window->Event_Open(); });

    // Once the prompt and the sheet are both on the screen and the prompt has been active
    // for a few checks in a row (the X server has settled), report and leave.
    int steady = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *prompt = qobject_cast<askwin *>(QApplication::activeModalWidget());
        const bool sheetUp = collectWindow::exists() && collectWindow::instance()->isVisible()
                             && collectWindow::instance()->windowHandle()
                             && collectWindow::instance()->windowHandle()->isExposed();
        if (!prompt || !sheetUp || !prompt->windowHandle() || !prompt->windowHandle()->isExposed()
            || !prompt->isActiveWindow()) {
            steady = 0;
            return;
        }
        if (++steady < 5)
            return;
        std::printf("heading=%s\n", qPrintable(windowAt(prompt->Label1())));
        std::printf("icon=%s\n", qPrintable(windowAt(prompt->Canvas1())));
        std::printf("name=%s\n", qPrintable(windowAt(prompt->EditField1(1))));
        QWidget *focus = QApplication::focusWidget();
        std::printf("focus=%s\n", focus ? qPrintable(focus->window()->objectName()) : "none");
        std::printf("sheet=%s\n", collectWindow::instance()->isVisible() ? "shown" : "hidden");
        if (!grabFile.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(grabFile);
        std::fflush(stdout);
        ::_exit(0);
    });
    watch.start();
    return app.exec();
}
