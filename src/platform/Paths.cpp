/*
 * Rewrites system paths in order: a leading ~ becomes the home folder, the macOS CUPS backend
 * folder becomes this system's, then the root override goes in front. Group names, alone or in
 * owner texts, are mapped too.
 */
#include "platform/Paths.h"

#include "platform/Overrides.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {

QString system(const QString &path)
{
    QString p = path;
    if (p == QLatin1String("~") || p.startsWith(QLatin1String("~/")))
        p = QDir::homePath() + p.mid(1);

    static const QString macBackends = QStringLiteral("/usr/libexec/cups/backend");
    // Only the folder itself or a child matches: "/usr/libexec/cups/backend/usb" becomes
    // "/usr/lib/cups/backend/usb".
    if (p == macBackends || p.startsWith(macBackends + u'/'))
        p = QLatin1String(kCupsBackendDir) + p.mid(macBackends.size());

    QString root = Overrides::root();
    // Trailing slashes are dropped, so "/tmp/r/" and "/Library" join as "/tmp/r/Library".
    while (root.endsWith(u'/'))
        root.chop(1);
    return root.isEmpty() ? p : root + p;
}

QString resources()
{
    const QString overridden = Overrides::resources();
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return QDir::cleanPath(dir.filePath(QStringLiteral("Resources")));
}

QString resource(const QString &name)
{
    return resources() + u'/' + name;
}

QString group(const QString &name)
{
    if (name.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("lpadmin");
    if (name.compare(QLatin1String("wheel"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("root");
    return name;
}

QString owner(const QString &userAndGroup)
{
    const qsizetype colon = userAndGroup.indexOf(u':');
    if (colon < 0)
        return userAndGroup;
    // Only the part after the first colon is mapped: "root:admin" gives "root:lpadmin".
    return userAndGroup.left(colon + 1) + group(userAndGroup.mid(colon + 1));
}

} // namespace Paths
