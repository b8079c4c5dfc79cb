/*
 * Fetches the latest-version reply from the web server, drops control characters from it, splits
 * it at semicolons and, when its first field differs from the application's version with case
 * ignored, shows the update notice modally with the second field as its link. The parameterless
 * check supplies the application's version and, when a main window exists, its sheet parent.
 */
#include "guide/UpdateCheck.h"

#include "guide/WebServer.h"
#include "guide/updateAvailable.h"
#include "port/MainWindowPort.h"

#include <QCoreApplication>

namespace UpdateCheck {

Reply split(const QString &reply)
{
    const QStringList fields = reply.split(u';');
    // QStringList::value gives an empty string for a missing index, so "2.1;notes;x" yields "2.1"
    // and "notes", and "2.1" alone yields an empty update text.
    return {fields.value(0), fields.value(1)};
}

bool differs(const QString &version, const QString &longVersion)
{
    return version.compare(longVersion, Qt::CaseInsensitive) != 0;
}

HttpLimits versionLimits()
{
    return {30000, 60000, 1024 * 1024};
}

QString latestVersionReply(const HttpLimits &limits)
{
    const HttpResult result = HttpFetch::get(WebServer::address(QLatin1String(WebServer::kLatestVersion)), limits);
    if (!result.ok())
        return QString();
    QString text = QString::fromUtf8(result.body);
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c.unicode() == 0x7F;
    });
    return text;
}

bool checkForUpdates(const QString &longVersion, QWidget *parent, const HttpLimits &limits)
{
    const QString reply = latestVersionReply(limits);
    if (reply.isEmpty())
        return false;
    const Reply fields = split(reply);
    if (!differs(fields.version, longVersion))
        return false;
    auto *notice = new updateAvailable(parent);
    notice->updateLink = fields.updateText;
    notice->exec();
    return true;
}

bool checkForUpdates()
{
    MainWindowPort *main = MainWindowPort::current();
    return checkForUpdates(QCoreApplication::applicationVersion(), main ? main->sheetParent() : nullptr);
}

} // namespace UpdateCheck
