#!/usr/bin/env bash
# How long the Characters window takes to appear with 300 characters' lists
# (1,500 entries each), as a player sees it: under an X server (Xvfb) with a
# window manager (openbox), from the click on "Characters" until the window
# is mapped, exposed and painted with every character in its table. Paired
# with the reference: the same window opened on an empty output directory
# (what any window of the program costs to map under the window manager),
# the two alternating in one call, one opening per process, warm cache,
# Release build; the medians of RUNS pairs.
#   bench/characters_window_bench.sh [SCALE]   (RUNS=9 by default; SCALE: QT_SCALE_FACTOR, default 1)
set -Eeuo pipefail

if [ "${1:-}" = --inside ]; then
  # On the benchmark's own display: openbox first, then the pairs.
  root=$(cd "$(dirname "$0")/.." && pwd)
  source "$root/scripts/lib/walk.sh"
  start_walk
  open_once() {
    (cd "$data" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$build/tests/gui/gui_characters_bench" "$1" 1 2>/dev/null) \
      | sed -n 's/.*opened in median \([0-9.]*\) s.*/\1/p'
  }
  empty=()
  lists=()
  for _ in $(seq "$runs"); do
    empty+=("$(open_once empty)")
    lists+=("$(open_once out)")
  done
  python3 - "${empty[*]}" "${lists[*]}" <<'PY'
import statistics, sys
empty = [float(t) for t in sys.argv[1].split()]
lists = [float(t) for t in sys.argv[2].split()]
runs = lambda ts: " ".join(f"{t:.3f}" for t in ts)
print(f"  empty output directory (reference): median {statistics.median(empty):.3f} s (runs: {runs(empty)})")
print(f"  300 characters' lists:              median {statistics.median(lists):.3f} s (runs: {runs(lists)})")
print(f"  the lists' share: {statistics.median(lists) - statistics.median(empty):+.3f} s")
PY
  exit 0
fi

source "$(dirname "$0")/lib/common.sh"
source "$root/scripts/lib/walk.sh"
cd "$root"
bench_build gui_characters_bench
data=$PWD/bench/out/roster
python3 bench/make_roster_data.py "$data" >/dev/null
mkdir -p "$data/empty"
scale=${1:-1}
echo "== the Characters window opened under Xvfb with openbox, scale $scale"
in_own_display 1280x1024x24 env runs="${RUNS:-9}" scale="$scale" build="$build" data="$data" \
  bash "$root/bench/characters_window_bench.sh" --inside
