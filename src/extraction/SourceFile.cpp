/*
 * Gives an empty string when the path names a readable regular file, else a refusal message.
 */
#include "extraction/SourceFile.h"

#include <QFileInfo>

namespace SourceFile {

QString refusal(const QString &path)
{
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile() && info.isReadable())
        return QString();
    // Where no file name is found, as for an empty path, the message quotes the whole path.
    return QStringLiteral("The file \"%1\" cannot be read.").arg(info.fileName().isEmpty() ? path : info.fileName());
}

} // namespace SourceFile
