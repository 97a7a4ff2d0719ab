#!/usr/bin/env bash
# Benchmark of the zones and routes, on the shipped badge database:
# - honorledger-cli route over a zone of 16 stops (Kings Row for a character
#   who has none of its badges: the exact dynamic programme at its largest),
#   paired with honorledger-cli --help; goal: under 50 ms beyond --help's run.
# - honorledger-cli zones for a character of 1,500 entries, paired with
#   honorledger-cli report on the same list; goal: at most 2 times report's.
#   bench/route_bench.sh    (RUNS=15 by default, BUILD_DIR=build-release;
#                            a relative BUILD_DIR is taken from the current directory)
set -euo pipefail
build=${BUILD_DIR:-}
if [ -n "$build" ]; then
  case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
fi
cd "$(dirname "$0")/.."
build=${build:-$PWD/build-release}
runs=${RUNS:-15}

command -v sqlite3 >/dev/null && command -v python3 >/dev/null && command -v cmake >/dev/null \
  || bash scripts/install-deps.sh
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHONORLEDGER_BUILD_GUI=OFF "${launcher[@]}" >/dev/null
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "route_bench: $build is no Release build; give BUILD_DIR a Release build directory (or a new one)" >&2
  exit 1
fi
cmake --build "$build" --target honorledger-cli >/dev/null
cli="$build/src/cli/honorledger-cli"

data=$PWD/bench/out/route
python3 bench/make_route_data.py "$data"

# The runs measured must be the runs meant: 16 stops, exact; the zones listed.
first=$(cd "$data" && "$cli" route Nobody.txt "Kings Row" | head -n 1)
case "$first" in
  "Kings Row: 16 stops, "*"the shortest way") ;;
  *) echo "route_bench: expected a 16-stop exact route through Kings Row, got: $first" >&2; exit 1 ;;
esac
(cd "$data" && "$cli" zones Busy.txt | grep -q "^Zones worth a trip for Busy") \
  || { echo "route_bench: zones printed no zones for Busy.txt" >&2; exit 1; }

warm="cat '$cli' '$data/default.sqlite' '$data/Busy.txt' >/dev/null"
python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "route through 16 stops, beyond honorledger-cli --help" --over-limit-ms 50 \
  -- "$cli" --help ::: "$cli" route Nobody.txt "Kings Row"
python3 bench/paired.py --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "zones for 1,500 entries, against report on the same list" --limit 2 \
  -- sh -c 'cd "$1" && exec "$2" report Busy.txt' sh "$data" "$cli" \
  ::: sh -c 'cd "$1" && exec "$2" zones Busy.txt' sh "$data" "$cli"
