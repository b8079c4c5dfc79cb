#pragma once

#include <QPointer>
#include <QWidget>

// Held by a window's handler while it waits with the event loop running (an administrator
// command, a message box): a close asked meanwhile, by the window manager, Escape or a Close
// button, is kept and carried out once the outermost hold on that window ends, and so is
// its deletion; no handler finds its window freed under it, nor closed by a close request.
class CloseHold
{
public:
    explicit CloseHold(QWidget *window);
    ~CloseHold();
    CloseHold(const CloseHold &) = delete;
    CloseHold &operator=(const CloseHold &) = delete;

private:
    QPointer<QWidget> m_window;
};
