#!/usr/bin/env bash
# Benchmark of the Characters window's Badges page on the shipped badge
# database (every badge, with its icon): in each run the Characters window's
# opening (the reference), then the page shown with the icons of the rows in
# view, then each keystroke of a search typed into its search box, under the
# offscreen platform; medians of the runs. The character has 400 badges of
# its list.
#   bench/badges_bench.sh    (RUNS=7 by default; BUILD_DIR: see bench/lib/common.sh)
source "$(dirname "$0")/lib/common.sh"
cd "$root"

runs=${RUNS:-7}
bench_build gui_badges_bench

data=$PWD/bench/out/badges
rm -rf "$data"
mkdir -p "$data/out"
cp data/default.sqlite "$data/default.sqlite"
sqlite3 "$data/default.sqlite" "select distinct DisplayName from badges order by rowid limit 400" \
  | sed 's/$/\r/' >"$data/out/Night Owl.txt"
# Warm cache: the database and the list read once.
cat "$data/default.sqlite" "$data/out/Night Owl.txt" >/dev/null

echo "== the Badges page (offscreen)"
(cd "$data" && QT_QPA_PLATFORM=offscreen "$build/tests/gui/gui_badges_bench" out "$runs")
