#!/usr/bin/env bash
# The cost of saves that survive a power cut: the first scan of FILES daily
# logs and the parse of a SIZE_MB chat log from no badge lists, timed for
# several builds of honorledger-cli that alternate in one run (warm page
# cache for each, the median of RUNS runs).
#
#   bench/durability_bench.sh LABEL=CLI [LABEL=CLI ...]
#   environment: FILES (3000), BYTES (100000), SIZE_MB (256), RUNS (5)
#
# For instance the build before the lists were written once per action and
# flushed, the build after, and the build after with its flushes taken out
# (bench/out/durability is removed again unless KEEP=1).
source "$(dirname "$0")/lib/common.sh"
files=${FILES:-3000}
bytes=${BYTES:-100000}
size_mb=${SIZE_MB:-256}
runs=${RUNS:-5}
out="$root/bench/out/durability"
[ $# -ge 1 ] || { echo "usage: $0 LABEL=CLI [LABEL=CLI ...]" >&2; exit 2; }

mkdir -p "$out"
[ -d "$out/scan/logs" ] || python3 "$root/bench/generate_chatlogs.py" "$out/scan" full "$files" "$bytes"
mkdir -p "$out/parse/Out"
[ -f "$out/parse/default.sqlite" ] || python3 "$root/bench/make_badge_database.py" "$out/parse/default.sqlite"
[ -f "$out/parse/chat.txt" ] || python3 "$root/bench/make_chat_log.py" "$out/parse/chat.txt" "$size_mb"
sync

seconds() {   # wall seconds of the command
  local TIMEFORMAT='%R' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  echo "$t"
}
scan_once() { (cd "$out/scan" && "$1" --chatlog-dir logs --output-dir Out scan); }
parse_once() { (cd "$out/parse" && "$1" --output-dir Out parse chat.txt); }

declare -A scan_times parse_times
for _ in $(seq "$runs"); do
  for pair in "$@"; do
    label=${pair%%=*} cli=${pair#*=}
    rm -f "$out/scan/honorledger.ini" "$out"/scan/Out/*.txt
    cat "$out"/scan/logs/* >/dev/null
    scan_times[$label]+="$(seconds scan_once "$cli") "
    rm -f "$out"/parse/Out/*.txt
    cat "$out/parse/chat.txt" >/dev/null
    parse_times[$label]+="$(seconds parse_once "$cli") "
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "first scan of $files logs of about $bytes bytes; parse of a $size_mb MB log from no lists; median of $runs runs"
for pair in "$@"; do
  label=${pair%%=*}
  printf '%-12s scan %7.2f s   parse %7.2f s   (scan runs: %s; parse runs: %s)\n' "$label" \
    "$(median <<<"${scan_times[$label]}")" "$(median <<<"${parse_times[$label]}")" \
    "${scan_times[$label]}" "${parse_times[$label]}"
done
[ "${KEEP:-0}" = 1 ] || rm -rf "$out"
