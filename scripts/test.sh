#!/usr/bin/env bash
# Sets up, builds (with clang, AddressSanitizer and UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# One build serves the tests and the fuzz targets: clang, whose libFuzzer the targets need,
# builds both, so the code is compiled once.
build=${BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLVANE_SANITIZE=ON -DTOLVANE_TESTS=ON -DTOLVANE_FUZZ=ON
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS=detect_leaks=0
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

# The readers' fuzz targets under libFuzzer for 20 s each, from the same build (test_fuzz
# above already ran them over their corpus).
FUZZ_BUILD_DIR="$build" FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash scripts/fuzz.sh
