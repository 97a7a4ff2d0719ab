#!/usr/bin/env bash
# Latency of honorledger-cli watch, from a badge line's write to its list's
# rename on disk, with change notification and with polling, alternating in
# each run (bench/watch_latency.py says how it is measured).
#
#   bench/watch_bench.sh [BADGES] [RUNS] [POLL_MS]    (defaults: 100 badges, 3 runs, 2000 ms)
#
# Builds honorledger-cli in Release (BUILD_DIR, see bench/lib/common.sh). The runs use
# directories below bench/out/ (the disk the project is on, not a tmpfs).
source "$(dirname "$0")/lib/common.sh"
bench_build honorledger-cli
mkdir -p "$root/bench/out"
python3 "$root/bench/watch_latency.py" "$build/src/cli/honorledger-cli" --badges "${1:-100}" --runs "${2:-3}" \
  --poll-interval "${3:-2000}" --work "$root/bench/out"
