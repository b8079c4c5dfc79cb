#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the Maintenance tab's actions do to files, folders and queues, without a window:
// the raw-command file, the debug folder, re-applying settings, the settings file out and
// in, deleting a queue and uninstalling. The tab asks the user and shows the outcome.
// Every value in a command line goes through Shell::quote, and privileged steps go
// through the administrator runner.
namespace QueueMaintenance {

// The support folder's Debug folder; its file "On" switches debug mode on.
QString debugFolder();

// Sends the bytes raw to the queue (lpr -l, with administrator rights). The bytes go to
// a new file in a new folder of the user's own inside the support folder, so that no one
// else can plant a link where root reads, and the file is gone afterwards. False when
// nothing was sent: no support folder, no file, a name CUPS could not hold, or lpr not
// done; *failure then holds what the user is told of lpr (empty when lpr never ran).
bool sendRaw(const QString &queue, const QByteArray &bytes, QString *failure = nullptr);

// True when the debug folder exists and holds its marker.
bool debugIsOn();

// Switches debug mode: on creates the marker, off empties the debug folder, one item at
// a time and never through a link (a linked item goes, what it points to stays). A Debug
// folder that is itself a link is left alone, as is a missing one. The empty text when
// done, else what the user is told.
QString setDebugMode(bool on);

// Writes printerVars' PPD again and re-creates the queue with it; with printTest, a test
// label follows. False when the PPD could not be written (the queue stays as it was) or
// the queue could not be made.
bool reapply(bool printTest);

// True when the chosen queue has a PPD of this driver to export: the one it was listed
// from, else the one its description names.
bool hasSettingsFile(const QString &ppdPath, const QString &description);

// Writes printerVars and the sizes as a settings file, replacing the file only once the
// new text is complete. The empty text on success, else why it failed.
QString exportTo(const QString &path);

// The bytes of a settings file to import, at most one past SettingsExport::kMaxFileBytes;
// none for a path that is no file or does not end in ".pprf" (any letter case).
// *unreadable is set when the file exists but cannot be read.
std::optional<QByteArray> readSettingsFile(const QString &path, bool *unreadable);

// The privileged lines that delete a queue, in order: its options, then it stops taking
// jobs, stops printing, and goes.
QStringList deleteCommands(const QString &queue);

enum class DeleteResult {
    Deleted,   // every step done and the scheduler no longer lists the queue
    Stopped,   // a step before the last was refused: nothing is said
    Failed,    // a step failed, the last was refused, or the queue is still listed
};
// Runs the delete lines until one is not done. A name CUPS could not hold is Stopped, with
// no command run. When Failed, *failure holds what the user is told.
DeleteResult deleteQueue(const QString &queue, QString *failure = nullptr);

// The driver's items an uninstall removes, as system paths.
QStringList uninstallItems();

// Removes every item of uninstallItems() that exists (rm -rf with administrator rights, no
// closing slash: a link in an item's place goes, not what it points to). One detail
// (MainMod::Outcome::detail()) for each item that could not be removed.
QStringList uninstall();

} // namespace QueueMaintenance
