#!/usr/bin/env bash
# Benchmark of the character report and the missing badge listings:
# honorledger-cli report / missing on a badge database of 1,700 badges and a
# character holding 1,000 of them, side by side with sqlite3 running the same
# statements, first on a database with indexes on Badge and DisplayName, then
# on the same database without them (every lookup a table scan).
#   bench/report_bench.sh            (RUNS=15 by default; BUILD_DIR: see bench/lib/common.sh)
source "$(dirname "$0")/lib/common.sh"
cd "$root"

runs=${RUNS:-15}
bench_build honorledger-cli
cli="$build/src/cli/honorledger-cli"

out=bench/out/report
python3 bench/make_report_data.py "$out/indexed"
python3 bench/make_report_data.py --no-index "$out/unindexed"

echo "== badge database with indexes on Badge and DisplayName"
python3 bench/report_bench.py --cli "$cli" --dir "$out/indexed" --runs "$runs"
echo
echo "== the same database without indexes"
python3 bench/report_bench.py --cli "$cli" --dir "$out/unindexed" --runs "$(( (runs + 2) / 3 ))" \
  --choices "Select Badge Type,Accolade,Exploration,History"
