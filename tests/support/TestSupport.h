#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

#include "platform/Notifier.h"

#include <gtest/gtest.h>

class QTimer;
class QWidget;
struct QMetaObject;

namespace TestSupport {

// Puts back the run-wide state tests change: deletes the main window, clears the module
// globals and seams (settings record, sizes, models, catalogue, discovery, extraction,
// modifiers, the window's handlers) and the application's flags. The credentials stay.
void resetRunState();

// The password the fake administrator runner accepts.
QString fixturePassword();

// Holds the credentials in App as the prompt would after accepting them
// (the login name and the fixture password), so no prompt appears.
void holdFixtureCredentials();

// A UDP port nothing is bound to, for the shared-printer answers of a utility a test
// starts: tests that run side by side must not take each other's port.
quint16 freeUdpPort();

// The private cupsd of this test run.
QString cupsDir();          // its folder
QString cupsSocket();       // CUPS_SERVER for clients
QString captureDir();       // where the capture backend writes jobs
// Fails the calling test with a clear message when the private cupsd does not answer.
::testing::AssertionResult cupsRunning();

// Runs a CUPS client (lpadmin, lpstat, ...) against the private cupsd.
struct Run {
    QString output;
    int exitCode;
};
Run cups(const QString &program, const QStringList &arguments);

// Waits until the job files of the capture folder number at least `count`.
QStringList waitForCapturedJobs(int count, int timeoutMs = 20000);

// A temporary root folder put in front of the system's paths (TOLVANE_ROOT) for as
// long as it lives.
class TempRoot
{
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot &) = delete;
    TempRoot &operator=(const TempRoot &) = delete;

    QString path() const { return m_dir.path(); }
    // The root's path for a system path ("/Library/x" -> "<root>/Library/x").
    QString operator()(const QString &systemPath) const { return path() + systemPath; }
    // Makes a folder (and its parents) under the root.
    void mkpath(const QString &systemPath) const;

private:
    QTemporaryDir m_dir;
    std::optional<QByteArray> m_previous;
};

// Captures every message the notifier would show, answering with a fixed button.
class CapturedMessages
{
public:
    explicit CapturedMessages(int answer = 0);
    ~CapturedMessages();
    const std::vector<Notifier::Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    void setAnswer(int answer) { m_answer = answer; }

private:
    std::vector<Notifier::Shown> m_shown;
    int m_answer;
};

// A small tmpfs mounted over a folder (made if missing) for as long as it lives, to fill
// a disk on purpose; unmounted on destruction. Mounting needs root: where it fails,
// whyNot() says why (a test then skips with that reason).
class SmallDisk
{
public:
    SmallDisk(const QString &folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    // Fills what is left of the disk with a file of its own.
    void fill() const;

private:
    QString m_folder;
    QString m_whyNot;
};

// Runs `action` with the first visible modal window of the class once one shows, from the
// event loop of whatever waits for it (checked every 20 ms), however long that takes. Armed
// for as long as the handle lives: the test holds it, so the action, which uses the test's
// locals, is never run for a window of a later test.
class ModalHook
{
public:
    explicit ModalHook(QTimer *timer);
    ~ModalHook();
    ModalHook(ModalHook &&) noexcept;
    ModalHook &operator=(ModalHook &&) = delete;
    ModalHook(const ModalHook &) = delete;
    ModalHook &operator=(const ModalHook &) = delete;

private:
    QTimer *m_timer;
};
[[nodiscard]] ModalHook whenModalShows(const char *className, const std::function<void(QWidget *)> &action);
// The same for the first of `type`.
[[nodiscard]] ModalHook whenShownModal(const QMetaObject &type, std::function<void(QWidget *)> action);

// Runs the application's own event loop, as a user runs the utility, and returns its exit
// code. The quit the window system posts as the last window closes stays queued when the
// main window's close ended the loop first; run later it would end every wait of the tests
// after this one at once, so it is dropped.
int runApplication();

// Whether the application's end was asked while no application loop ran (the main window
// closed outside it, say). Such an end stays pending and ends every later wait at once, so
// it is taken here.
bool takePendingExit();

// Writes a file (making its folder), optionally with a mode.
void writeFile(const QString &path, const QByteArray &content, int mode = -1);
QByteArray readFile(const QString &path);
// Whether the process has ended (gone, or a zombie no one has reaped yet).
bool processEnded(qint64 pid);
// Whether no live process is left in the process group (zombies have ended). Read from
// /proc/<pid>/stat, which stays readable through an exec, where a command line may not.
bool groupEnded(qint64 group);

// A long `sleep` for a command line, of a length no other command line holds, so that
// whatever is left of the command can be found by it afterwards. What is left when it
// goes is killed, so a failing test leaves nothing running.
class TracedSleep
{
public:
    TracedSleep();
    ~TracedSleep();
    TracedSleep(const TracedSleep &) = delete;
    TracedSleep &operator=(const TracedSleep &) = delete;

    qint64 seconds() const { return m_seconds; }
    QString command() const;                 // "sleep <seconds>"
    // The processes still running, this one aside, whose command line holds command().
    QList<qint64> left() const;

private:
    qint64 m_seconds;
};

// A value that makes a marker file in every way a pasted shell value could run a command
// (a closing quote, $( ), backticks, a double quote), for tests that command lines keep
// hostile values as single arguments. Stand-ins for tools, first in PATH, record the
// arguments they are given.
class ShellPayload
{
public:
    ShellPayload();
    // The payload's text, the marker it makes, and whether it is set up: its folder exists,
    // the marker's path holds no blank (so the payload's commands would reach it), and the
    // payload made the marker when pasted unquoted (the marker is gone again).
    QString text;
    QString marker;
    bool ready() const { return m_ready; }
    // A stand-in for the tool that records its arguments.
    void standIn(const QString &tool) const;
    // Runs the line with /bin/sh, the stand-ins first in PATH; the arguments the stand-in
    // that ran recorded, one element each.
    QStringList run(const QString &line) const;

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

} // namespace TestSupport
