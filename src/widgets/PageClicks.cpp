#include "widgets/PageClicks.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleHints>
#include <QWindow>

PageClicks::PageClicks(QWindow *window, const QList<QStackedWidget *> &panels)
    : QObject(window)
{
    window->installEventFilter(this);
    for (QStackedWidget *panel : panels)
        connect(panel, &QStackedWidget::currentChanged, this, [this] { ++m_showing; });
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
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Press press{mouse->timestamp(), mouse->position().toPoint(), m_showing};
        const QStyleHints *hints = QGuiApplication::styleHints();
        if (m_lastPress
            && secondPressOnAnotherPage(*m_lastPress, press, hints->mouseDoubleClickInterval(),
                                        hints->mouseDoubleClickDistance())) {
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
