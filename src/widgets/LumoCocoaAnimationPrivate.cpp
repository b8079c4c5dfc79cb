#include "widgets/LumoCocoaAnimationPrivate.h"

#include "platform/InputDrop.h"
#include "widgets/WindowLayout.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

namespace {

// Runs beside the property animations for the whole duration: it gives an empty run its
// length and reports the progress marks as the run's time passes them.
class ProgressClock : public QAbstractAnimation
{
public:
    ProgressClock(int ms, QList<double> marks, std::function<void(float)> reached, QObject *parent)
        : QAbstractAnimation(parent)
        , m_ms(ms)
        , m_marks(std::move(marks))
        , m_reached(std::move(reached))
    {
        std::stable_sort(m_marks.begin(), m_marks.end());
    }

    int duration() const override { return m_ms; }

protected:
    void updateCurrentTime(int currentTime) override
    {
        const double progress = m_ms > 0 ? double(currentTime) / m_ms : 1.0;
        // A mark handler may stop the run; marks after that are not reached.
        while (m_next < m_marks.size() && float(m_marks.at(m_next)) <= progress
               && !(group() && group()->state() == QAbstractAnimation::Stopped)) {
            m_reached(float(m_marks.at(m_next++)));
        }
    }

private:
    int m_ms;
    QList<double> m_marks;
    qsizetype m_next = 0;
    std::function<void(float)> m_reached;
};

QEasingCurve easingFor(int curve)
{
    switch (curve) {
    case 1:
        return QEasingCurve::InQuad;
    case 2:
        return QEasingCurve::OutQuad;
    case 3:
        return QEasingCurve::Linear;
    default:
        // Ease in-out, also the platform's curve for a value it does not know.
        return QEasingCurve::InOutQuad;
    }
}

template <typename Map>
auto findItem(Map &map, const QWidget *item)
{
    return std::find_if(map.begin(), map.end(), [item](const auto &entry) { return entry.first == item; });
}

} // namespace

LumoCocoaAnimationPrivate::LumoCocoaAnimationPrivate(QObject *parent)
    : LumoCocoaDelegate(parent)
{
}

LumoCocoaAnimationPrivate::~LumoCocoaAnimationPrivate()
{
    // An animator destroyed mid-run tells nobody, its owner is going away with it; the
    // items stay where the run left them.
    ForgetDelegate();
    if (animationRef) {
        animationRef->disconnect();
        animationRef->stop();
        updateControlProperties(true);
    }
    reset();
}

std::optional<LumoCocoaAnimationPrivate::NSRect> LumoCocoaAnimationPrivate::queuedFrame(const QWidget *item) const
{
    const auto it = findItem(moveResizedItems, item);
    if (it == moveResizedItems.end())
        return std::nullopt;
    return it->second;
}

std::optional<bool> LumoCocoaAnimationPrivate::queuedFade(const QWidget *item) const
{
    const auto it = findItem(fadedItems, item);
    if (it == fadedItems.end())
        return std::nullopt;
    return it->second;
}

void LumoCocoaAnimationPrivate::animationFinished(bool)
{
}

void LumoCocoaAnimationPrivate::animationReachedMark(float)
{
}

void LumoCocoaAnimationPrivate::Fade(QWidget *item, bool fadeIn)
{
    if (!item)
        return;
    const auto it = findItem(fadedItems, item);
    if (it != fadedItems.end())
        it->second = fadeIn;
    else
        fadedItems.emplace_back(item, fadeIn);
}

void LumoCocoaAnimationPrivate::MoveOrResizeView(QWidget *item, int left, int top, int width, int height)
{
    if (!item)
        return;
    auto it = findItem(moveResizedItems, item);
    if (it == moveResizedItems.end())
        it = moveResizedItems.insert(moveResizedItems.end(), {item, NSRect{}});
    NSRect &r = it->second;
    if (left != kNotSet)
        r.x = float(left);
    if (top != kNotSet)
        r.y = float(top);
    if (width >= 0)
        r.width = float(width);
    if (height >= 0)
        r.height = float(height);
}

void LumoCocoaAnimationPrivate::StartAnimation(double duration, int curve, bool blocking, const QList<double> &marks)
{
    if (animationRef)
        return;

    // At least a millisecond: a run always ends from the event loop, never inside this
    // call, so a handler that chains runs does not recurse.
    const int ms = std::max(1, int(duration * 1000.0 + 0.5));
    // Not a child of the animator: a handler may delete the animator from inside the
    // group's own end signal.
    auto *group = new QParallelAnimationGroup;
    addItemAnimations(group, easingFor(curve), ms);

    const quintptr receiver = DelegateReference();
    group->addAnimation(new ProgressClock(ms, marks, [receiver](float mark) {
        delegate_animation_didReachProgressMark(receiver, mark);
    }, group));
    connect(group, &QAbstractAnimation::finished, group, [receiver] { delegate_animationDidEnd(receiver); });

    animationRef = group;
    const quint64 run = ++runSerial;
    group->start();

    if (!blocking)
        return;
    if (runSerial == run && animationRef) {
        QEventLoop loop;
        QEventLoop *outer = std::exchange(blockingLoop, &loop);
        // Input held for later would land on what the run brought in under the pointer.
        const InputDrop busy;
        loop.exec();
        blockingLoop = outer;
    }
    // The loop can also end because the application quits: the run still ends once. A
    // run that an AnimationFinished handler started meanwhile is left alone.
    if (runSerial == run && animationRef)
        _animationFinished(false);
}

void LumoCocoaAnimationPrivate::StopAnimation()
{
    if (!animationRef)
        return;
    animationRef->disconnect();
    animationRef->stop();
    delegate_animationDidStop(DelegateReference());
}

void LumoCocoaAnimationPrivate::addItemAnimations(QParallelAnimationGroup *group, const QEasingCurve &easing, int ms)
{
    std::vector<QPointer<QWidget>> items;
    for (const auto &[item, fadeIn] : fadedItems)
        items.push_back(item);
    for (const auto &[item, frame] : moveResizedItems) {
        if (std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }

    const auto animate = [&](QObject *target, const QByteArray &property, const QVariant &from, const QVariant &to) {
        auto *a = new QPropertyAnimation(target, property, group);
        a->setDuration(ms);
        a->setEasingCurve(easing);
        a->setStartValue(from);
        a->setEndValue(to);
        group->addAnimation(a);
    };

    for (const QPointer<QWidget> &item : items) {
        if (!item)
            continue;
        RunItem run{item, std::nullopt, queuedFade(item), nullptr};

        if (run.fadeIn) {
            const bool in = *run.fadeIn;
            if (item->isWindow()) {
                if (in) {
                    item->setWindowOpacity(0.0);
                    item->show();
                }
                animate(item, "windowOpacity", item->windowOpacity(), in ? 1.0 : 0.0);
            } else if (!item->graphicsEffect()) {
                run.effect = new QGraphicsOpacityEffect(item);
                run.effect->setOpacity(in ? 0.0 : 1.0);
                item->setGraphicsEffect(run.effect);
                if (in)
                    item->show();
                animate(run.effect, "opacity", run.effect->opacity(), in ? 1.0 : 0.0);
            } else if (in) {
                // A widget with an effect of its own is not faded, only shown or hidden.
                item->show();
            }
        }

        if (const auto r = queuedFrame(item)) {
            const QRect current = item->geometry();
            // Targets of controls are in window coordinates; geometry is in the parent's.
            const QPoint offset = item->isWindow() ? QPoint()
                                                   : item->parentWidget()->mapTo(item->window(), QPoint(0, 0));
            QRect end = current;
            if (r->x != kNotSet)
                end.moveLeft(int(r->x) - offset.x());
            if (r->y != kNotSet)
                end.moveTop(int(r->y) - offset.y());
            // Only the bottom edge follows a new height: the top edge stays.
            if (r->width >= 0)
                end.setWidth(int(r->width));
            if (r->height >= 0)
                end.setHeight(int(r->height));
            if (!item->isWindow())
                run.endFrame = end;
            if (item->isWindow() && item->minimumSize() == item->maximumSize()) {
                // A window the user cannot resize stays so at every step.
                auto *a = new QVariantAnimation(group);
                a->setDuration(ms);
                a->setEasingCurve(easing);
                a->setStartValue(current);
                a->setEndValue(end);
                connect(a, &QVariantAnimation::valueChanged, item, [window = item.data()](const QVariant &value) {
                    const QRect frame = value.toRect();
                    WindowLayout::resizeFixedWindow(window, frame.size());
                    window->setGeometry(frame);
                });
                group->addAnimation(a);
            } else {
                animate(item, "geometry", current, end);
            }
        }
        runItems.push_back(run);
    }
}

LumoCocoaAnimationPrivate *LumoCocoaAnimationPrivate::owner(quintptr receiver)
{
    return qobject_cast<LumoCocoaAnimationPrivate *>(ObjectForID(receiver));
}

void LumoCocoaAnimationPrivate::delegate_animationDidEnd(quintptr receiver)
{
    if (auto *o = owner(receiver))
        o->_animationFinished(false);
}

void LumoCocoaAnimationPrivate::delegate_animationDidStop(quintptr receiver)
{
    if (auto *o = owner(receiver))
        o->_animationFinished(true);
}

void LumoCocoaAnimationPrivate::delegate_animation_didReachProgressMark(quintptr receiver, float progress)
{
    if (auto *o = owner(receiver))
        o->_animationReachedMark(progress);
}

void LumoCocoaAnimationPrivate::_animationFinished(bool stopped)
{
    updateControlProperties(stopped);
    reset();
    if (blockingLoop)
        blockingLoop->quit();
    animationFinished(stopped);
}

void LumoCocoaAnimationPrivate::_animationReachedMark(float mark)
{
    animationReachedMark(mark);
}

void LumoCocoaAnimationPrivate::updateControlProperties(bool stopped)
{
    for (const RunItem &run : runItems) {
        if (!run.item)
            continue;
        // A stopped run leaves each control where it was stopped; a finished one puts it
        // exactly on its target.
        if (run.endFrame && !stopped)
            run.item->setGeometry(*run.endFrame);
        if (!run.fadeIn)
            continue;
        // A fade, finished or stopped, leaves its item fully shown or hidden, never half
        // transparent.
        if (!*run.fadeIn)
            run.item->hide();
        if (run.item->isWindow())
            run.item->setWindowOpacity(1.0);
        else if (run.effect && run.item->graphicsEffect() == run.effect)
            run.item->setGraphicsEffect(nullptr);
    }
}

void LumoCocoaAnimationPrivate::reset()
{
    moveResizedItems.clear();
    fadedItems.clear();
    runItems.clear();
    if (animationRef) {
        QParallelAnimationGroup *group = std::exchange(animationRef, nullptr);
        group->disconnect();
        group->stop();
        // The end message may come from inside this group's own signal.
        group->deleteLater();
    }
}
