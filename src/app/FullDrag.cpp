/*
 * Lets a window be moved by dragging its background, keeping its state in dynamic properties.
 * setMovable stores a flag on the window and installs one shared Mover event filter, and
 * applyRectControlBlocker flags controls. pressMovesWindow reads both flags. For a left press the
 * window itself receives, it walks from the child under the cursor up to the window, and if no
 * blocker lies on that chain the filter starts a system move and consumes the press.
 */
#include "app/FullDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>
#include <QWindow>

namespace FullDrag {
namespace {

constexpr const char *kMovableProperty = "fullDragMovable";
constexpr const char *kBlockerProperty = "fullDragBlocker";

// Watches the presses that reach a movable window.
class Mover : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton || !pressMovesWindow(window, press->position().toPoint()))
            return false;
        // windowHandle is null for a widget without a native window yet; the press is still
        // consumed.
        if (QWindow *handle = window->windowHandle())
            handle->startSystemMove();
        return true;
    }
};

Mover *mover()
{
    // A single parentless Mover serves every window and is never deleted.
    static Mover *m = new Mover;
    return m;
}

} // namespace

void applyToWindow(QWidget *window, const QList<QWidget *> &blockers)
{
    setMovable(window, true);
    for (QWidget *control : blockers)
        applyRectControlBlocker(control);
}

void setMovable(QWidget *window, bool movable)
{
    if (!window)
        return;
    window->setProperty(kMovableProperty, movable);
    // The filter is removed first, so turning moving off detaches it, and repeated calls leave at
    // most one installation.
    window->removeEventFilter(mover());
    if (movable)
        window->installEventFilter(mover());
}

bool isMovable(const QWidget *window)
{
    return window && window->property(kMovableProperty).toBool();
}

void applyRectControlBlocker(QWidget *control)
{
    if (control)
        control->setProperty(kBlockerProperty, true);
}

bool pressMovesWindow(const QWidget *window, const QPoint &pos)
{
    if (!isMovable(window))
        return false;
    // A press on empty background gives childAt null, so the loop is skipped and the press moves
    // the window. A press on a label inside a blocker walks up to the blocker and returns false.
    for (const QWidget *w = window->childAt(pos); w && w != window; w = w->parentWidget()) {
        if (w->property(kBlockerProperty).toBool())
            return false;
    }
    return true;
}

} // namespace FullDrag
