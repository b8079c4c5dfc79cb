#!/usr/bin/env bash
# Sets up, builds and starts the utility (needs a desktop session to be seen).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"
exec "$build/bin/TolvaneUtility" "$@"
