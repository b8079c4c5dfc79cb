#pragma once

#include <QString>

class QWidget;

// The utility's open and save dialogs. They start in the folder of the file last chosen in
// one of them while that folder exists, else in the folder the caller proposes when it
// exists, else in the user's home; never in the process's working folder.
namespace FileDialogs {

// The folder a dialog starts in; `proposedFolder` may be empty.
QString startFolder(const QString &proposedFolder = QString());

// Takes the folder of a chosen file as the one the next dialog starts in.
void remember(const QString &chosenFile);

// Forgets the folder last chosen (tests).
void forget();

// Shows the dialog starting at startFolder() with the proposed path's file name; returns
// the chosen file, empty when cancelled. `proposed` may be a bare name, a path or empty.
QString open(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);
QString save(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);

} // namespace FileDialogs
