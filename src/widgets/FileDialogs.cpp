/*
 * Keeps one remembered folder for the whole process and starts every dialog from startFolder().
 * The folder is set from each file a dialog returns and cleared by forget(). open and save pass
 * the caller's proposed path through startPath, show the Qt dialog, and hand its result to chosen.
 * chosen remembers only a non-empty choice, so a cancel leaves the folder unchanged.
 */
#include "widgets/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {
namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The start folder joined with the proposed file name.
QString startPath(const QString &proposed)
{
    // Only an absolute proposal offers its folder; "docs/a.txt" gives just the name "a.txt",
    // joined to the start folder.
    const QFileInfo info(proposed);
    const QString folder = startFolder(info.isAbsolute() ? info.path() : QString());
    return info.fileName().isEmpty() ? folder : QDir(folder).filePath(info.fileName());
}

QString chosen(const QString &path)
{
    if (!path.isEmpty())
        remember(path);
    return path;
}

} // namespace

QString startFolder(const QString &proposedFolder)
{
    if (isFolder(lastFolder()))
        return lastFolder();
    if (isFolder(proposedFolder))
        return QDir::cleanPath(proposedFolder);
    return QDir::homePath();
}

void remember(const QString &chosenFile)
{
    lastFolder() = QFileInfo(chosenFile).absolutePath();
}

void forget()
{
    lastFolder().clear();
}

QString open(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    return chosen(QFileDialog::getOpenFileName(parent, caption, startPath(proposed), filter));
}

QString save(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    return chosen(QFileDialog::getSaveFileName(parent, caption, startPath(proposed), filter));
}

} // namespace FileDialogs
