#pragma once

#include "platform/CupsScheduler.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the print queue window shows of one queue: its jobs from lpq's reply (run with
// LC_ALL=C), and its status from the scheduler's state. Words are looked for only in the
// status part of lpq's first line, never in the queue's name: a ready queue named "Notes"
// is not "not ready".
// Bounds: only the first kMaxReplyChars characters of a reply are read (a line they cut is
// dropped), and at most kMaxJobs job rows; what lies past them is left out.
namespace QueueStatus {

inline constexpr qsizetype kMaxReplyChars = 2 * 1024 * 1024;
inline constexpr qsizetype kMaxJobs = 10000;

struct LpqReport {
    QString statusLine;          // the first line, as lpq wrote it
    bool paused = false;         // the status line says the queue is not ready
    QStringList headings;        // the five column headings
    QList<QStringList> jobs;     // one row of five cells per job line
    bool failed = false;         // the runner's refusal or lpq's own complaint: no reading of
                                 // the queue, so nothing else may be shown as its state
};

// The report of an lpq reply; none for an empty reply.
std::optional<LpqReport> readLpq(const QString &reply, const QString &queue);

// The report of a reading that failed, with why as its status line.
LpqReport failedReport(const QString &why);

struct StateReport {
    QString status;                 // the status line the window shows
    std::optional<bool> paused;     // set when the state decides it
};

// The status the window shows for the scheduler's state of a queue; none when the
// scheduler gave none. A printer CUPS cannot reach is "not connected" whatever else it says.
std::optional<StateReport> readState(const std::optional<CupsScheduler::PrinterState> &state);

} // namespace QueueStatus
