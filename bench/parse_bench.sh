#!/usr/bin/env bash
# Times `honorledger-cli parse` on a generated 256 MB chat log beside `wc -l`
# on the same file, in one run, and reports the peak memory of the import.
# The import is timed twice: with the badge lists already holding every badge
# of the log (reading, recognising and looking up only), and from no lists
# at all, where every login saves the previous character's changed list.
#
# usage: bench/parse_bench.sh [SIZE_MB] [RUNS]
source "$(dirname "$0")/lib/common.sh"
cd "$root"
size_mb=${1:-256}
runs=${2:-5}
out=bench/out/parse
mkdir -p "$out/Out"

bench_build honorledger-cli
cli=$build/src/cli/honorledger-cli

[ -f "$out/default.sqlite" ] || python3 bench/make_badge_database.py "$out/default.sqlite"
log="$out/chatlog-${size_mb}mb.txt"
[ -f "$log" ] || python3 bench/make_chat_log.py "$log" "$size_mb"
bytes=$(stat -c %s "$log")
cat "$log" >/dev/null   # warm the page cache for both commands

measure() {   # prints "seconds cpu_seconds peak_kb": the best wall and CPU times of $runs runs
  local best_s="" best_cpu="" best_kb=""
  for _ in $(seq "$runs"); do
    [ "${fresh:-0}" = 1 ] && rm -f Out/*.txt   # start from no badge lists: every login saves a changed list
    /usr/bin/time -o time.out -f '%e %U %S %M' "$@" >/dev/null 2>&1 || true
    read -r s user sys kb < time.out
    cpu=$(awk "BEGIN{print $user + $sys}")
    if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; fi
    if [ -z "$best_cpu" ] || awk "BEGIN{exit !($cpu < $best_cpu)}"; then best_cpu=$cpu; fi
    if [ -z "$best_kb" ] || [ "$kb" -gt "$best_kb" ]; then best_kb=$kb; fi
  done
  echo "$best_s $best_cpu $best_kb"
}

cd "$out"
read -r wc_s wc_cpu wc_kb < <(measure wc -l "chatlog-${size_mb}mb.txt")
read -r hl_s hl_cpu hl_kb < <(measure "$cli" --output-dir Out parse "chatlog-${size_mb}mb.txt")
read -r new_s new_cpu new_kb < <(fresh=1 measure "$cli" --output-dir Out parse "chatlog-${size_mb}mb.txt")
lists=$(ls Out | wc -l)

logins=$(grep -c -E '^.{20}(Welcome to City of Heroes, |Now entering the Rogue Isles, )' "chatlog-${size_mb}mb.txt")
awk -v b="$bytes" -v wc="$wc_s" -v hl="$hl_s" -v wcc="$wc_cpu" -v hlc="$hl_cpu" -v kb="$new_kb" \
    -v new="$new_s" -v newc="$new_cpu" \
    -v lists="$lists" -v logins="$logins" -v runs="$runs" 'BEGIN {
  mb = b / 1048576
  printf "chat log            %.0f MB, %d logins, %d badge lists written\n", mb, logins, lists
  printf "wc -l               %.3f s wall, %.3f s CPU (best of %d)\n", wc, wcc, runs
  printf "parse, lists current %.3f s wall, %.3f s CPU (best of %d): no list changes, nothing rewritten\n", hl, hlc, runs
  printf "  ratio to wc -l      %.2f wall, %.2f CPU (limit 3)\n", (wc > 0 ? hl / wc : 0), (wcc > 0 ? hlc / wcc : 0)
  printf "parse, no lists yet  %.3f s wall, %.3f s CPU (best of %d): a changed list saved at every login\n", new, newc, runs
  printf "  ratio to wc -l      %.2f wall\n", (wc > 0 ? new / wc : 0)
  printf "  per login save      %.2f ms (atomic replacement of one badge list)\n", (new - hl) / logins * 1000
  printf "peak memory         %.1f MB (limit: file + 64 MB = %.0f MB)\n", kb / 1024, mb + 64
}'
