#pragma once

#include <QString>
#include <QStringList>

// The login-agent calls of the driver installer (launchctl stop, unload, load, start),
// kept as calls and carried out on an XDG autostart entry: loading an agent's plist
// writes <config>/autostart/<label>.desktop for its program, unloading removes it,
// start runs the program now and stop ends its running processes. Runs as the user.
namespace Autostart {

// "launchctl stop <label>": ends this user's processes of the label's program.
void stop(const QString &label);
// "launchctl unload <plist>": stops the agent and removes its autostart entry; a
// missing plist names its label by its file name.
void unload(const QString &plistPath);
// "launchctl load <plist>": writes the autostart entry for the plist's Label and
// ProgramArguments (or Program); false when the plist cannot be read.
bool load(const QString &plistPath);
// "launchctl start <label>": runs the entry's program unless it already runs.
void start(const QString &label);

// Where the autostart entry of a label lives (TOLVANE_ROOT applies).
QString entryPath(const QString &label);

// The program and arguments an agent's plist names (the program mapped onto this
// machine's paths); empty when the plist cannot be read.
struct Agent {
    QString label;
    QStringList arguments;
};
Agent readAgent(const QString &plistPath);

// Every call made in this run, as "launchctl <verb> <argument>", for tests to read.
QStringList recordedCalls();
void clearRecordedCalls();

} // namespace Autostart
