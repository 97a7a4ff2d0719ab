#!/usr/bin/env bash
# Benchmark of the zones and routes, on the shipped badge database:
# - honorledger-cli route over a zone of 16 stops (Kings Row for a character
#   who has none of its badges: the exact dynamic programme at its largest),
#   paired with honorledger-cli --help; goal: under 50 ms beyond --help's run.
# - honorledger-cli route over 16 requirements with alternatives (Imperial
#   City for a character who lacks River Rat and a few others: the subset
#   programme over groups of places), paired with honorledger-cli --help;
#   goal: under 50 ms beyond --help's run.
# - honorledger-cli zones for a character of 1,500 entries, paired with
#   honorledger-cli report on the same list; goal: at most 2 times report's.
#   bench/route_bench.sh    (RUNS=15 by default; BUILD_DIR: see bench/lib/common.sh)
source "$(dirname "$0")/lib/common.sh"
cd "$root"
runs=${RUNS:-15}
bench_build honorledger-cli
cli="$build/src/cli/honorledger-cli"

data=$PWD/bench/out/route
python3 bench/make_route_data.py "$data"

# The runs measured must be the runs meant: 16 stops, exact; the zones listed.
first=$(cd "$data" && "$cli" route Nobody.txt "Kings Row" | head -n 1)
case "$first" in
  "Kings Row: 16 stops, "*"the shortest way") ;;
  *) echo "route_bench: expected a 16-stop exact route through Kings Row, got: $first" >&2; exit 1 ;;
esac
first=$(cd "$data" && "$cli" route Sixteen.txt "Imperial City" | head -n 1)
case "$first" in
  "Imperial City: 16 stops, "*"the shortest way") ;;
  *) echo "route_bench: expected a 16-stop exact route through Imperial City, got: $first" >&2; exit 1 ;;
esac
(cd "$data" && "$cli" route Sixteen.txt "Imperial City" | grep -q "River Rat") \
  || { echo "route_bench: River Rat is not on the Imperial City route" >&2; exit 1; }
(cd "$data" && "$cli" zones Busy.txt | grep -q "^Zones worth a trip for Busy") \
  || { echo "route_bench: zones printed no zones for Busy.txt" >&2; exit 1; }

warm="cat '$cli' '$data/default.sqlite' '$data/Busy.txt' >/dev/null"
python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "route through 16 stops, beyond honorledger-cli --help" --over-limit-ms 50 \
  -- "$cli" --help ::: "$cli" route Nobody.txt "Kings Row"
python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "route through 16 requirements with alternatives, beyond honorledger-cli --help" --over-limit-ms 50 \
  -- "$cli" --help ::: "$cli" route Sixteen.txt "Imperial City"
python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "zones for 1,500 entries, against report on the same list" --limit 2 \
  -- sh -c 'cd "$1" && exec "$2" report Busy.txt' sh "$data" "$cli" \
  ::: sh -c 'cd "$1" && exec "$2" zones Busy.txt' sh "$data" "$cli"
