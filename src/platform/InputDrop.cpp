#include "platform/InputDrop.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QThread>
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

// On the application, so it sees an event before the window it is meant for. Input is
// dropped where it enters, at the window; a window that opens during the wait (a question
// asked meanwhile) takes it, or nobody could answer. One list of such windows per hold:
// a hold made inside such a window drops its input again.
class Dropper : public QObject
{
public:
    std::vector<QList<QPointer<QWindow>>> opened;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched->isWindowType()) {
            auto *window = static_cast<QWindow *>(watched);
            if (type == QEvent::Show && !openedMeanwhile(window))
                opened.back().append(window);
            if (!isWindowInput(type) || openedMeanwhile(window))
                return false;
            // Taken by the window: no shortcut is looked for.
            if (type == QEvent::ShortcutOverride)
                event->accept();
            return true;
        }
        return isObjectInput(type) && !openedMeanwhile(QGuiApplication::focusWindow());
    }

private:
    bool openedMeanwhile(QWindow *window) const
    {
        for (; window; window = window->transientParent()) {
            for (const QPointer<QWindow> &w : opened.back()) {
                if (w == window)
                    return true;
            }
        }
        return false;
    }
};

Dropper *dropper = nullptr;

} // namespace

InputDrop::InputDrop()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    m_held = true;
    if (!dropper) {
        dropper = new Dropper;
        app->installEventFilter(dropper);
    }
    dropper->opened.emplace_back();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

InputDrop::~InputDrop()
{
    if (!m_held)
        return;
    QGuiApplication::restoreOverrideCursor();
    const QList<QPointer<QWindow>> inner = dropper->opened.back();
    dropper->opened.pop_back();
    if (dropper->opened.empty()) {
        delete dropper;
        dropper = nullptr;
        return;
    }
    // Opened during the outer hold too.
    dropper->opened.back().append(inner);
}
