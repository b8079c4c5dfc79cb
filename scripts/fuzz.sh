#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (ASan and UBSan) into
# FUZZ_BUILD_DIR (default build-fuzz/) and runs each for FUZZ_SECONDS (default 5) on a copy
# of its corpus. A tree already configured with clang and TOLVANE_FUZZ (scripts/test.sh's)
# is used as it stands: only the fuzz targets are built in it, most often nothing.
# A crash fails the script; its input is written to the build's crashes/ folder and into the
# target's corpus in the tree. Without clang it says so and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; test_fuzz runs the targets over the corpus instead"
  exit 0
fi

seconds=${FUZZ_SECONDS:-5}
build=${FUZZ_BUILD_DIR:-build-fuzz}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if ! grep -qs '^TOLVANE_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DTOLVANE_SANITIZE=ON -DTOLVANE_TESTS=ON -DTOLVANE_FUZZ=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$build" --parallel "${FUZZ_JOBS:-$(nproc)}" --target fuzz_settings_reader fuzz_size_lines \
  fuzz_settings_file fuzz_queue_replies fuzz_device_listings fuzz_shared_printer_answer \
  fuzz_instructions_json fuzz_ppd_writer fuzz_html_page

mkdir -p "$build/crashes"
status=0
export ASAN_OPTIONS=detect_leaks=0
for pair in settings_reader:settings-reader size_lines:size-lines settings_file:settings-file \
  queue_replies:queue-replies device_listings:device-listings shared_printer_answer:shared-printer-answer \
  instructions_json:instructions-json ppd_writer:ppd-writer html_page:html-page; do
  target=${pair%%:*}
  corpus=${pair##*:}
  work="$build/corpus/$corpus"
  mkdir -p "$work"
  cp -n tests/fuzz/corpus/"$corpus"/* "$work"/
  # A help page may be as large as the page cutter takes, and one that takes seconds to lay
  # out is a failure.
  limits=(-max_len=8192)
  if [ "$target" = html_page ]; then limits=(-max_len=524288 -timeout=5); fi
  echo "fuzz: $target for ${seconds}s"
  if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" "${limits[@]}" \
      -artifact_prefix="$build/crashes/$target-" "$work"; then
    # The input that broke it joins the tree's corpus, so test_fuzz runs it from then on.
    for found in "$build/crashes/$target-"*; do
      if [ -e "$found" ]; then cp "$found" tests/fuzz/corpus/"$corpus"/; fi
    done
    echo "fuzz: $target crashed; its input is in tests/fuzz/corpus/$corpus/" >&2
    status=1
    continue
  fi
  echo "fuzz: $target: 0 crashes"
done
exit "$status"
