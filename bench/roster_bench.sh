#!/usr/bin/env bash
# Benchmark of the roster and "who needs": honorledger-cli roster, who BADGE
# and who --zone ZONE over 300 characters' badge lists of 1,500 entries each,
# against the shipped badge database, paired with the reference: cat of the
# same list files plus one sqlite3 query of the whole badge table. Then the
# Characters window opened on the same lists (the time until it is shown with
# its table filled), under the offscreen platform.
#   bench/roster_bench.sh    (RUNS=11 by default; BUILD_DIR: see bench/lib/common.sh)
source "$(dirname "$0")/lib/common.sh"
cd "$root"

runs=${RUNS:-11}
bench_build honorledger-cli gui_characters_bench
cli="$build/src/cli/honorledger-cli"

data=$PWD/bench/out/roster
python3 bench/make_roster_data.py "$data"
reference=(sh -c 'cd "$1" && xargs -d "\n" cat <lists.txt >/dev/null && sqlite3 default.sqlite "select * from badges" >/dev/null' sh "$data")

python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "cd '$data' && xargs -d '\n' cat <lists.txt >/dev/null" \
  --label "roster, 300 x 1,500 entries" --limit 2 -- "${reference[@]}" ::: "$cli" --output-dir out roster
python3 bench/paired.py --runs "$runs" --cwd "$data" --label "who needs a badge" -- "${reference[@]}" \
  ::: "$cli" --output-dir out who "Crooked Politician"
python3 bench/paired.py --runs "$runs" --cwd "$data" --label "who needs a zone" -- "${reference[@]}" \
  ::: "$cli" --output-dir out who --zone "Atlas Park"

echo "== the Characters window, shown and filled (offscreen)"
(cd "$data" && QT_QPA_PLATFORM=offscreen "$build/tests/gui/gui_characters_bench" out "$runs")
