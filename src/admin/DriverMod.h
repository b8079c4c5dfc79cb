#pragma once

#include <QString>
#include <QStringList>

// Installs the driver's components from the bundle's Resources/Tolvane folder and
// keeps them matching it at every start. Every change goes through the administrator
// runner; each step is checked on disk afterwards, and a failed step is reported like
// a refused one.
namespace DriverMod {

// One line per failure, in the order met; nothing empties it during a run.
extern QStringList fileErrors;

// The label of the helper's login agent.
inline constexpr const char *kAgentLabel = "com.velmora.helper";

// Creates the missing folders of the driver's layout (with their parents) and gives
// the support folder to the login user, not writable by others.
void makeFolders();

// Removes the PPD files of gone queues (UtilityMod::RemoveOldPPDs), then checkDriverParts().
void installDriverParts();

// Checks the nine components under the wait sheet; lists any failures in the error
// window and then asks the application to quit. A Resources folder without the
// components' sources is one failure, and nothing is copied.
void checkDriverParts();

// Brings one component ("Backend Cups", "Backend", "Filter", "Framework", "Icons",
// "PDE", "Utility", "Helper", "LaunchD"; letter case ignored) up to date.
void checkDriverInstallation(const QString &name);

// True when the installed item is missing or as new as its source (same
// modification time); otherwise removes it and answers whether it is gone.
bool checkNewer(const QString &installed, const QString &source);

// Makes a folder belong to the login user and the group "admin" (lpadmin here), writable
// by that user alone (folders 755, files 644), recursively; refusals are shown and the
// caller goes on.
void enableWriting(const QString &folder);

// The nine component names in check order.
QStringList componentNames();

// The running executable inside the bundle: bin/<the executable's file name>.
QString bundleExecutable();

// Where the components come from: Resources/Tolvane.
QString sourceFolder();

} // namespace DriverMod
