#!/usr/bin/env bash
# Redraws the pictures of resources/ (PNG and JPEG) from scripts/draw-pictures.cpp.
# The pictures are committed; run this only after changing the drawing code.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC -o "$work/draw-pictures" "$here/draw-pictures.cpp" \
  $(pkg-config --cflags --libs Qt6Gui)
"$work/draw-pictures" "$here/../resources"
