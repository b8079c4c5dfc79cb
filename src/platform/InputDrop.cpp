#include "platform/InputDrop.h"

#include <QAccessible>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>
#include <QVariant>
#include <QWindow>

#include <vector>

namespace {

// Input the window system hands to a window, which passes it on to its widgets.
bool isWindowInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Input that reaches its object without passing a window first: shortcuts, typed text from
// an input method, gestures.
bool isObjectInput(QEvent::Type type)
{
    return type == QEvent::Shortcut || type == QEvent::InputMethod || type == QEvent::Gesture
           || type == QEvent::GestureOverride;
}

// One per drop alive: the windows opened during it, which take input, and its ways out.
struct Drop {
    QList<QPointer<QWindow>> opened;
    InputDrop::WayOut wayOut;
};

// A window on screen when a hold began: how many holds keep its close, and whether the
// window system asked for one meanwhile.
struct Kept {
    QPointer<QWindow> window;
    int holds = 0;
    bool closeAsked = false;
};

// On the application from its start on, so that it sees an event before the window it is
// meant for; filters added later (tests' watches) see it before this one. Input is dropped
// where it enters, at the window; a window that opens during the wait (a question asked
// meanwhile) takes it, or nobody could answer. A hold made inside such a window drops its
// input again.
class Dropper : public QObject
{
public:
    std::vector<Drop> drops;
    std::vector<Kept> kept;
    // Windows shown for a wait on behalf of the window under them.
    QList<QPointer<QWindow>> waitWindows;
    InputDrop::QuietClick quietClick;

    void hold(const QList<QPointer<QWindow>> &windows)
    {
        for (const QPointer<QWindow> &window : windows) {
            if (Kept *k = keptOf(window))
                ++k->holds;
            else
                kept.push_back({window, 1, false});
        }
    }

    // Closes asked while a window was held are carried out once nothing holds it: the same
    // road the window system's close takes, so its window's close handler sees one close.
    void release(const QList<QPointer<QWindow>> &windows)
    {
        QList<QPointer<QWindow>> toClose;
        for (const QPointer<QWindow> &window : windows) {
            Kept *k = keptOf(window);
            if (!k || --k->holds > 0)
                continue;
            if (k->closeAsked)
                toClose.append(k->window);
        }
        std::erase_if(kept, [](const Kept &k) { return k.holds <= 0 || !k.window; });
        for (const QPointer<QWindow> &window : toClose) {
            if (window && window->isVisible())
                window->close();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close)
            return keepClose(watched, event);
        if (drops.empty())
            return false;
        if (type == QEvent::Timer && watched->inherits("QAbstractButton"))
            return clickDropped(watched, event);
        if (watched->isWindowType()) {
            auto *window = static_cast<QWindow *>(watched);
            if (type == QEvent::Show && !openedMeanwhile(window))
                drops.back().opened.append(window);
            if (!isWindowInput(type) || openedMeanwhile(window) || leadsOut(window, event))
                return false;
            // Taken by the window: no shortcut is looked for.
            if (type == QEvent::ShortcutOverride)
                event->accept();
            return true;
        }
        return isObjectInput(type) && !openedMeanwhile(QGuiApplication::focusWindow());
    }

private:
    // The window's close event comes first; its widget's comes within it, spontaneous when
    // the window system asked (a close() call is not).
    bool keepClose(QObject *watched, QEvent *event)
    {
        if (watched->isWindowType()) {
            m_closing = static_cast<QWindow *>(watched);
            return false;
        }
        Kept *k = event->spontaneous() ? keptOf(closedFor(m_closing)) : nullptr;
        if (!k)
            return false;
        k->closeAsked = true;
        // Ignored, not only eaten: an eaten close event still counts as accepted.
        event->ignore();
        return true;
    }

    // A wait window's close is one of the window it stands for, while that is held: closing
    // only the wait window would hide the wait and leave the window.
    QWindow *closedFor(QWindow *window)
    {
        QWindow *under = window ? window->transientParent() : nullptr;
        if (under && waitWindows.contains(window) && keptOf(under))
            return under;
        return window;
    }

    // A button clicks later on a timer after an accessibility press action (and an auto-repeat
    // each turn): on a held window the click ends there, its handler not run and the button
    // left as it was, or the handler would run inside the wait.
    bool clickDropped(QObject *button, QEvent *event)
    {
        const QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
        if (access && openedMeanwhile(access->window()))
            return false;
        if (quietClick) {
            quietClick(button, event);
            return true;
        }
        const QSignalBlocker quiet(button);
        const QVariant checked = button->property("checked");
        button->event(event);
        button->setProperty("checked", checked);
        return true;
    }

    // A press on a way out goes through, and so does the rest of that click.
    bool leadsOut(QWindow *window, QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const InputDrop::WayOut &wayOut = drops.back().wayOut;
            m_pressedOut = mouse->button() == Qt::LeftButton && wayOut && wayOut(window, mouse->position());
            return m_pressedOut;
        }
        if (type == QEvent::MouseButtonRelease && m_pressedOut) {
            m_pressedOut = false;
            return true;
        }
        return false;
    }

public:
    Kept *keptOf(QWindow *window)
    {
        for (Kept &k : kept) {
            if (window && k.window == window)
                return &k;
        }
        return nullptr;
    }

private:
    bool openedMeanwhile(QWindow *window) const
    {
        for (; window; window = window->transientParent()) {
            for (const QPointer<QWindow> &w : drops.back().opened) {
                if (w == window)
                    return true;
            }
        }
        return false;
    }

    QPointer<QWindow> m_closing;
    bool m_pressedOut = false;
};

QPointer<Dropper> dropper;

void installDropper()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || dropper)
        return;
    dropper = new Dropper;
    dropper->setParent(app);
    app->installEventFilter(dropper);
}
Q_COREAPP_STARTUP_FUNCTION(installDropper)

// Ends a drop's hold on the windows' closes once the handler that waited is done: deleted
// (deleteLater) when control is back in the event loop that ran the handler, not in the
// loops of the messages the handler shows after the wait. A wait before the first event
// loop has no such handler: what it kept is carried out once that loop starts.
class Release : public QObject
{
public:
    explicit Release(QList<QPointer<QWindow>> windows)
        : m_windows(std::move(windows))
    {
    }
    ~Release() override
    {
        if (dropper)
            dropper->release(m_windows);
    }

private:
    QList<QPointer<QWindow>> m_windows;
};

// The windows on screen: those a wait begun now holds.
QList<QPointer<QWindow>> shownWindows()
{
    QList<QPointer<QWindow>> shown;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            shown.append(window);
    }
    return shown;
}

} // namespace

InputDrop::InputDrop()
    : InputDrop(WayOut())
{
}

InputDrop::InputDrop(WayOut wayOut)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    installDropper();
    const QList<QPointer<QWindow>> shown = shownWindows();
    dropper->drops.push_back({{}, std::move(wayOut)});
    dropper->hold(shown);
    m_release = new Release(shown);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

InputDrop::~InputDrop()
{
    if (!m_release)
        return;
    QGuiApplication::restoreOverrideCursor();
    const QList<QPointer<QWindow>> inner = dropper->drops.back().opened;
    dropper->drops.pop_back();
    m_release->deleteLater();
    if (!dropper->drops.empty())
        // Opened during the outer hold too.
        dropper->drops.back().opened.append(inner);
}

void InputDrop::markWaitWindow(QWindow *window)
{
    installDropper();
    if (dropper && window && !dropper->waitWindows.contains(window)) {
        dropper->waitWindows.removeAll(nullptr);
        dropper->waitWindows.append(window);
    }
}

void InputDrop::setQuietClick(QuietClick run)
{
    installDropper();
    if (dropper)
        dropper->quietClick = std::move(run);
}

bool InputDrop::closeKept(QWindow *window)
{
    const Kept *k = dropper ? dropper->keptOf(window) : nullptr;
    return k && k->closeAsked;
}
