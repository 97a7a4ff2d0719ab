# Sourced first by every benchmark script: installs what the benchmarks need
# through the project's own install step, says why a script stopped when it
# stops early, and builds in Release.
#
# BUILD_DIR: the Release build folder, absolute or relative to the folder the
# script was started in (default: build-bench in the work tree). It is
# configured on every run (quick when nothing changed), so a folder made
# earlier with other options serves too.
set -Eeuo pipefail
bench_caller=$PWD
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
trap 'echo "$(basename "$0"): stopped: \"$BASH_COMMAND\" failed with status $? (line $LINENO)" >&2' ERR
bash "$root/scripts/install-deps.sh"
build=$(cd "$bench_caller" && realpath -m "${BUILD_DIR:-$root/build-bench}")

# bench_build TARGET...: builds the targets; shows the end of the build's
# output when it fails.
bench_build() {
  mkdir -p "$build"
  local log="$build/bench-build.log"
  if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHONORLEDGER_BUILD_GUI=ON \
         -DHONORLEDGER_BUILD_TESTS=ON >"$log" 2>&1 \
     || ! cmake --build "$build" -j2 --target "$@" >>"$log" 2>&1; then
    tail -25 "$log" >&2
    echo "$(basename "$0"): could not build $* in $build (the whole output: $log)" >&2
    exit 1
  fi
}
