#pragma once

#include <QString>

#include <optional>

// The run-wide state every subsystem reads and sets, and the helpers pages use from the
// application object. The application object inherits it; pages, sheets and windows reach
// it through AppState::instance() without depending on the application's own folder.
class AppState
{
public:
    // The application's state while the application object lives, else null.
    static AppState *instance();

    virtual ~AppState();

    QString currentUser;
    QString driverType = QStringLiteral("Zebra");
    bool isActive = true;
    qint32 isComma = 0;
    bool quiter = false;
    QString retstr;
    // Administrator credentials: held in memory only, absent until the prompt accepts them.
    std::optional<QString> userName;
    std::optional<QString> userPass;

    // The support folder "/Library/Application Support/Tolvane" (under TOLVANE_ROOT);
    // created with administrator rights when it does not exist yet.
    QString supportLoc();
    void setSupportLoc(const QString &folder);
    static QString defaultSupportFolder();

    // Button captions in the current language (an empty language code).
    static QString backText(const QString &language = QString());
    static QString cancelText(const QString &language = QString());
    static QString closeText(const QString &language = QString());
    static QString doneText(const QString &language = QString());
    static QString saveText(const QString &language = QString());

    // Whether the path names a PDF by its extension (letter case ignored). A name
    // without a point, whose only point comes first, or whose last part holds a blank
    // has no extension.
    static bool hasPdfExtension(const QString &path);

protected:
    AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    // Makes the support folder (with administrator rights: its parent belongs to root).
    virtual void createSupportFolder(const QString &folder) = 0;

private:
    QString msupportLoc;
};
