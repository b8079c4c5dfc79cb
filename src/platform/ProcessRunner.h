#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Runs a program synchronously with an argument list (no shell).
namespace ProcessRunner {

struct Result {
    QString output;        // standard output and standard error, merged
    int exitCode = -1;     // -1 when the program did not start, crashed or timed out
    bool started = false;
    bool timedOut = false;
    bool cutShort = false; // the output reached maxOutputChars: reading stopped and the child was ended
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

struct Options {
    std::optional<QByteArray> input;              // written to standard input, which is then closed
    int timeoutMs = 30000;                        // the child is killed after this; <= 0 waits forever
    std::optional<QProcessEnvironment> environment;
    QString workingDirectory;
    // While the child runs, the event loop runs (painting, timers, sockets, a window
    // manager's close) instead of being blocked, up to the end of what the child left in its
    // group; the user's keys and clicks meanwhile are dropped, and a window manager's close
    // is carried out once the handler that ran the command is done (InputDrop).
    bool eventsThrough = false;
    // Reading stops once the output holds more than this many characters (> 0), so a reader
    // that takes whole lines within the bound sees whether the bound cut a line; the child is
    // then ended and what was read is kept.
    qsizetype maxOutputChars = 0;
    // The child starts a session (and process group) of its own, and ending it ends the whole
    // group: SIGTERM first, which sudo passes on to its command, then SIGKILL to what is left
    // 2 s later. When the child exits by itself, what it left in the group is ended the same
    // way; its exit status stays the result.
    bool ownGroup = false;
};

Result run(const QString &program, const QStringList &arguments, const Options &options = {});

} // namespace ProcessRunner
