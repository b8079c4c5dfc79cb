// The floor of the start-up rows of scripts/bench.sh: a bare Qt Widgets program that
// shows one window with one label and quits after TOLVANE_AUTOQUIT_MS (1 ms unless set),
// as the utility does: a row that waits for the window to be mapped keeps it up meanwhile.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tolvane Utility"));
    label.show();
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TOLVANE_AUTOQUIT_MS", &ok);
    QTimer::singleShot(ok && ms > 0 ? ms : 1, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
