/*
 * Loads modules from the executable's own folder by full path and resolves one entry point,
 * reporting a failure to the log and, when asked, to the caller.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtDebug>

namespace Modules {

QStringList fileNames()
{
    return {QLatin1String(kNetwork)};
}

QFunctionPointer resolve(const QString &fileName, const char *symbol, const QString &whatFails, QString *why)
{
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' + fileName);
    const QFunctionPointer entry = module.resolve(symbol);
    if (!entry) {
        qWarning().noquote() << whatFails << module.errorString();
        if (why)
            *why = module.errorString();
    }
    return entry;
}

} // namespace Modules
