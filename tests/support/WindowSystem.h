#pragma once

#include "Handshake.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>


// Requests and input as the window system hands them to the application: queued, and
// delivered when an event loop next takes window-system events. A loop that holds user
// input (ExcludeUserInputEvents) holds the key, the click and the close alike.
namespace TestSupport {

// The window manager's close (the title bar's close button) on `window`'s native window.
void queueWindowClose(QWidget *window);
// A press and release of `key` on the native window of `window`.
void queueKey(QWidget *window, int key);
// A left-button press and release at `at` in `widget`'s coordinates.
void queueClick(QWidget *widget, const QPoint &at);
// Whether the window system has handed in all it queued, to the application's filters
// and windows.
bool inputHandedIn();
// The same, stamped `timestamp` ms on the window system's clock: the presses of a double
// click stay that far apart however long the test takes between them.
void queueClick(QWidget *widget, const QPoint &at, ulong timestamp);
// The presses and releases that type `text` on the native window of `window`.
void queueText(QWidget *window, const QString &text);

// Notes when the window manager's close first reached a window and when the window was
// first hidden, each with whether `during` held then (a command ran, say). It watches from
// the application, so it sees the close before any filter of the window does; `find` names
// the window, asked at each event until it names one, as it may be made meanwhile.
class CloseWatch : public QObject
{
public:
    CloseWatch(std::function<QWidget *()> find, std::function<bool()> during);
    ~CloseWatch() override;

    std::optional<bool> closedDuring;
    std::optional<bool> hiddenDuring;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QWidget *()> m_find;
    QPointer<QWidget> m_window;
    std::function<bool()> m_during;
};

// Runs the application's own event loop, as a user runs the utility: `start` runs from it,
// and the window manager's close of `window` is queued once a stand-in of `standIn` has
// started (a command runs), which goes on once the close is handed in. `exitCode` is the
// loop's, or 1 when nothing ended it within a minute (a close that was lost); `asked`
// whether the close was queued.
struct ClosedWhile {
    int exitCode = 1;
    bool asked = false;
};
ClosedWhile closeWhileRunning(QWidget *window, const Handshake &standIn, const std::function<void()> &start);

} // namespace TestSupport
