#pragma once

#include <QPointer>
#include <QWidget>

// Held by a window's handler over its waits and message boxes: a close asked meanwhile, by
// the window manager, Escape, a Close button or a close() call, is kept and carried out once
// the outermost hold on that window ends, and so is its deletion; no handler finds its window
// freed under it, nor closed by a close request. Each wait keeps the window manager's close
// by itself (InputDrop); a handler holds its window for the rest: closes the program asks
// for, such as a quit request closing every window while the handler's questions are up.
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
