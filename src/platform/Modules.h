#pragma once

#include <QString>
#include <QStringList>

// Parts of the utility built as modules beside the executable: the large libraries they link
// are loaded when such a part is first used, not at every start.
namespace Modules {

inline constexpr const char *kNetwork = "tolvane-net.so";   // the network (Qt Network)

// Every module's file name: what goes with the executable wherever it is copied.
QStringList fileNames();

// The entry point `symbol` of the module `fileName` in the executable's folder, the module
// loaded now if it is not yet (it is never unloaded); null when either cannot be found, after
// a warning that begins with `whatFails` and gives the reason (also put in `why`, when given).
// Callers keep what it returns, so a module is looked for once.
QFunctionPointer resolve(const QString &fileName, const char *symbol, const QString &whatFails,
                         QString *why = nullptr);

} // namespace Modules
