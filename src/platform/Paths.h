#pragma once

#include <QString>

// Maps the system's absolute paths onto this machine.
namespace Paths {

// The folder that holds CUPS backends here; the system names it /usr/libexec/cups/backend.
inline constexpr const char *kCupsBackendDir = "/usr/lib/cups/backend";

// Resolves an absolute system path ("/Library/...", "~/Library/...",
// "/usr/libexec/cups/backend/...") to the path on this machine: "~" becomes the
// home folder, the macOS backend folder becomes this system's, and TOLVANE_ROOT
// (when set) is put in front.
QString system(const QString &path);

// The Resources folder: TOLVANE_RESOURCES, else the child "Resources" of the
// parent of the executable's folder.
QString resources();

// A file or folder inside the Resources folder.
QString resource(const QString &name);

// Group names of the original system mapped onto Debian's ("admin" -> "lpadmin",
// "wheel" -> "root"); other names pass through.
QString group(const QString &name);

// "user:group" owner texts with the group mapped as above.
QString owner(const QString &userAndGroup);

} // namespace Paths
