#include "CutControls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <functional>

namespace TestSupport {

namespace {

// What a user reads or works: panels, pages, canvases and rectangles lie behind controls and
// may reach past the window's edge by design, as panels do below the window's height.
bool isControl(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSlider *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w);
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QStringList cutControls(const QWidget *window)
{
    QStringList found;
    // `seen`: the part of the window that `parent`'s children can show in, in window coordinates.
    const std::function<void(const QWidget *, const QRect &)> walk = [&](const QWidget *parent, const QRect &seen) {
        for (const QObject *child : parent->children()) {
            const auto *w = qobject_cast<const QWidget *>(child);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            const QRect rect(w->mapTo(window, QPoint()), w->size());
            const QRect part = rect & seen;
            if (part.isEmpty())
                continue;
            // A frame line may meet the edge, as the window's bars do: what the frame holds
            // must show whole.
            const auto *frame = qobject_cast<const QFrame *>(w);
            const int line = frame ? frame->frameWidth() : 0;
            if (!seen.contains(rect.adjusted(line, line, -line, -line)) && isControl(w))
                found << QStringLiteral("%1 (%2) at %3, seen %4")
                             .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), describe(rect),
                                  describe(part));
            const auto *area = qobject_cast<const QAbstractScrollArea *>(parent);
            if (area && area->viewport() == w)
                continue;
            walk(w, part);
        }
    };
    walk(window, window->rect());
    return found;
}

} // namespace TestSupport
