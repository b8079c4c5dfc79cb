#!/usr/bin/env bash
# Installs every Debian package the utility needs to build, run and test (Xvfb for the
# tests that need real window stacking, openbox for the one that needs a window manager's
# frame; D-Bus and avahi-daemon for the DNS-SD test,
# which the tests start and stop themselves; clang and its runtimes for the fuzz targets).
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev libqt6svg6 libgl-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev
  libavahi-client-dev
  libcups2-dev
  cups cups-daemon cups-client cups-bsd cups-filters cups-ipp-utils
  sudo
  fonts-dejavu-core fonts-liberation2 fontconfig
  xdg-utils
  xvfb openbox
  dbus avahi-daemon
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# Installing cups-daemon must not leave the system's own scheduler running in a container.
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
