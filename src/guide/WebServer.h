#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The maker's web server: its base address (TOLVANE_WEB_BASE) and the paths the guide, the
// update check and the instructions loader use under "/tolvane-driver/".
namespace WebServer {

inline constexpr const char *kHelpFolder = "/tolvane-driver/help/";
inline constexpr const char *kLatestVersion = "/tolvane-driver/upd/latestVers";
inline constexpr const char *kChangeLog = "/tolvane-driver/utility/changelog.html";
inline constexpr const char *kImages = "/tolvane-driver/images/";

// The base address followed by the path (which starts with "/").
QUrl address(const QString &path);

// The help page of a courier site ("UPS Website", ...; trimmed, letter case ignored), empty
// for any other text. Tested in the order UPS, eBay, DPD, Fedex.
QString helpPagePath(const QString &courierSite);
// The four help pages' addresses.
QList<QUrl> helpPages();
// Whether the address is one of the four help pages (compared as text, letter case ignored).
bool isHelpPage(const QUrl &address);
// Whether the address is the change-log page.
bool isChangeLog(const QUrl &address);

} // namespace WebServer
