#!/usr/bin/env bash
# Benchmark of the checklist, on the shipped badge database: honorledger-cli
# checklist --html for a character who has no badge at all (every zone worth
# a trip, each with its route), paired with honorledger-cli --help; goal:
# under 1 s beyond --help's run.
#   bench/checklist_bench.sh    (RUNS=9 by default; BUILD_DIR: see bench/lib/common.sh)
source "$(dirname "$0")/lib/common.sh"
cd "$root"
runs=${RUNS:-9}
bench_build honorledger-cli
cli="$build/src/cli/honorledger-cli"

data=$PWD/bench/out/route
python3 bench/make_route_data.py "$data"

# The run measured must be the run meant: every zone of the database listed.
(cd "$data" && "$cli" checklist Nobody.txt --html Nobody.html) | grep -q "^Wrote the checklist of Nobody ([0-9]* zones)" \
  || { echo "checklist_bench: no checklist written for Nobody.txt" >&2; exit 1; }

warm="cat '$cli' '$data/default.sqlite' >/dev/null"
python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "checklist of a character missing everything, beyond honorledger-cli --help" --over-limit-ms 1000 \
  -- "$cli" --help ::: "$cli" checklist Nobody.txt --html Nobody.html
