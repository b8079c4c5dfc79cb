#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, into build-bench/) and runs them. Each prints its
# times side by side with the work it is measured against, and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=ON
cmake --build "$build" --parallel "$(nproc)" --target bench_extraction

export QT_QPA_PLATFORM=offscreen
"$build/bin/bench_extraction"
