#!/usr/bin/env bash
# A first scan of daily chat logs in the desktop program's window against
# honorledger-cli scan of the same logs.
#
#   bench/gui_scan_bench.sh [FILES] [BYTES] [RUNS]   (defaults: 3000 files of 100000 bytes, 5 runs)
#
# Builds honorledger-cli and gui_scan_bench in Release (BUILD_DIR, see
# bench/lib/common.sh), generates
# the logs into bench/out/ (about FILES x BYTES bytes; removed again unless
# KEEP=1; REUSE=1 takes those a run with KEEP=1 left), and then, RUNS times,
# alternating: a fresh first scan by the command line (the whole run), and a
# fresh first scan in the window under Xvfb (the time from the click on the
# scan button until the scan is over; the program's start is not counted).
# Each timed run follows an untimed read of the logs, so the page cache is
# warm for both. Prints every run and the medians and their ratio.
source "$(dirname "$0")/lib/common.sh"
files="${1:-3000}"
bytes="${2:-100000}"
runs="${3:-5}"
out="$root/bench/out/gui-scan"

bench_build honorledger-cli gui_scan_bench
cli="$build/src/cli/honorledger-cli"
gui="$build/tests/gui/gui_scan_bench"

[ -n "${KEEP:-}" ] || trap 'rm -rf "$out"' EXIT
if [ -z "${REUSE:-}" ] || [ ! -d "$out/logs" ]; then
  rm -rf "$out"
  mkdir -p "$out"
  echo "Generating $files chat logs of about $bytes bytes..." >&2
  python3 "$root/bench/generate_chatlogs.py" "$out" full "$files" "$bytes"
fi

fresh() {
  rm -f "$out/honorledger.ini" "$out"/Out/*
  cat "$out"/logs/* >/dev/null
}
cli_run() {
  fresh
  local TIMEFORMAT='%R' t
  t=$( { time (cd "$out" && "$cli" --chatlog-dir logs --output-dir Out scan >pane-cli.txt); } 2>&1 )
  echo "$t"
}
gui_run() {
  fresh
  (cd "$out" && xvfb-run -a -s '-screen 0 1280x1024x24' "$gui" 2>/dev/null) | awk '{ print $1 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cli_times=()
gui_times=()
for i in $(seq "$runs"); do
  c=$(cli_run); g=$(gui_run)
  cli_times+=("$c"); gui_times+=("$g")
  echo "run $i: command line $c s, window $g s" >&2
done
c=$(printf '%s\n' "${cli_times[@]}" | median)
g=$(printf '%s\n' "${gui_times[@]}" | median)
lines=$(wc -l < "$out/pane-cli.txt")
echo "first scan of $files logs of $bytes bytes ($lines pane lines): command line $c s, window $g s (median of $runs), ratio $(awk -v g="$g" -v c="$c" 'BEGIN { printf "%.2f", g / c }')"
