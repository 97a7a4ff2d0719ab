#!/usr/bin/env bash
# Times the desktop program's output pane taking 100,000 lines in one block
# (and, for scale, line by line) on the offscreen Qt platform.
#
# usage: bench/pane_bench.sh [LINES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-gui -G Ninja -DCMAKE_BUILD_TYPE=Release -DHONORLEDGER_BUILD_TESTS=ON >/dev/null
cmake --build build-bench-gui --target gui_pane_bench -j2 >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-gui/tests/gui/gui_pane_bench "${1:-100000}" "${2:-5}" 2>/dev/null
