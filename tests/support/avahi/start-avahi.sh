#!/usr/bin/env bash
# Makes a system D-Bus and avahi-daemon available to the DNS-SD integration test.
# Starts only what is not running, records the pids of what it started (stop-avahi.sh
# stops exactly those) and, when they cannot run here, writes the exact reason to
# <dir>/unavailable for the test's skip message. Always succeeds.
set -u
dir=$1
mkdir -p "$dir"
rm -f "$dir/unavailable" "$dir/dbus.pid" "$dir/avahi.pid"

unavailable() {
  echo "$*" > "$dir/unavailable"
  exit 0
}

bus_answers() {
  dbus-send --system --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.GetId > /dev/null 2>&1
}

command -v dbus-daemon > /dev/null || unavailable "dbus-daemon is not installed (Debian package dbus)"
command -v avahi-daemon > /dev/null || unavailable "avahi-daemon is not installed (Debian package avahi-daemon)"

if ! bus_answers; then
  [ "$(id -u)" -eq 0 ] || unavailable "no system D-Bus is running, and starting one needs root (running as $(id -un))"
  mkdir -p /run/dbus
  # A pid file left by a bus that is gone keeps a new one from starting.
  if [ -f /run/dbus/pid ] && ! kill -0 "$(cat /run/dbus/pid)" 2>/dev/null; then
    rm -f /run/dbus/pid
  fi
  if ! out=$(dbus-daemon --system --fork --print-pid 2>&1); then
    unavailable "dbus-daemon --system failed: $out"
  fi
  echo "$out" | head -n1 > "$dir/dbus.pid"
  for _ in $(seq 1 50); do bus_answers && break; sleep 0.1; done
  bus_answers || unavailable "the system D-Bus started (pid $(cat "$dir/dbus.pid")) but does not answer"
fi

if ! avahi-daemon --check 2>/dev/null; then
  [ "$(id -u)" -eq 0 ] || unavailable "avahi-daemon is not running, and starting it needs root (running as $(id -un))"
  if ! out=$(avahi-daemon -D 2>&1); then
    unavailable "avahi-daemon -D failed: $out"
  fi
  for _ in $(seq 1 50); do avahi-daemon --check 2>/dev/null && break; sleep 0.1; done
  avahi-daemon --check 2>/dev/null || unavailable "avahi-daemon -D returned but the daemon is not running"
  cat /run/avahi-daemon/pid > "$dir/avahi.pid" 2>/dev/null || true
fi
exit 0
