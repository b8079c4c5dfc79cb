/*
 * Keeps one registered AppState, set by its constructor and cleared by its destructor, and a
 * support-folder path that is rechecked on each read, reset to the default when empty or gone, and
 * made through the subclass's createSupportFolder.
 */
#include "settings/AppState.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A function-local static, so the pointer is null before any AppState is built; it is returned by
// reference so the constructor and destructor can assign it.
AppState *&theState()
{
    static AppState *state = nullptr;
    return state;
}

QString localized(const char *key, const char *english)
{
    const QString text = QCoreApplication::translate("App", key);
    // translate gives back the key itself when no translation exists, so an untranslated
    // "App.backText" yields "Back".
    return text == QLatin1String(key) ? QString::fromLatin1(english) : text;
}

} // namespace

AppState *AppState::instance()
{
    return theState();
}

AppState::AppState()
{
    theState() = this;
}

AppState::~AppState()
{
    // The pointer is cleared only while it still names this object, so an older state destroyed
    // after a newer one registered leaves the newer one reachable.
    if (theState() == this)
        theState() = nullptr;
}

QString AppState::defaultSupportFolder()
{
    return Paths::system(QStringLiteral("/Library/Application Support/Tolvane"));
}

QString AppState::supportLoc()
{
    if (msupportLoc.isEmpty() || !QFileInfo::exists(msupportLoc)) {
        msupportLoc = defaultSupportFolder();
        // Its parents need not exist here (the driver's layout may not be made yet).
        if (!QFileInfo::exists(msupportLoc))
            createSupportFolder(msupportLoc);
    }
    return msupportLoc;
}

void AppState::setSupportLoc(const QString &folder)
{
    msupportLoc = folder;
}

bool AppState::hasPdfExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype point = name.lastIndexOf(u'.');
    // -1 means there is no point, and 0 means a leading one, so ".pdf" has no extension.
    if (point <= 0)
        return false;
    const QString extension = name.mid(point + 1);
    if (extension.contains(u' '))
        return false;
    return extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QString AppState::backText(const QString &) { return localized("App.backText", "Back"); }
QString AppState::cancelText(const QString &) { return localized("App.cancelText", "Cancel"); }
QString AppState::closeText(const QString &) { return localized("App.closeText", "Close"); }
QString AppState::doneText(const QString &) { return localized("App.doneText", "Done"); }
QString AppState::saveText(const QString &) { return localized("App.saveText", "Save"); }
