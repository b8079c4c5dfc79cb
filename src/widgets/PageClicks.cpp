#include "widgets/PageClicks.h"

#include "widgets/LumoCocoaAnimation.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>

PageClicks::PageClicks(QWidget *window, const QList<QStackedWidget *> &panels, const QList<LumoCocoaAnimation *> &slides)
    : QObject(window)
    , m_window(window)
{
    for (QStackedWidget *panel : panels)
        connect(panel, &QStackedWidget::currentChanged, this, [this] { ++m_showing; });
    for (LumoCocoaAnimation *slide : slides) {
        m_slides.append(slide);
        // The page that slid in is shown from the slide's end on. The window's own handler,
        // connected before, has enabled its buttons by then.
        connect(slide, &LumoCocoaAnimation::AnimationFinished, this, [this] {
            ++m_showing;
            focusAfterSlide();
        });
    }
    // Presses reach the native window first, keys and the focus the controls themselves,
    // and shortcuts the focused one first: the application's filter sees them all.
    qApp->installEventFilter(this);
}

bool PageClicks::sliding() const
{
    return std::any_of(m_slides.begin(), m_slides.end(), [](const QPointer<LumoCocoaAnimation> &slide) {
        return slide && slide->isRunning();
    });
}

bool PageClicks::onScreen(const QWidget *control)
{
    QRect area = control->rect();
    for (const QWidget *w = control; !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        area = area.translated(w->pos()) & w->parentWidget()->rect();
    return !area.isEmpty();
}

bool PageClicks::ofWindow(const QObject *object) const
{
    if (object == m_window->windowHandle())
        return true;
    return object->isWidgetType() && static_cast<const QWidget *>(object)->window() == m_window;
}

bool PageClicks::takesFocus(const QWidget *control) const
{
    return control != m_window && control->window() == m_window
           && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control->focusProxy()
           && control->isVisibleTo(m_window) && control->isEnabled() && onScreen(control);
}

QWidget *PageClicks::nextOnScreen(QWidget *from, bool forward) const
{
    for (QWidget *w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (takesFocus(w))
            return w;
    }
}

bool PageClicks::focusLeftTheScreen(QWidget *control, Qt::FocusReason reason)
{
    if (control == m_window || onScreen(control))
        return false;
    if (QWidget *to = nextOnScreen(control, reason != Qt::BacktabFocusReason))
        to->setFocus(reason);
    else
        control->clearFocus();
    return true;
}

void PageClicks::focusAfterSlide()
{
    QWidget *focus = m_window->focusWidget();
    if (focus && onScreen(focus))
        return;
    // The page that came in, from its first control on.
    if (QWidget *to = nextOnScreen(m_window, true))
        to->setFocus(Qt::OtherFocusReason);
    else if (focus)
        focus->clearFocus();
}

bool PageClicks::secondPressOnAnotherPage(const Press &earlier, const Press &press, int interval, int distance)
{
    return press.showing != earlier.showing && press.timestamp >= earlier.timestamp
           && press.timestamp - earlier.timestamp <= quint64(interval)
           && (press.position - earlier.position).manhattanLength() <= distance;
}

bool PageClicks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // A key given during a slide was meant for the page leaving or not there yet. An
        // override taken here keeps the shortcuts from the key, too.
        return sliding() && ofWindow(watched);
    case QEvent::FocusIn:
        return watched->isWidgetType() && ofWindow(watched)
               && focusLeftTheScreen(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
    default:
        break;
    }
    // A widget's native window is made at its first showing, and made anew for a new parent.
    if (!watched->isWindowType() || watched != m_window->windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Press press{mouse->timestamp(), mouse->position().toPoint(), m_showing};
        const QStyleHints *hints = QGuiApplication::styleHints();
        if (sliding()
            || (m_lastPress
                && secondPressOnAnotherPage(*m_lastPress, press, hints->mouseDoubleClickInterval(),
                                            hints->mouseDoubleClickDistance()))) {
            m_dropping = true;
            return true;
        }
        m_dropping = false;
        if (event->type() == QEvent::MouseButtonPress)
            m_lastPress = press;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_dropping) {
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                m_dropping = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
