#pragma once

// Held by every wait that runs the event loop inside a handler (an administrator command,
// the PDF reader, the connection check, a listing, a web page): the keys, clicks, wheel
// turns, touches, shortcuts, context menus and drags the user gives the application's
// windows meanwhile are dropped. Kept for later they would land on whatever the window
// shows by then, such as the next page's button at the same place. The pointer shows a
// wait cursor. A window that opens during the wait (a question asked meanwhile) takes
// input and closes as usual.
//
// The window manager's close of a window that was on screen when the wait began is kept,
// not only during the wait but until the handler that started it is done (after the
// messages it still shows); then it is carried out, as the window manager would have.
// So no handler finds its window closed by the window manager, or the application ended,
// in the middle of a wait; a window a modal one blocks gets no close from Qt at all, which
// is why a wait's own sheet blocks nothing. Closes the program asks for itself (close()
// calls, Escape) and deletions are not kept here. Holds nest; one made outside the
// application's main thread does nothing.
//
// A wait the user may leave names its ways out (Back, another tab): a left-button press
// that `wayOut` says lands on one goes through with its release; all other input is
// dropped, and so is a button's click an accessibility press action asked for. An
// accessibility toggle action (what a screen reader offers for a check box or any other
// checkable button) is not: it changes the button at once, with no event to catch.
#include <QPointF>

#include <functional>

class QEvent;
class QObject;
class QWindow;

class InputDrop
{
public:
    InputDrop();
    using WayOut = std::function<bool(QWindow *window, const QPointF &at)>;
    explicit InputDrop(WayOut wayOut);
    ~InputDrop();
    // Whether the window system asked to close `window` while a hold kept it: a handler
    // whose window's close means "stop" (a prompt's Quit) leaves its result alone then.
    static bool closeKept(QWindow *window);
    // `window` is shown for waits on behalf of the window under it (its transient parent), a
    // "Please wait" sheet: the window system's close of it while that window is held counts
    // as that window's close, kept and carried out with it.
    static void markWaitWindow(QWindow *window);
    // How a held window's button runs the click a timer brings (`timer`) so that nobody
    // hears it and the button is left as it was. Without one the button alone is silenced;
    // the segmented control sets one that silences its button group too and keeps its
    // choice.
    using QuietClick = std::function<void(QObject *button, QEvent *timer)>;
    static void setQuietClick(QuietClick run);

    InputDrop(const InputDrop &) = delete;
    InputDrop &operator=(const InputDrop &) = delete;

private:
    // Ends the hold on the windows' closes; null when nothing is held.
    QObject *m_release = nullptr;
};
