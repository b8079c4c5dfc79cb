// The floor of the start-up row of scripts/bench.sh: a bare Qt Widgets program that
// shows one window with one label and quits from a 1 ms timer.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tolvane Utility"));
    label.show();
    QTimer::singleShot(1, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
