#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocale;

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

    // The support folder "/Library/Application Support/Tolvane" (under TOLVANE_ROOT);
    // created with administrator rights when it does not exist yet.
    QString supportLoc();
    void setSupportLoc(const QString &folder);

    // Button captions in the current language (an empty language code).
    static QString backText(const QString &language = QString());
    static QString cancelText(const QString &language = QString());
    static QString closeText(const QString &language = QString());
    static QString doneText(const QString &language = QString());
    static QString saveText(const QString &language = QString());

    // 1 when the locale writes a decimal comma, else 0.
    static qint32 decimalCommaFlag(const QLocale &locale);
    // Whether the path names a PDF by its extension (letter case ignored). A name
    // without a point, whose only point comes first, or whose last part holds a blank
    // has no extension.
    static bool hasPdfExtension(const QString &path);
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

private:
    void reportUnhandled(const UnhandledError &error);

    QString msupportLoc;
};
