#pragma once

#include "settings/AppState.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>

class QLocale;

// The application object. The run-wide state every subsystem reads is its AppState part
// (pages reach it through AppState::instance()).
class App : public QApplication, public AppState
{
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The one application object; never null once the application has started.
    static App *instance();

    // Prepares the global settings before the main window is made: the decimal-comma
    // flag, the support folder's place, the printer make, the line end and the quote.
    void Event_Open();

    // A document opened with the application (a path given on the command line or a
    // desktop open request): an existing PDF becomes the extraction source, and goes to
    // the extraction window at once while it is open. Anything else is ignored.
    void Event_OpenDocument(const QString &item);

    // An error that reached the event loop: its class name, an empty line and the call
    // stack, one frame a line, in a message box. Always false (not handled); nothing is
    // shown without an error.
    struct UnhandledError {
        QString className;
        QStringList stack;
    };
    bool Event_UnhandledException(const UnhandledError *error);

    void Event_Activate();
    void Event_Deactivate();

    // 1 when the locale writes a decimal comma, else 0.
    static qint32 decimalCommaFlag(const QLocale &locale);
    // The text of the unhandled-error message.
    static QString unhandledErrorText(const UnhandledError &error);

    // Where a PDF opened while the extraction window is open goes; the extraction window
    // installs its editor here.
    static void setExtractionDocumentHandler(std::function<void(const QString &)> handler);
    // What ends the application after an unhandled error (tests replace it).
    static void setUnhandledErrorEnd(std::function<void()> end);

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

    void createSupportFolder(const QString &folder) override;

private:
    void reportUnhandled(const UnhandledError &error);
};
