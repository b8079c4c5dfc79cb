#!/usr/bin/env bash
# Stops what start-avahi.sh started, by the pids it recorded: avahi-daemon, then D-Bus.
set -u
dir=$1
for name in avahi dbus; do
  file="$dir/$name.pid"
  [ -f "$file" ] || continue
  pid=$(cat "$file")
  rm -f "$file"
  [ -n "$pid" ] || continue
  kill "$pid" 2>/dev/null || continue
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
done
exit 0
