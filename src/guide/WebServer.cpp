/*
 * Builds addresses on the maker's web server from the overridable base, and recognises its help
 * and change-log pages. helpPagePath and helpPages both read the kHelpPages table, so a site added
 * there gets a path and a place in isHelpPage's list.
 */
#include "guide/WebServer.h"

#include "platform/Overrides.h"

namespace WebServer {
namespace {

struct HelpPage {
    const char *site;
    const char *file;
};
constexpr HelpPage kHelpPages[] = {
    {"UPS Website", "upsi.html"},
    {"eBay Shipping", "ebayi.html"},
    {"DPD Website", "dpdi.html"},
    {"Fedex Website", "fedexi.html"},
};

// Compares the fully encoded texts ignoring case, so two addresses that differ only in letter case
// count as the same page.
bool sameAddress(const QUrl &a, const QUrl &b)
{
    return a.toString(QUrl::FullyEncoded).compare(b.toString(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0;
}

} // namespace

QUrl address(const QString &path)
{
    QString base = Overrides::webBase();
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

QString helpPagePath(const QString &courierSite)
{
    const QString site = courierSite.trimmed();
    for (const HelpPage &page : kHelpPages) {
        if (site.compare(QLatin1String(page.site), Qt::CaseInsensitive) == 0)
            return QLatin1String(kHelpFolder) + QLatin1String(page.file);
    }
    // An empty text means the site has no help page; widthFor and Event_Open test for it.
    return QString();
}

QList<QUrl> helpPages()
{
    QList<QUrl> pages;
    for (const HelpPage &page : kHelpPages)
        pages.append(address(QLatin1String(kHelpFolder) + QLatin1String(page.file)));
    return pages;
}

bool isHelpPage(const QUrl &url)
{
    for (const QUrl &page : helpPages()) {
        if (sameAddress(url, page))
            return true;
    }
    return false;
}

bool isChangeLog(const QUrl &url)
{
    return sameAddress(url, address(QLatin1String(kChangeLog)));
}

} // namespace WebServer
