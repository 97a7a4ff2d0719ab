#!/usr/bin/env bash
# Draws the desktop program's pictures from their SVG files with Debian's Qt
# Svg, exactly as the Linux program draws them, into the PNG files that a
# build without Qt Svg shows (src/gui/resources/png, the Windows build) and
# the Windows icon src/gui/resources/honorledger.ico. Run it after changing
# an SVG file and commit the results; the test gui_icon_tests fails while
# they differ.
#
# Usage: scripts/render-icons.sh [BUILD_DIR]   (a native build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DHONORLEDGER_BUILD_GUI=ON
cmake --build "$build" --target honorledger-render-icons
out=src/gui/resources/png
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/src/gui/honorledger-render-icons" "$out"
# The icon file holds every size, the largest stored as PNG.
convert $(for s in 16 32 48 64 128 256; do echo "$out/honorledger-$s.png"; done) \
  -define icon:auto-resize= src/gui/resources/honorledger.ico
ls -l "$out" src/gui/resources/honorledger.ico
