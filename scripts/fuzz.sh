#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build-fuzz and runs each one for a
# bounded time, SECONDS_PER_TARGET (default 12), on a copy of its seed corpus
# tests/fuzz/corpus/<target>/, so a run never grows the repository.
#
# A target that finds a fault (a crash, a sanitizer report, a property that
# does not hold) fails the script; its input is kept in
# build-fuzz/crashes/<target>/. Fix the fault, then copy the input into
# tests/fuzz/regressions/<target>/: the normal test run checks it from then on.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-12}"
targets=(chatlog_import badge_list settings report)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHONORLEDGER_BUILD_GUI=OFF -DHONORLEDGER_BUILD_TESTS=OFF -DHONORLEDGER_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_targets -j 2

work="$(mktemp -d)"
# The targets write files for every input: in memory where the system allows.
scratch="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
export HONORLEDGER_FUZZ_SCRATCH="$scratch"
trap 'rm -rf "$work" "$scratch"' EXIT
status=0
passed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target" "build-fuzz/crashes/$target"
  cp tests/fuzz/corpus/"$target"/* "$work/$target/"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
           -artifact_prefix="$PWD/build-fuzz/crashes/$target/")
  if [ -f "tests/fuzz/$target.dict" ]; then
    options+=(-dict="$PWD/tests/fuzz/$target.dict")
  fi
  log="$work/$target.log"
  if build-fuzz/tests/fuzz/fuzz_"$target" "${options[@]}" "$work/$target" >"$log" 2>&1; then
    result="no fault found"
    passed=$((passed + 1))
  else
    result="FAULT FOUND, input kept in build-fuzz/crashes/$target/"
    status=1
    grep -v '^#' "$log" | tail -n 40 >&2
  fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  inputs="$(find "$work/$target" -type f | wc -l)"
  echo "fuzz $target: $runs executions in ${seconds}s, corpus of $inputs inputs, $result"
done
echo "fuzz: $passed passed, $((${#targets[@]} - passed)) failed"
exit "$status"
