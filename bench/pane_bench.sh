#!/usr/bin/env bash
# Times the desktop program's output pane taking 100,000 lines in one block
# (and, for scale, line by line) on the offscreen Qt platform.
#
# usage: bench/pane_bench.sh [LINES] [RUNS]
source "$(dirname "$0")/lib/common.sh"
bench_build gui_pane_bench
QT_QPA_PLATFORM=offscreen "$build/tests/gui/gui_pane_bench" "${1:-100000}" "${2:-5}" 2>/dev/null
