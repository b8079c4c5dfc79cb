#!/usr/bin/env bash
# Times start-up, queue creation, USB discovery, the PPD writer, the listing parse, the
# Maintenance queue list, the print queue window, a help page in the HTML viewer, a command
# through the shipped administrator runner (as root) and the extraction editor's repaint
# against the floor of the same work, side by side in one run (median of alternating runs),
# and prints the ratios. Builds RelWithDebInfo into build-bench/ and starts a
# private cupsd of its own. Not a test: run it on a quiet machine.
# Usage: scripts/bench.sh [--runs N] [--only TEXT]   (BENCH_WRAPPER="perf record --" profiles it)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh >/dev/null

build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${BENCH_JOBS:-3}" --target TolvaneUtility tolvane_resources tolvane-pdf-pages tolvane-page-trial tolvane-bench bench-window bench-window-linked bench-start bench_extraction >/dev/null

work=$(mktemp -d)
cupsd_dir="$work/cupsd"
cleanup() {
  tests/support/cupsd/stop-cupsd.sh "$cupsd_dir" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 0755 "$work"
tests/support/cupsd/start-cupsd.sh "$cupsd_dir" >/dev/null
mkdir -p "$work/home"

export CUPS_SERVER="$cupsd_dir/cups.sock"
export HOME="$work/home"
export LC_ALL=C
export QT_QPA_PLATFORM=offscreen
export TOLVANE_RESOURCES="$PWD/$build/Resources"
export TOLVANE_ADMIN_RUNNER="$PWD/tests/support/fake-secureShA"

# A missed goal must not hide the rows after it: both parts run, and either failing fails the script.
status=0
${BENCH_WRAPPER:-} "$build/bin/tolvane-bench" "$@" || status=$?

# The extraction editor: a page switch and the peak memory of a 1000 mm page against Qt PDF's own,
# a 14400 pt page against Qt PDF at the bounded size, a repaint after a drag against a page switch.
"$build/bin/bench_extraction" || status=$?
exit "$status"
