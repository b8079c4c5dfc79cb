#pragma once

#include <QString>

// Every environment override the utility honours, read in this one place.
namespace Overrides {

// Prefix put in front of the system's absolute paths (unset: the real root).
QString root();
// The Resources folder (unset: "Resources" beside the executable's folder).
QString resources();
// Program that runs a command line with administrator rights (unset: Resources/secureShA).
QString adminRunner();
// Base address of the maker's web server.
QString webBase();
// Support mail address of the Help menu.
QString supportAddress();
// UDP ports and broadcast address of the shared-printer query.
quint16 sharedQueryPort();    // where queries are sent (6632)
quint16 sharedAnswerPort();   // where answers arrive (6633)
QString sharedBroadcastAddress();

// Tests only: quit the application this many milliseconds after start (0: never).
int autoQuitMs();
// Tests only: every administrator command's time limit, in milliseconds (0: the kind's own).
int adminLimitMs();

} // namespace Overrides
