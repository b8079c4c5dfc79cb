/*
 * Lists how far a window's frame, border and title bar included, passes each edge of its screen's
 * available area.
 */
#include "OnScreen.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace TestSupport {

namespace {

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QStringList outsideScreen(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect area = window->screen()->availableGeometry();
    // Each value is how far the frame passes that edge outward: frame top 20 against area top 32
    // gives 12, and an edge inside gives zero or less and is skipped.
    const struct {
        const char *edge;
        int by;
    } edges[] = {
        {"top", area.top() - frame.top()},
        {"left", area.left() - frame.left()},
        {"bottom", frame.bottom() - area.bottom()},
        {"right", frame.right() - area.right()},
    };
    QStringList out;
    for (const auto &e : edges) {
        if (e.by > 0)
            out << QStringLiteral("%1: frame %2, its %3 edge %4 px beyond the screen's area %5")
                       .arg(window->objectName(), text(frame), QLatin1String(e.edge))
                       .arg(e.by)
                       .arg(text(area));
    }
    return out;
}

} // namespace TestSupport
