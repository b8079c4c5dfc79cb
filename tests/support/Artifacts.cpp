/*
 * Saves widget grabs as ARGB32 PNG files in the directory named by TOLVANE_TEST_ARTIFACTS,
 * creating it first, and returns the grabbed image to the caller.
 */
#include "Artifacts.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

QString artifactPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("TOLVANE_TEST_ARTIFACTS");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

QImage saveGrab(QWidget *widget, const QString &name)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(artifactPath(name));
    return image;
}

} // namespace TestSupport
