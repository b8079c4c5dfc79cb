#include "WindowSystem.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Qt's window-system entry points, as its private header declares them (that header is not
// installed); the library exports them.
class QWindowSystemInterface
{
public:
    class AsynchronousDelivery;
    template <typename Delivery>
    static bool handleCloseEvent(QWindow *window);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString &text,
                               bool autorep, ushort count);
    template <typename Delivery>
    static bool handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
    // The number of window-system events queued and not yet delivered.
    static int windowSystemEventsQueued();
    template <typename Delivery>
    static bool handleMouseEvent(QWindow *window, ulong timestamp, const QPointF &local, const QPointF &global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
};

namespace TestSupport {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

void queueWindowClose(QWidget *window)
{
    // The close goes to the top-level window's native handle, as a title-bar close would.
    QWindowSystemInterface::handleCloseEvent<Queued>(window->window()->windowHandle());
}

void queueKey(QWidget *window, int key)
{
    QWindow *native = window->window()->windowHandle();
    // Escape carries its control character as text; other keys queued here carry none.
    const QString text = key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString();
    // The press and the release are queued in that order and delivered in that order.
    QWindowSystemInterface::handleKeyEvent<Queued>(native, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    QWindowSystemInterface::handleKeyEvent<Queued>(native, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
}

namespace {

// A left-button press and release at `at` in `widget`'s coordinates, each handed to `send`
// with the native window, the points, the buttons held and the event's type.
template <typename Send>
void pressAndRelease(QWidget *widget, const QPoint &at, const Send &send)
{
    QWidget *top = widget->window();
    // Events go to the top level's native window, so the point is mapped into its coordinates:
    // (5,5) in a child placed at (10,20) gives (15,25).
    const QPointF local = widget->mapTo(top, at);
    const QPointF global = widget->mapToGlobal(at);
    // The press holds the left button; the release reports none held.
    for (const auto &[type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                        std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}})
        send(top->windowHandle(), local, global, buttons, type);
}

} // namespace

void queueClick(QWidget *widget, const QPoint &at)
{
    pressAndRelease(widget, at, [](QWindow *w, const QPointF &local, const QPointF &global, Qt::MouseButtons buttons,
                                   QEvent::Type type) {
        QWindowSystemInterface::handleMouseEvent<Queued>(w, local, global, buttons, Qt::LeftButton, type,
                                                         Qt::NoModifier, Qt::MouseEventNotSynthesized);
    });
}

void queueClick(QWidget *widget, const QPoint &at, ulong timestamp)
{
    pressAndRelease(widget, at, [timestamp](QWindow *w, const QPointF &local, const QPointF &global,
                                            Qt::MouseButtons buttons, QEvent::Type type) {
        // The press and the release carry the same timestamp.
        QWindowSystemInterface::handleMouseEvent<Queued>(w, timestamp, local, global, buttons, Qt::LeftButton, type,
                                                         Qt::NoModifier, Qt::MouseEventNotSynthesized);
    });
}

void queueText(QWidget *window, const QString &text)
{
    QWindow *native = window->window()->windowHandle();
    for (const QChar c : text) {
        // Letters map up from Qt::Key_A by their upper case ('c' gives Key_A + 2) while the text
        // keeps the case typed; other characters use their code point as the key.
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<Queued>(native, type, key, Qt::NoModifier, QString(c), false, 1);
    }
}

bool inputHandedIn()
{
    // Zero means every queued close, key and click has been delivered.
    return QWindowSystemInterface::windowSystemEventsQueued() == 0;
}

CloseWatch::CloseWatch(std::function<QWidget *()> find, std::function<bool()> during)
    : m_find(std::move(find))
    , m_during(std::move(during))
{
    // On the application object the filter sees each object's events before that object's own
    // filters do.
    QCoreApplication::instance()->installEventFilter(this);
}

CloseWatch::~CloseWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CloseWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The window is looked up at each event until find names one; the QPointer turns null if that
    // window is destroyed, and the lookup starts again.
    if (!m_window)
        m_window = m_find();
    if (!m_window || watched != m_window)
        return false;
    // The window system's close comes to the widget as a spontaneous event; a close() call not.
    if (event->type() == QEvent::Close && event->spontaneous() && !closedDuring)
        closedDuring = m_during();
    // Only the first hide is noted; later ones leave hiddenDuring as it is.
    if (event->type() == QEvent::Hide && !hiddenDuring)
        hiddenDuring = m_during();
    // Every event goes on to its target; the filter only watches.
    return false;
}

ClosedWhile closeWhileRunning(QWidget *window, const Handshake &standIn, const std::function<void()> &start)
{
    ClosedWhile result;
    const QPointer<QWidget> closing(window);
    {
        // The hook goes with this call: it holds the result.
        QObject hooks;
        standIn.whenStarted(&hooks, [&] {
            if (!closing)
                return;
            queueWindowClose(closing);
            result.asked = true;
        });
        // start is posted to run from inside the application loop, which begins only at
        // runApplication below.
        QTimer::singleShot(0, window, start);
        QTimer lost;
        lost.setSingleShot(true);
        // If nothing ends the loop within a minute it exits with 1, the value exitCode starts
        // with.
        QObject::connect(&lost, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        lost.start(60000);
        // runApplication also drops any quit still queued once the loop has ended.
        result.exitCode = runApplication();
    }
    return result;
}

} // namespace TestSupport
