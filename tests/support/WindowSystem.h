#pragma once

#include <QPoint>

class QWidget;

// Requests and input as the window system hands them to the application: queued, and
// delivered when an event loop next takes window-system events. A loop that holds user
// input (ExcludeUserInputEvents) holds the key and the click but not the close, as it
// does with a real window manager.
namespace TestSupport {

// The window manager's close (the title bar's close button) on `window`'s native window.
void queueWindowClose(QWidget *window);
// A press and release of `key` on the native window of `window`.
void queueKey(QWidget *window, int key);
// A left-button press and release at `at` in `widget`'s coordinates.
void queueClick(QWidget *widget, const QPoint &at);

} // namespace TestSupport
