#pragma once

struct AvahiPoll;
struct AvahiClient;

// Runs Avahi's client library on the Qt event loop of the main thread, so its
// callbacks arrive as ordinary events (no thread of its own).
namespace AvahiQtPoll {

// The poll adapter; lives for the whole run.
const AvahiPoll *poll();

// The one connection to avahi-daemon, made on first use (and again after the daemon
// went away); null with `*error` set (an Avahi error code) when it cannot be made.
AvahiClient *client(int *error = nullptr);

} // namespace AvahiQtPoll
