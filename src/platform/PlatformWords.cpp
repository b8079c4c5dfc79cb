/*
 * Gives the parent of the executable's folder as an absolute path.
 */
#include "platform/PlatformWords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace PlatformWords {

QString applicationFolder()
{
    return QFileInfo(QCoreApplication::applicationDirPath()).dir().absolutePath();
}

} // namespace PlatformWords
