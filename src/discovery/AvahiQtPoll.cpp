/*
 * Implements Avahi's poll interface on Qt. Each watch gets a read and a write QSocketNotifier on
 * its descriptor, and each timeout a single-shot QTimer; their signals call the callbacks on the
 * main thread's event loop. A watch or timeout may be freed from inside its own callback, so a
 * dispatch counter and a freed flag put off deletion until the callback returns. client keeps one
 * shared client built on this poll.
 */
#include "discovery/AvahiQtPoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-common/error.h>
#include <avahi-common/watch.h>

#include <sys/time.h>

// Avahi declares these and leaves their definition to the poll provider.
struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    AvahiWatchCallback callback = nullptr;
    void *userdata = nullptr;
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;
    // Callbacks of this watch in progress; together with freed, it decides whether watchFree
    // deletes now or dispatch deletes later.
    int dispatching = 0;
    bool freed = false;
};

struct AvahiTimeout {
    QTimer *timer = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void *userdata = nullptr;
    int dispatching = 0;
    bool freed = false;
};

namespace {

void releaseWatch(AvahiWatch *w)
{
    // Notifiers may be inside their own signal: let the event loop delete them.
    if (w->read)
        w->read->deleteLater();
    if (w->write)
        w->write->deleteLater();
    delete w;
}

void dispatch(AvahiWatch *w, AvahiWatchEvent event)
{
    // A notifier activation already queued when the watch was freed is ignored.
    if (w->freed)
        return;
    ++w->dispatching;
    w->happened = event;
    w->callback(w, w->fd, event, w->userdata);
    w->happened = AvahiWatchEvent(0);
    // Example: a callback that calls watchFree sets freed with dispatching at 1, so nothing is
    // deleted there; here the count drops to 0 and the watch is released.
    if (--w->dispatching == 0 && w->freed)
        releaseWatch(w);
}

void watchUpdate(AvahiWatch *w, AvahiWatchEvent event)
{
    w->read->setEnabled(!w->freed && (event & AVAHI_WATCH_IN));
    w->write->setEnabled(!w->freed && (event & AVAHI_WATCH_OUT));
}

AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent event, AvahiWatchCallback callback,
                     void *userdata)
{
    auto *w = new AvahiWatch;
    w->fd = fd;
    w->callback = callback;
    w->userdata = userdata;
    // Both notifiers always exist; watchUpdate enables only the directions in the event mask, e.g.
    // AVAHI_WATCH_IN alone leaves the write notifier off.
    w->read = new QSocketNotifier(fd, QSocketNotifier::Read);
    w->write = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(w->read, &QSocketNotifier::activated, w->read, [w] { dispatch(w, AVAHI_WATCH_IN); });
    QObject::connect(w->write, &QSocketNotifier::activated, w->write, [w] { dispatch(w, AVAHI_WATCH_OUT); });
    watchUpdate(w, event);
    return w;
}

AvahiWatchEvent watchGetEvents(AvahiWatch *w)
{
    // Nonzero only while a callback runs, telling it which direction fired.
    return w->happened;
}

void watchFree(AvahiWatch *w)
{
    w->freed = true;
    w->read->setEnabled(false);
    w->write->setEnabled(false);
    if (w->dispatching == 0)
        releaseWatch(w);
}

void timeoutUpdate(AvahiTimeout *t, const struct timeval *tv)
{
    if (!tv) {
        t->timer->stop();
        return;
    }
    timeval now{};
    gettimeofday(&now, nullptr);
    // The deadline is an absolute wall-clock time; this is the time left, e.g. 1.5 s ahead gives
    // 1500 ms. A deadline already past gives 0 and fires on the next loop turn; the one-day upper
    // bound keeps the value in int range.
    const qint64 ms = (qint64(tv->tv_sec) - now.tv_sec) * 1000 + (qint64(tv->tv_usec) - now.tv_usec) / 1000;
    t->timer->start(int(qBound<qint64>(0, ms, qint64(24) * 3600 * 1000)));
}

void releaseTimeout(AvahiTimeout *t)
{
    t->timer->deleteLater();
    delete t;
}

AvahiTimeout *timeoutNew(const AvahiPoll *, const struct timeval *tv, AvahiTimeoutCallback callback,
                         void *userdata)
{
    auto *t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = new QTimer;
    t->timer->setSingleShot(true);
    QObject::connect(t->timer, &QTimer::timeout, t->timer, [t] {
        if (t->freed)
            return;
        ++t->dispatching;
        t->callback(t, t->userdata);
        if (--t->dispatching == 0 && t->freed)
            releaseTimeout(t);
    });
    timeoutUpdate(t, tv);
    return t;
}

void timeoutFree(AvahiTimeout *t)
{
    t->freed = true;
    t->timer->stop();
    if (t->dispatching == 0)
        releaseTimeout(t);
}

AvahiClient *g_client = nullptr;

void clientState(AvahiClient *client, AvahiClientState state, void *)
{
    // The daemon went away: the next use connects anew. The failed client is kept,
    // since browsers and resolvers made on it still point at it.
    if (state == AVAHI_CLIENT_FAILURE && client == g_client)
        g_client = nullptr;
}

} // namespace

namespace AvahiQtPoll {

const AvahiPoll *poll()
{
    static const AvahiPoll api = {nullptr, watchNew, watchUpdate, watchGetEvents, watchFree,
                                  timeoutNew, timeoutUpdate, timeoutFree};
    return &api;
}

AvahiClient *client(int *error)
{
    if (!g_client) {
        int err = 0;
        g_client = avahi_client_new(poll(), AvahiClientFlags(0), clientState, nullptr, &err);
        if (!g_client && error)
            *error = err;
    }
    return g_client;
}

} // namespace AvahiQtPoll
