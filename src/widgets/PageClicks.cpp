#include "widgets/PageClicks.h"

#include "widgets/LumoCocoaAnimation.h"

#include <QGuiApplication>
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
        // The page that slid in is shown from the slide's end on.
        connect(slide, &LumoCocoaAnimation::AnimationFinished, this, [this] { ++m_showing; });
    }
    // Presses reach the native window first, which a widget has from its first showing on.
    window->installEventFilter(this);
    watchNativeWindow();
}

void PageClicks::watchNativeWindow()
{
    // A window given a new parent gets a new native window.
    QWindow *native = m_window->windowHandle();
    if (!native || native == m_native)
        return;
    native->installEventFilter(this);
    m_native = native;
}

bool PageClicks::sliding() const
{
    return std::any_of(m_slides.begin(), m_slides.end(), [](const QPointer<LumoCocoaAnimation> &slide) {
        return slide && slide->isRunning();
    });
}

bool PageClicks::secondPressOnAnotherPage(const Press &earlier, const Press &press, int interval, int distance)
{
    return press.showing != earlier.showing && press.timestamp >= earlier.timestamp
           && press.timestamp - earlier.timestamp <= quint64(interval)
           && (press.position - earlier.position).manhattanLength() <= distance;
}

bool PageClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            watchNativeWindow();
        return false;
    }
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
