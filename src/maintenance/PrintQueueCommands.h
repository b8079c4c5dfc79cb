#pragma once

#include <QString>

// The print queue window's command lines, for the administrator runner: only with its
// rights does lpq show other users' job titles, and the others change the queue. Every
// value is quoted with Shell::quote; the window checks the queue name first
// (Maintenance::unusableQueueMessage), since the CUPS tools take no "--".
namespace PrintQueueCommands {

enum class Action {
    ListJobs,    // lpq -P queue
    CancelJob,   // lprm -P queue job
    CancelAll,   // lprm -P queue -
    Resume,      // cupsenable queue
    Pause,       // cupsdisable queue
};

// The line for the action on the queue; `job` is read by CancelJob only.
QString commandLine(Action action, const QString &queue, const QString &job = QString());

} // namespace PrintQueueCommands
