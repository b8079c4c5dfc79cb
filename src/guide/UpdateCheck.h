#pragma once

#include "guide/HttpFetch.h"

#include <QString>

class QWidget;

// The update check: asks the maker's web server for the latest version and shows the update
// notice when it names another version than the application's. Nothing in the utility runs
// it yet.
namespace UpdateCheck {

// The version reply split at ";": the version field (the whole reply without ";") and the
// update text (between the first and the second ";"). Nothing is trimmed.
struct Reply {
    QString version;
    QString updateText;
};
Reply split(const QString &reply);

// Whether the reply's version differs from the application's (letter case ignored).
bool differs(const QString &version, const QString &longVersion);

// The latest-version query's bounds: 30 s without data, 60 s in all, 1 MiB.
HttpLimits versionLimits();

// The reply's text; empty when the request failed, timed out, was too large or was answered
// with a status outside 2xx. Control characters other than tab and line ends are dropped.
QString latestVersionReply(const HttpLimits &limits = versionLimits());

// The whole check: shows the notice (modal, over `parent`) when the reply names another
// version, and returns once it has closed; returns at once otherwise. Returns whether a
// notice was shown.
bool checkForUpdates(const QString &longVersion, QWidget *parent = nullptr,
                     const HttpLimits &limits = versionLimits());
// The same against the application's version, over the main window.
bool checkForUpdates();

} // namespace UpdateCheck
