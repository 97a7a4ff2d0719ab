#!/usr/bin/env bash
# The import's speed goals, each measured as paired runs (bench/paired.py):
# the reference command and the program alternate in one call, the page
# cache warm for both, RUNS runs each, medians and the median of the
# per-pair ratios, the program's peak memory.
#
#   1. parse of a 256 MB log (4 M short lines, 8,000 badge and title lines,
#      100 logins) against `wc -l`, with a badge database of 1,700 rows with
#      and without an index on Badge (goal: 1.5);
#   2. a log of 50,000 badge lines, shipped database with and without its
#      index on Badge, and a log of one badge line (start-up), against
#      `wc -l` (no goal: the figures);
#   3. the first scan of 3,000 daily logs of 100 KB into empty badge lists
#      against `cat` of the same files (goal: 2), and against `wc -l` of
#      them (GNU cat allocates a fresh buffer for every file, which costs
#      page faults that make it slow on some virtual machines);
#   4. 100,000 logins alternating between 8 characters, a badge each,
#      against 10,000 (goal: 20, within 2x of ten times);
#   5. a build save file of 2,000 game ids against a chat log of 2,000 badge
#      lines (goal: 2; bench/buildfile_bench.sh).
#
# usage: bench/speed_bench.sh [RUNS]      (default 7; inputs kept in bench/out/speed)
source "$(dirname "$0")/lib/common.sh"
runs=${1:-7}
out="$root/bench/out/speed"
paired="python3 $root/bench/paired.py --runs $runs"

bench_build honorledger-cli
cli="$build/src/cli/honorledger-cli"

mkdir -p "$out"
cd "$out"
# Badge databases: the benchmark's 1,700 rows and the shipped one, each with
# and without an index on Badge.
database() {   # DIR SOURCE INDEXED
  [ -f "$1/default.sqlite" ] && return
  mkdir -p "$1/Out"
  cp "$2" "$1/default.sqlite"
  if [ "$3" = no ]; then
    python3 -c "import sqlite3, sys
c = sqlite3.connect(sys.argv[1]); c.execute('drop index if exists badges_badge'); c.commit(); c.execute('vacuum')" \
      "$1/default.sqlite"
  fi
}
[ -f bench.sqlite ] || python3 "$root/bench/make_badge_database.py" bench.sqlite
database idx bench.sqlite yes
database noidx bench.sqlite no
database ship-idx "$root/data/default.sqlite" yes
database ship-noidx "$root/data/default.sqlite" no
[ -f log256.txt ] || python3 "$root/bench/make_chat_log.py" log256.txt 256 --logins 100
[ -f badges50k.txt ] || python3 "$root/bench/make_chat_log.py" badges50k.txt --badge-lines 50000 \
  --keys-from "$root/data/default.sqlite"
head -2 badges50k.txt >one.txt
[ -f logins10k.txt ] || python3 "$root/bench/make_chat_log.py" logins10k.txt --alternating-logins 10000
[ -f logins100k.txt ] || python3 "$root/bench/make_chat_log.py" logins100k.txt --alternating-logins 100000
[ -d scan/logs ] || python3 "$root/bench/generate_chatlogs.py" scan full 3000 100000
sync   # nothing the generators wrote is flushed during a timed run

echo "== parse of the 256 MB log ($(wc -l <log256.txt) lines) against wc -l"
for db in idx noidx; do
  $paired --cwd $db --warm "cat log256.txt >/dev/null" --limit 1.5 \
    --label "database of 1,700 rows, $([ $db = idx ] && echo with || echo without) an index on Badge" \
    -- wc -l log256.txt ::: "$cli" --output-dir Out parse ../log256.txt
done

echo "== 50,000 badge lines and one badge line, shipped database, against wc -l"
for db in ship-idx ship-noidx; do
  for log in badges50k.txt one.txt; do
    $paired --cwd $db --warm "cat $log >/dev/null" \
      --label "$log, shipped database $([ $db = ship-idx ] && echo with || echo without) its index on Badge" \
      -- wc -l $log ::: "$cli" --output-dir Out parse ../$log
  done
done

echo "== first scan of $(ls scan/logs | wc -l) daily logs ($(cat scan/logs/* | wc -c) bytes) against cat"
$paired --cwd scan --warm "cat scan/logs/* >/dev/null" --before "rm -f scan/honorledger.ini scan/Out/*" --limit 2 \
  --label "first scan into empty badge lists" \
  -- sh -c "cat scan/logs/* >/dev/null" ::: "$cli" --chatlog-dir logs --output-dir Out scan
$paired --cwd scan --before "rm -f scan/honorledger.ini scan/Out/*" --limit 2 \
  --label "first scan into empty badge lists, against wc -l" \
  -- sh -c "wc -l scan/logs/* >/dev/null" ::: "$cli" --chatlog-dir logs --output-dir Out scan

echo "== alternating logins: 100,000 against 10,000 (linear: ratio 10)"
$paired --cwd idx --warm "cat logins10k.txt logins100k.txt >/dev/null" --before "rm -f idx/Out/*" --limit 20 \
  --label "100,000 logins of 8 characters, a badge each" \
  -- sh -c "rm -f idx/Out/*; cd idx && exec '$cli' --output-dir Out parse ../logins10k.txt" \
  ::: "$cli" --output-dir Out parse ../logins100k.txt

echo "== a build save file against a chat log of as many badge lines"
bash "$root/bench/buildfile_bench.sh" "$runs"
