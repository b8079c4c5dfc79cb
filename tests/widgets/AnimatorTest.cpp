/*
 * Tests LumoCocoaAnimation, which queues moves, resizes and fades of widgets and plays them in one
 * timed run, and also tests LumoCocoaDelegate's id registry. Queue tests only inspect queuedFrame
 * and queuedFade and never start a run. Run tests start blocking or non-blocking runs and watch
 * geometry, visibility, AnimationReachedProgressMark and AnimationFinished, whose bool argument
 * says whether the run was stopped. Scene provides a shown window with one control. runsToItsEnd
 * wraps a non-blocking run that must end exactly once without a stop. Further cases cover stops,
 * starting a new run from a handler, and destroying the animator or an item mid-run.
 */
#include "widgets/LumoCocoaAnimation.h"

#include "WindowSystem.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using NSRect = LumoCocoaAnimationPrivate::NSRect;
// In the NSRect values below, fields are left, top, width and height; an unset position uses
// kNotSet and an unset size uses -1, as the cases show.
constexpr int kNotSet = LumoCocoaAnimationPrivate::kNotSet;

// A shown window with one control placed directly in it.
struct Scene {
    Scene()
    {
        // A 400x316 window at (100, 80). The later grow test starts from this height, and the fade
        // test expects the control's 5,6 40x22 geometry to stay unchanged.
        window.setGeometry(100, 80, 400, 316);
        // The window owns the control and deletes it, so tests never delete it themselves.
        control = new QWidget(&window);
        control->setGeometry(5, 6, 40, 22);
        window.show();
    }
    QWidget window;
    QWidget *control;
};

// Starts a non-blocking run and waits for its one, natural, end.
::testing::AssertionResult runsToItsEnd(LumoCocoaAnimation &animator, double duration,
                                        LumoCocoaAnimation::Curve curve = LumoCocoaAnimation::Linear)
{
    // The spy is attached before the start, so no emission can be missed.
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.StartAnimation(duration, curve);
    if (!finished.wait(3000))
        return ::testing::AssertionFailure() << "the run did not end";
    // Argument 0 is the stopped flag; a natural end carries false and is emitted exactly once.
    if (finished.count() != 1 || finished.at(0).at(0).toBool())
        return ::testing::AssertionFailure() << "the run did not end once, by itself";
    return ::testing::AssertionSuccess();
}

// Exposes the delegate id the platform side is given.
class ProbeDelegate : public LumoCocoaDelegate
{
public:
    using LumoCocoaDelegate::DelegateReference;
};

TEST(AnimatorQueue, MovesAndResizesOfOneItemMergeIntoOneTarget)
{
    struct Case {
        const char *name;
        std::function<void(LumoCocoaAnimation &, QWidget *)> queue;
        NSRect expected;
    };
    // For example, "second move replaces only the position" queues Move(1,2), Resize(30,40) and
    // Move(3,4), which merge into {3, 4, 30, 40}.
    const std::vector<Case> cases = {
        {"move then resize", [](auto &a, auto *c) { a.Move(c, 10, 20); a.Resize(c, 100, 50); }, {10, 20, 100, 50}},
        {"resize then move", [](auto &a, auto *c) { a.Resize(c, 100, 50); a.Move(c, 10, 20); }, {10, 20, 100, 50}},
        {"move alone keeps the size", [](auto &a, auto *c) { a.Move(c, 7, 8); }, {7, 8, -1, -1}},
        {"negative width keeps the width", [](auto &a, auto *c) { a.Resize(c, -5, 40); }, {kNotSet, kNotSet, -1, 40}},
        {"unset left keeps the left", [](auto &a, auto *c) { a.Move(c, kNotSet, 30); }, {kNotSet, 30, -1, -1}},
        {"second move replaces only the position",
         [](auto &a, auto *c) { a.Move(c, 1, 2); a.Resize(c, 30, 40); a.Move(c, 3, 4); }, {3, 4, 30, 40}},
        {"second resize replaces only the size",
         [](auto &a, auto *c) { a.Resize(c, 30, 40); a.Move(c, 1, 2); a.Resize(c, 50, 60); }, {1, 2, 50, 60}},
    };
    for (const Case &c : cases) {
        QWidget item;
        LumoCocoaAnimation animator;
        // Nothing is started, so queuedFrame reads only what the queue has merged.
        c.queue(animator, &item);
        const auto frame = animator.queuedFrame(&item);
        ASSERT_TRUE(frame.has_value()) << c.name;
        EXPECT_EQ(*frame, c.expected) << c.name;
    }
}

TEST(AnimatorQueue, ALaterFadeOfTheSameItemReplacesTheEarlierOne)
{
    QWidget item;
    LumoCocoaAnimation animator;
    animator.FadeIn(&item);
    animator.FadeOut(&item);
    // false means a fade-out. A fade queues no frame, so the item has no queuedFrame.
    EXPECT_EQ(animator.queuedFade(&item), std::optional<bool>(false));
    EXPECT_FALSE(animator.queuedFrame(&item).has_value());
}

TEST(Animator, MergedMoveAndResizeReachTheirTargetAndEmptyTheQueue)
{
    Scene s;
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.Move(s.control, 10, 20);
    animator.Resize(s.control, 100, 50);
    animator.StartAnimation(0.05, LumoCocoaAnimation::EaseInOut);
    // A non-blocking start returns at once with the run marked as running.
    EXPECT_TRUE(animator.isRunning());
    EXPECT_EQ(finished.count(), 0) << "a non-blocking run returns at once";

    // The wait runs the event loop, which drives the run to its end.
    ASSERT_TRUE(finished.wait(3000));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(s.control->geometry(), QRect(10, 20, 100, 50));
    EXPECT_TRUE(animator.queueIsEmpty());
    EXPECT_FALSE(animator.isRunning());
    // Waits past the end to check that no second finish comes.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 1) << "AnimationFinished is raised once per run";
}

TEST(Animator, StopWhileIdleRaisesNothing)
{
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.StopAnimation();
    QTest::qWait(20);
    EXPECT_EQ(finished.count(), 0);
}

TEST(Animator, AStoppedRunFinishesOnceWithStoppedAndKeepsTheControlWhereItStopped)
{
    Scene s;
    // The control starts at x 0, so any x above 0 shows the run has begun.
    s.control->setGeometry(0, 0, 40, 22);
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.Move(s.control, 300, 0);
    // Two seconds is long enough that the stop lands well short of x 300.
    animator.StartAnimation(2.0, LumoCocoaAnimation::Linear);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.control->x() > 0; }, 1500));
    animator.StopAnimation();

    // The count is read right after StopAnimation without waiting, so the stop must emit during
    // the call.
    ASSERT_EQ(finished.count(), 1) << "the stop is reported at once";
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_GT(s.control->x(), 0);
    EXPECT_LT(s.control->x(), 300);
    EXPECT_TRUE(animator.queueIsEmpty());
    EXPECT_FALSE(animator.isRunning());

    const QRect stoppedAt = s.control->geometry();
    // A second stop, now on an idle animator, must emit nothing and move nothing.
    animator.StopAnimation();
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(s.control->geometry(), stoppedAt) << "nothing moves after the stop";
}

TEST(Animator, AFinishedHandlerCanStartTheNextRunOnTheSameAnimator)
{
    // The credential prompt's shake: a chain of window moves sequenced by Tag.
    Scene s;
    // From Scene, left is 100, so targets are 110, 90, 110, 90, 100.
    const int left = s.window.geometry().x();
    LumoCocoaAnimation animator;
    const std::vector<int> targets = {left + 10, left - 10, left + 10, left - 10, left};
    std::vector<int> lefts;
    QObject::connect(&animator, &LumoCocoaAnimation::AnimationFinished, [&](bool stopped) {
        // An ASSERT inside the handler returns from the handler only, not from the test.
        ASSERT_FALSE(stopped);
        ASSERT_TRUE(animator.queueIsEmpty());
        ASSERT_FALSE(animator.isRunning());
        lefts.push_back(s.window.geometry().x());
        // Tag holds the index of the next target; it starts at 1 because targets[0] is queued
        // before the first start. After the fifth run, step is 5, which equals targets.size(), so
        // the chain stops with five lefts recorded.
        const int step = animator.Tag.toInt();
        if (step >= int(targets.size()))
            return;
        animator.Tag = step + 1;
        animator.Move(&s.window, targets[step], s.window.geometry().y());
        animator.StartAnimation(0.02, LumoCocoaAnimation::EaseInOut);
        EXPECT_TRUE(animator.isRunning()) << "the next run starts at once";
    });
    animator.Tag = 1;
    animator.Move(&s.window, targets[0], s.window.geometry().y());
    animator.StartAnimation(0.02, LumoCocoaAnimation::EaseInOut);

    ASSERT_TRUE(QTest::qWaitFor([&] { return lefts.size() >= targets.size(); }, 5000));
    EXPECT_EQ(lefts, targets);
}

TEST(Animator, ABlockingRunReturnsOnlyAfterItsEnd)
{
    Scene s;
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    std::vector<QString> events;
    QObject::connect(&animator, &LumoCocoaAnimation::AnimationReachedProgressMark,
                     [&](float mark) { events.push_back(QString::number(mark)); });
    animator.Move(s.control, 50, 60);
    // The third argument true makes the run blocking; {1.0} sets one progress mark at the very
    // end.
    animator.StartAnimation(0.15, LumoCocoaAnimation::Linear, true, {1.0});
    // Because this is pushed after the call returns, the event order shows the mark came before
    // the return.
    events.push_back("returned");
    // The run's whole time passed before the call returned.
    EXPECT_EQ(events, (std::vector<QString>{"1", "returned"}));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(s.control->pos(), QPoint(50, 60));
    EXPECT_FALSE(animator.isRunning());
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
}

// A click given while a blocking run moves a button in under the pointer is dropped, not
// kept for the button to take once the run is over.
TEST(Animator, AClickDuringABlockingRunIsDropped)
{
    Scene s;
    auto *button = new QPushButton(QStringLiteral("Next"), &s.window);
    button->setGeometry(200, 100, 100, 30);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    LumoCocoaAnimation animator;
    // Halfway, a click where the button is going.
    QObject::connect(&animator, &LumoCocoaAnimation::AnimationReachedProgressMark,
                     [&] { TestSupport::queueClick(&s.window, QPoint(250, 215)); });
    animator.Move(button, 200, 200);
    animator.StartAnimation(0.15, LumoCocoaAnimation::Linear, true, {0.5});
    // Whatever the window system still holds is handed in now.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(button->pos(), QPoint(200, 200));
}

TEST(Animator, AStartWhileRunningIsIgnored)
{
    Scene s;
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.Move(s.control, 30, 30);
    animator.StartAnimation(0.1, LumoCocoaAnimation::Linear);
    // late is a child of the window and is declared after s, so it is destroyed before the window.
    QWidget late(&s.window);
    late.setGeometry(0, 0, 10, 10);
    animator.Move(&late, 200, 200);
    // The second start happens while the first run is still going.
    animator.StartAnimation(5.0, LumoCocoaAnimation::Linear);

    // A run of five seconds would not end within the wait: the run under way kept its duration.
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(s.control->pos(), QPoint(30, 30));
    EXPECT_EQ(late.pos(), QPoint(0, 0)) << "what was queued during the run is discarded with it";
    EXPECT_TRUE(animator.queueIsEmpty());
}

TEST(Animator, AWindowGrowingFrom316To400KeepsItsTopAndItsControlsPlaces)
{
    Scene s;
    QWidget *moved = new QWidget(&s.window);
    moved->setGeometry(10, 200, 50, 20);
    s.window.show();
    const QRect before = s.window.geometry();
    LumoCocoaAnimation animator;
    // One run holds a window resize, a child move and a fade-out together.
    animator.Resize(&s.window, before.width(), 400);
    animator.Move(moved, 10, 30);
    animator.FadeOut(s.control);
    ASSERT_TRUE(runsToItsEnd(animator, 0.1));

    // From (100, 80, 400, 316) the window must reach (100, 80, 400, 400): only the height changes.
    EXPECT_EQ(s.window.geometry(), QRect(before.x(), before.y(), before.width(), 400));
    EXPECT_EQ(moved->geometry(), QRect(10, 30, 50, 20));
    EXPECT_EQ(s.control->geometry(), QRect(5, 6, 40, 22)) << "a faded control keeps its Top";
}

TEST(Animator, AWindowMoveKeepsItsSize)
{
    Scene s;
    LumoCocoaAnimation animator;
    animator.Move(&s.window, 30, 100);
    ASSERT_TRUE(runsToItsEnd(animator, 0.05, LumoCocoaAnimation::EaseIn));
    // Only the position changes; the size stays 400x316 from Scene.
    EXPECT_EQ(s.window.geometry(), QRect(30, 100, 400, 316));
}

TEST(Animator, AControlInsideAContainerIsPlacedInWindowCoordinates)
{
    Scene s;
    QWidget *panel = new QWidget(&s.window);
    panel->setGeometry(100, 50, 200, 200);
    QWidget *inner = new QWidget(panel);
    inner->setGeometry(0, 0, 20, 20);
    panel->show();
    LumoCocoaAnimation animator;
    animator.Move(inner, 130, 90);
    ASSERT_TRUE(runsToItsEnd(animator, 0.05, LumoCocoaAnimation::EaseOut));
    // Move takes window coordinates: 130,90 minus the panel's 100,50 gives the inner widget's
    // position 30,40.
    EXPECT_EQ(inner->pos(), QPoint(30, 40));
    EXPECT_EQ(inner->mapTo(&s.window, QPoint(0, 0)), QPoint(130, 90));
}

TEST(Animator, ARunEndsFromTheEventLoopOnceItsTimeIsUp)
{
    struct Case {
        const char *name;
        double duration;
        bool queueAMove;
    };
    // Neither an empty queue nor a zero duration ends the run inside StartAnimation.
    const std::vector<Case> cases = {
        {"nothing queued", 0.1, false},
        {"zero duration", 0.0, true},
    };
    for (const Case &c : cases) {
        Scene s;
        LumoCocoaAnimation animator;
        QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
        std::vector<QString> events;
        QObject::connect(&animator, &LumoCocoaAnimation::AnimationReachedProgressMark,
                         [&](float mark) { events.push_back(QString::number(mark)); });
        QObject::connect(&animator, &LumoCocoaAnimation::AnimationFinished,
                         [&](bool stopped) { events.push_back(stopped ? "stopped" : "end"); });
        if (c.queueAMove)
            animator.Move(s.control, 70, 80);
        // false means a non-blocking run; the mark at 1.0 must still come before the end.
        animator.StartAnimation(c.duration, LumoCocoaAnimation::Linear, false, {1.0});
        EXPECT_TRUE(animator.isRunning()) << c.name;
        EXPECT_EQ(finished.count(), 0) << c.name;
        ASSERT_TRUE(finished.wait(3000)) << c.name;
        // The end comes only after the run's time has all passed.
        EXPECT_EQ(events, (std::vector<QString>{"1", "end"})) << c.name;
        EXPECT_EQ(finished.count(), 1) << c.name;
        if (c.queueAMove) {
            EXPECT_EQ(s.control->pos(), QPoint(70, 80)) << c.name;
        }
    }
}

TEST(Animator, ProgressMarksArriveInOrderBeforeTheEnd)
{
    LumoCocoaAnimation animator;
    std::vector<QString> events;
    QObject::connect(&animator, &LumoCocoaAnimation::AnimationReachedProgressMark,
                     [&](float mark) { events.push_back(QString::number(mark)); });
    QObject::connect(&animator, &LumoCocoaAnimation::AnimationFinished,
                     [&](bool stopped) { events.push_back(stopped ? "stopped" : "end"); });
    // The marks are given out of order but arrive sorted as 0.25, 0.75, 1. The run is blocking, so
    // all of them arrive before the check.
    animator.StartAnimation(0.1, LumoCocoaAnimation::Linear, true, {0.75, 0.25, 1.0});
    EXPECT_EQ(events, (std::vector<QString>{"0.25", "0.75", "1", "end"}));
}

TEST(Animator, MarksAfterAStopAreNotReached)
{
    LumoCocoaAnimation animator;
    std::vector<float> marks;
    QObject::connect(&animator, &LumoCocoaAnimation::AnimationReachedProgressMark, [&](float mark) {
        marks.push_back(mark);
        // Stopping from inside the first mark's handler must suppress the 0.2 and 0.9 marks.
        animator.StopAnimation();
    });
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.StartAnimation(0.1, LumoCocoaAnimation::Linear, false, {0.1, 0.2, 0.9});
    ASSERT_TRUE(finished.wait(3000));
    // Waits past the run's 0.1 s so that any later marks would have arrived.
    QTest::qWait(150);
    EXPECT_EQ(marks, std::vector<float>{0.1f});
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
}

TEST(Animator, FadeOutEndsHiddenAndFadeInEndsShown)
{
    Scene s;
    QWidget *hidden = new QWidget(&s.window);
    hidden->hide();
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    // The later FadeOut replaces the FadeIn, so the control ends hidden.
    animator.FadeIn(s.control);
    animator.FadeOut(s.control);
    animator.FadeIn(hidden);
    animator.StartAnimation(0.05, LumoCocoaAnimation::Linear);
    // Checked right after the non-blocking start: a fade-in shows its item at once.
    EXPECT_TRUE(hidden->isVisible()) << "a fade-in shows its item at the start";
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_FALSE(s.control->isVisible());
    EXPECT_TRUE(hidden->isVisible());
    // Both items have their opacity effect removed once the run ends.
    EXPECT_EQ(s.control->graphicsEffect(), nullptr);
    EXPECT_EQ(hidden->graphicsEffect(), nullptr);
}

TEST(Animator, AStoppedFadeLeavesNoHalfTransparentItem)
{
    Scene s;
    LumoCocoaAnimation animator;
    animator.FadeOut(s.control);
    // A child fades through a QGraphicsOpacityEffect and a window through windowOpacity, as the
    // wait condition checks.
    animator.FadeOut(&s.window);
    animator.StartAnimation(2.0, LumoCocoaAnimation::Linear);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(s.control->graphicsEffect());
        return effect && effect->opacity() < 1.0 && s.window.windowOpacity() < 1.0;
    }, 3000)) << "the fade is under way";
    // A stopped fade-out ends like a finished one: the item is hidden, the effect removed and
    // window opacity back at 1.0.
    animator.StopAnimation();
    EXPECT_FALSE(s.control->isVisibleTo(&s.window));
    EXPECT_EQ(s.control->graphicsEffect(), nullptr);
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_EQ(s.window.windowOpacity(), 1.0);
}

TEST(Animator, AnAnimatorDestroyedMidRunTellsNobody)
{
    Scene s;
    bool raised = false;
    auto animator = std::make_unique<LumoCocoaAnimation>();
    // The handler has no context object, so it would still run if the animator emitted while being
    // destroyed.
    QObject::connect(animator.get(), &LumoCocoaAnimation::AnimationFinished, [&] { raised = true; });
    animator->Move(s.control, 300, 200);
    const QRect start = s.control->geometry();
    animator->StartAnimation(0.5, LumoCocoaAnimation::Linear);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.control->geometry() != start; }, 3000));
    // Destroys the animator while the control is partway through the move.
    animator.reset();
    const QRect left = s.control->geometry();
    // Past the end the run would have had: nothing is raised and nothing moves.
    QTest::qWait(600);
    EXPECT_FALSE(raised);
    EXPECT_EQ(s.control->geometry(), left);
}

TEST(Animator, AnAnimatorCanDeleteItselfFromItsFinishedHandler)
{
    Scene s;
    QPointer<LumoCocoaAnimation> animator = new LumoCocoaAnimation;
    // The animator is the connection's context and is deleted from its own handler; the QPointer
    // becomes null once that happens.
    QObject::connect(animator, &LumoCocoaAnimation::AnimationFinished, animator, [&](bool) { delete animator; });
    animator->Resize(&s.window, 400, 200);
    animator->StartAnimation(0.05, LumoCocoaAnimation::Linear);
    EXPECT_TRUE(QTest::qWaitFor([&] { return animator.isNull(); }, 3000));
    // The queued resize is applied in full before the finish handler deletes the animator.
    EXPECT_EQ(s.window.height(), 200);
}

TEST(Animator, AnItemDestroyedMidRunDoesNotStopTheRun)
{
    Scene s;
    auto *doomed = new QWidget(&s.window);
    LumoCocoaAnimation animator;
    QSignalSpy finished(&animator, &LumoCocoaAnimation::AnimationFinished);
    animator.Move(doomed, 100, 100);
    animator.Move(s.control, 60, 70);
    animator.StartAnimation(0.5, LumoCocoaAnimation::Linear);
    // A new child starts at 0,0, so any other position shows the run is moving it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doomed->pos() != QPoint(0, 0); }, 3000));
    ASSERT_TRUE(animator.isRunning());
    // Deleting a queued item mid-run must not stop the run; the other control still reaches 60,70.
    delete doomed;
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(s.control->pos(), QPoint(60, 70));
}

TEST(DelegateRegistry, FindsAnOwnerByItsIdUntilTheOwnerIsGone)
{
    auto first = std::make_unique<ProbeDelegate>();
    ProbeDelegate second;
    // DelegateReference is reachable here only through ProbeDelegate's using-declaration.
    const quintptr id = first->DelegateReference();
    EXPECT_NE(id, second.DelegateReference());
    EXPECT_EQ(LumoCocoaDelegate::ObjectForID(id), first.get());
    EXPECT_EQ(LumoCocoaDelegate::ObjectForID(second.DelegateReference()), &second);
    first.reset();
    EXPECT_EQ(LumoCocoaDelegate::ObjectForID(id), nullptr);
    // An id of 0 never finds an owner.
    EXPECT_EQ(LumoCocoaDelegate::ObjectForID(0), nullptr);
    // A new owner never inherits a former owner's id.
    ProbeDelegate third;
    EXPECT_NE(third.DelegateReference(), id);
    EXPECT_EQ(LumoCocoaDelegate::ObjectForID(id), nullptr);
}

} // namespace
