#pragma once

#include "widgets/LumoCocoaAnimationPrivate.h"

#include <QVariant>

// Fades, moves and resizes controls and windows smoothly. Queue changes per item, start
// one run, and handle AnimationFinished: by then moved controls stand on their final
// geometry, the queue is empty and the animator is idle, so the handler may queue and
// start the next run. A window's Resize keeps its top edge and its controls' places.
//
// An animator made for a single run (a window's height change) can delete itself:
// connect AnimationFinished to its deleteLater.
class LumoCocoaAnimation : public LumoCocoaAnimationPrivate
{
    Q_OBJECT
public:
    enum Curve : qint32 { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

    explicit LumoCocoaAnimation(QObject *parent = nullptr);

    // Free for the caller (to sequence chained runs); the animator never reads it.
    QVariant Tag;

    // A control or a window; a later call for the same item replaces the earlier one.
    void FadeIn(QWidget *item);
    void FadeOut(QWidget *item);
    // Left and top in the item's window coordinates (screen coordinates for a window);
    // LumoCocoaAnimationPrivate::kNotSet keeps a coordinate, a negative size keeps it.
    // A Move and a Resize of one item merge into one target.
    void Move(QWidget *item, int left, int top);
    void Resize(QWidget *item, int width, int height);

    // Runs everything queued as one animation. Ignored while a run is under way.
    void StartAnimation(double duration, Curve curve, bool blocking = false, const QList<double> &marks = {});
    // Cuts the run under way short (AnimationFinished(true)); nothing happens while idle.
    void StopAnimation();

Q_SIGNALS:
    // Raised once per run; stopped is true when StopAnimation cut it short.
    void AnimationFinished(bool stopped);
    void AnimationReachedProgressMark(float mark);

protected:
    void animationFinished(bool stopped) override;
    void animationReachedMark(float mark) override;
};
