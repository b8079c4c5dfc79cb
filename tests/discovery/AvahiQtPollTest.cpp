/*
 * Tests the adapter that runs Avahi's poll interface on the Qt event loop. A file-descriptor watch
 * fires when its pipe becomes readable. A timeout fires once at its absolute time and can be
 * rearmed, disabled or freed. A callback may free its own watch or timeout. runEventsFor drives
 * the loop for a fixed time so callbacks can run, and inMs builds the absolute wall-clock times
 * that Avahi timeouts take.
 */
#include "discovery/AvahiQtPoll.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <avahi-common/watch.h>

#include <sys/time.h>
#include <unistd.h>

#include "Printers.h"

#include <gtest/gtest.h>

namespace {

// Processes events in slices of at most 10 ms until the deadline passes, so a test can wait for
// callbacks without a nested loop.
void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Adds ms to the current time and carries whole seconds out of the microseconds. For example,
// 900000 µs plus 300 ms gives 1200000 µs, which becomes one more second and 200000 µs.
timeval inMs(int ms)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tv.tv_usec += ms * 1000;
    tv.tv_sec += tv.tv_usec / 1000000;
    tv.tv_usec %= 1000000;
    return tv;
}

// Passed to the watch callback as userdata: the poll api to call back into, the number of calls,
// and the events the watch reported.
struct WatchState {
    const AvahiPoll *api = nullptr;
    int calls = 0;
    AvahiWatchEvent seen = AvahiWatchEvent(0);
};

// The adapter carries Avahi's file and timer watches on the Qt event loop, and a
// watch may free itself from its own callback.
TEST(AvahiQtPoll, AReadableDescriptorCallsItsWatchWhichMayFreeItself)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    WatchState state;
    state.api = AvahiQtPoll::poll();
    AvahiWatch *watch = state.api->watch_new(
        state.api, fds[0], AVAHI_WATCH_IN,
        [](AvahiWatch *w, int fd, AvahiWatchEvent event, void *userdata) {
            auto *s = static_cast<WatchState *>(userdata);
            ++s->calls;
            s->seen = s->api->watch_get_events(w);
            char c;
            EXPECT_EQ(read(fd, &c, 1), 1);
            EXPECT_EQ(event, AVAHI_WATCH_IN);
            s->api->watch_free(w);
        },
        &state);
    ASSERT_TRUE(watch);
    runEventsFor(50);
    EXPECT_EQ(state.calls, 0);

    // The callback reads only one of the two bytes and then frees the watch. The byte left behind
    // keeps the pipe readable, so calls staying at 1 afterwards proves the freed watch no longer
    // fires.
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    runEventsFor(100);
    EXPECT_EQ(state.calls, 1);
    EXPECT_EQ(state.seen, AVAHI_WATCH_IN);
    // Freed: the second byte wakes nothing.
    runEventsFor(50);
    EXPECT_EQ(state.calls, 1);
    close(fds[0]);
    close(fds[1]);
}

TEST(AvahiQtPoll, ATimeoutFiresOnceAtItsTimeAndCanBeRearmedOrDisabled)
{
    const AvahiPoll *api = AvahiQtPoll::poll();
    int fired = 0;
    const timeval soon = inMs(30);
    AvahiTimeout *t = api->timeout_new(api, &soon, [](AvahiTimeout *, void *n) { ++*static_cast<int *>(n); }, &fired);
    runEventsFor(150);
    EXPECT_EQ(fired, 1);

    const timeval again = inMs(30);
    api->timeout_update(t, &again);
    // Updating with null disarms the timeout, so the rearm made just before never fires.
    api->timeout_update(t, nullptr);
    runEventsFor(100);
    EXPECT_EQ(fired, 1);

    api->timeout_update(t, &again);   // already past: fires at once
    runEventsFor(50);
    EXPECT_EQ(fired, 2);
    api->timeout_free(t);

    // A timeout freeing itself from its callback.
    const timeval now = inMs(0);
    struct Self {
        const AvahiPoll *api;
        int calls = 0;
    } self{api};
    // Its time is already now, so it fires on the next loop turn. A single call shows that freeing
    // itself inside the callback stops any further call.
    api->timeout_new(api, &now, [](AvahiTimeout *to, void *s) {
        auto *me = static_cast<Self *>(s);
        ++me->calls;
        me->api->timeout_free(to);
    }, &self);
    runEventsFor(50);
    EXPECT_EQ(self.calls, 1);
}

} // namespace
