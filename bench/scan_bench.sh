#!/usr/bin/env bash
# The new chat log scan against the time it takes merely to read the same
# files, and the fixed cost of each file apart from its size.
#
#   bench/scan_bench.sh [FILES] [BYTES]      (defaults: 3000 files of 100000 bytes)
#
# Builds honorledger-cli in Release (BUILD_DIR, see bench/lib/common.sh), generates the logs into
# bench/out/ (about FILES x BYTES bytes; removed again unless KEEP=1), and runs:
#   1. cat of every log file once (the floor: reading the bytes),
#   2. the first scan of all of them into empty badge lists,
#   3. a second scan, which lists every file and imports only the last,
#   4. scans of FILES one-line files without login lines (database open,
#      one lookup, close) and of FILES two-line files with a login line
#      (the same plus badge list reads and writes): the per-file overhead.
# Each timed run follows one untimed read of the files, so the page cache is
# warm for all of them alike.
source "$(dirname "$0")/lib/common.sh"
files="${1:-3000}"
bytes="${2:-100000}"
out="$root/bench/out"

bench_build honorledger-cli
cli="$build/src/cli/honorledger-cli"

# Runs a command and prints "REAL CPU": wall-clock seconds, and the user and
# system seconds added up (less disturbed by other work on the machine).
timed() {
  local TIMEFORMAT='%R %U %S' t
  t=$( { time "$@" >/dev/null; } 2>&1 )
  awk '{ printf "%.3f %.3f", $1, $2 + $3 }' <<<"$t"
}
real_of() { echo "${1% *}"; }
cpu_of() { echo "${1#* }"; }
per_file_ms() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%.2f", 1000 * s / n }'; }
show() { # LABEL TIMES [NOTE]
  printf '%-22s %8s s wall, %8s s cpu  (%s ms / %s ms a file)%s\n' "$1" "$(real_of "$2")" "$(cpu_of "$2")" \
    "$(per_file_ms "$(real_of "$2")" "$files")" "$(per_file_ms "$(cpu_of "$2")" "$files")" "${3:+  $3}"
}

scan_in() { (cd "$1" && "$cli" --chatlog-dir logs --output-dir Out scan >pane.txt); }

# A fresh scan in DIR (no settings file, empty output directory); prints
# its times. The pane goes to DIR/pane.txt.
fresh_scan() {
  local dir="$1"
  rm -f "$dir/honorledger.ini" "$dir"/Out/*
  cat "$dir"/logs/* >/dev/null
  timed scan_in "$dir"
}

rm -rf "$out"
mkdir -p "$out"
echo "Generating $files chat logs of about $bytes bytes..." >&2
python3 "$root/bench/generate_chatlogs.py" "$out/full" full "$files" "$bytes"
python3 "$root/bench/generate_chatlogs.py" "$out/dbonly" db-only "$files"
python3 "$root/bench/generate_chatlogs.py" "$out/lists" lists "$files"

# What the generator wrote must not be flushed during a timed run.
sync

total_bytes=$(cat "$out"/full/logs/* | wc -c)
cat "$out"/full/logs/* >/dev/null
cat_t=$(timed cat "$out"/full/logs/*)

scan_t=$(fresh_scan "$out/full")
pane_lines=$(wc -l <"$out/full/pane.txt")
entries=$(cat "$out"/full/Out/* | wc -l)

cat "$out"/full/logs/* >/dev/null
rescan_t=$(timed scan_in "$out/full")

dbonly_t=$(fresh_scan "$out/dbonly")
lists_t=$(fresh_scan "$out/lists")

awk -v b="$total_bytes" -v f="$files" 'BEGIN { printf "logs: %d files, %.1f MB\n", f, b / 1e6 }'
show "cat of every log" "$cat_t"
show "first scan" "$scan_t" "$pane_lines pane lines; 8 badge lists, $entries entries in all"
awk -v s="$(real_of "$scan_t")" -v c="$(real_of "$cat_t")" 'BEGIN { if (c > 0) printf "first scan / cat: %.1f (wall)\n", s / c }'
show "second scan" "$rescan_t" "lists every file, imports the last"
show "per file, db only" "$dbonly_t" "one-line files: database open, one lookup, close"
show "per file, with lists" "$lists_t" "two-line files: the same plus badge list reads and writes"

if [ "${KEEP:-0}" != 1 ]; then
  rm -rf "$out"
fi
