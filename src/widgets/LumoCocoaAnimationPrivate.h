#pragma once

#include "widgets/LumoCocoaDelegate.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QEventLoop;
class QGraphicsOpacityEffect;
class QParallelAnimationGroup;

// The animator's bookkeeping: the queue of fades, moves and resizes, the run built from it
// on Qt's property animations, and the finishing path every run ends through.
class LumoCocoaAnimationPrivate : public LumoCocoaDelegate
{
    Q_OBJECT
public:
    // Marker of a coordinate that is not set (keep the current one); any negative width or
    // height means the size is not set.
    static constexpr int kNotSet = -65535;

    // A queued target: left and top in the coordinates of the item's window content (of the
    // screen for a window), width and height.
    struct NSRect {
        float x = kNotSet;
        float y = kNotSet;
        float width = -1;
        float height = -1;
        friend bool operator==(const NSRect &, const NSRect &) = default;
    };

    ~LumoCocoaAnimationPrivate() override;

    bool isRunning() const { return animationRef != nullptr; }
    bool queueIsEmpty() const { return fadedItems.empty() && moveResizedItems.empty(); }
    std::optional<NSRect> queuedFrame(const QWidget *item) const;
    std::optional<bool> queuedFade(const QWidget *item) const;

protected:
    explicit LumoCocoaAnimationPrivate(QObject *parent = nullptr);

    // Hooks at the end of a run and at a progress mark.
    virtual void animationFinished(bool stopped);
    virtual void animationReachedMark(float mark);

    void Fade(QWidget *item, bool fadeIn);
    void MoveOrResizeView(QWidget *item, int left, int top, int width, int height);
    // Runs the queue: duration in seconds, curve 0 ease in-out, 1 ease in, 2 ease out,
    // 3 linear; a blocking run returns once it is over; marks are points of progress 0..1.
    void StartAnimation(double duration, int curve, bool blocking, const QList<double> &marks);
    void StopAnimation();

private:
    // What one run does to one item, kept until the run ends.
    struct RunItem {
        QPointer<QWidget> item;
        std::optional<QRect> endFrame;     // controls only: written back at a natural end
        std::optional<bool> fadeIn;
        QPointer<QGraphicsOpacityEffect> effect;
    };

    // The messages of a running platform animation, routed through the delegate map.
    static void delegate_animationDidEnd(quintptr receiver);
    static void delegate_animationDidStop(quintptr receiver);
    static void delegate_animation_didReachProgressMark(quintptr receiver, float progress);
    static LumoCocoaAnimationPrivate *owner(quintptr receiver);

    void _animationFinished(bool stopped);
    void _animationReachedMark(float mark);
    void updateControlProperties(bool stopped);
    void reset();
    void addItemAnimations(QParallelAnimationGroup *group, const QEasingCurve &easing, int ms);

    template <typename T>
    using ItemMap = std::vector<std::pair<QPointer<QWidget>, T>>;

    QParallelAnimationGroup *animationRef = nullptr;
    ItemMap<bool> fadedItems;
    ItemMap<NSRect> moveResizedItems;
    std::vector<RunItem> runItems;
    quint64 runSerial = 0;
    QEventLoop *blockingLoop = nullptr;
};
