/*
 * The public face of the animator: queueing and run control forward to LumoCocoaAnimationPrivate,
 * and its two end-of-run and mark hooks come back here as Qt signals.
 */
#include "widgets/LumoCocoaAnimation.h"

LumoCocoaAnimation::LumoCocoaAnimation(QObject *parent)
    : LumoCocoaAnimationPrivate(parent)
{
}

void LumoCocoaAnimation::FadeIn(QWidget *item)
{
    Fade(item, true);
}

void LumoCocoaAnimation::FadeOut(QWidget *item)
{
    Fade(item, false);
}

void LumoCocoaAnimation::Move(QWidget *item, int left, int top)
{
    // A size of -1 keeps width and height unset, so an earlier Resize of the item survives.
    MoveOrResizeView(item, left, top, -1, -1);
}

void LumoCocoaAnimation::Resize(QWidget *item, int width, int height)
{
    // kNotSet keeps left and top unset, so an earlier Move of the item survives.
    MoveOrResizeView(item, kNotSet, kNotSet, width, height);
}

void LumoCocoaAnimation::StartAnimation(double duration, Curve curve, bool blocking, const QList<double> &marks)
{
    LumoCocoaAnimationPrivate::StartAnimation(duration, curve, blocking, marks);
}

void LumoCocoaAnimation::StopAnimation()
{
    LumoCocoaAnimationPrivate::StopAnimation();
}

void LumoCocoaAnimation::animationFinished(bool stopped)
{
    Q_EMIT AnimationFinished(stopped);
}

void LumoCocoaAnimation::animationReachedMark(float mark)
{
    Q_EMIT AnimationReachedProgressMark(mark);
}
