#pragma once

#include <QApplication>
#include <QString>

#include <optional>

// The application object: run-wide state every subsystem reads.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The one application object; never null once the application has started.
    static App *instance();

    QString currentUser;
    QString driverType = QStringLiteral("Zebra");
    bool isActive = true;
    qint32 isComma = 0;
    bool quiter = false;
    QString retstr;
    // Administrator credentials: held in memory only, absent until the prompt accepts them.
    std::optional<QString> userName;
    std::optional<QString> userPass;
};
