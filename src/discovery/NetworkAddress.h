#pragma once

#include <QString>

// What the network form lets through to Address and QueueName: both go into the device
// URI of the lpadmin line, so the address must be a host with at most a port, and the
// queue a CUPS queue name.
namespace Discovery {

inline constexpr const char *kInvalidAddress =
    "The printer address must be a host name or an IP address, optionally followed by \":\" and a port number";
inline constexpr const char *kInvalidQueue =
    "The printer queue name may not contain blanks, control characters, /, \\, ?, ', \" or #";

// A host name (letters, digits, "-", "_", dot-separated labels) or an IP address.
bool isValidPrinterHost(const QString &host);

// The message that refuses an address as typed, or the empty text: a host, or a
// bracketed IPv6 address, then nothing or ":" and a port from 1 to 65535.
QString AddressProblem(const QString &typed);

// The message that refuses a queue text, or the empty text (empty is allowed).
QString QueueProblem(const QString &queue);

} // namespace Discovery
