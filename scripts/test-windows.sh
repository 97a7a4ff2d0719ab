#!/usr/bin/env bash
# The Windows stage of the tests (scripts/test.sh runs it after the Linux
# build): builds the Windows libraries when they are missing, cross-builds
# Honor Ledger with its tests and the zip and installer
# (scripts/build-windows.sh), and runs under wine, with one wineserver kept
# running for the whole stage:
#   - the engine, command-line, converter and fuzz regression tests and the desktop
#     program's Qt tests (offscreen platform), through ctest;
#   - the worked example of the chat file import through honorledger-cli.exe,
#     against the Linux honorledger-cli of LINUX_BUILD (default build);
#   - the smoke test of the installed desktop program
#     (scripts/windows-smoke-test.sh), which saves a screenshot in the build
#     folder.
# Prints the time of each step.
#
# Usage: scripts/test-windows.sh [LINUX_BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build}
build=${HONORLEDGER_WINDOWS_BUILD:-build-windows}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/honorledger
step_start=$(date +%s)
step() { local now; now=$(date +%s); echo "=== windows: $1 took $((now - step_start)) s" >&2; step_start=$now; }

bash scripts/build-windows-deps.sh
step "the Windows libraries"
bash scripts/build-windows.sh
cmake --build "$build"
step "the cross build, the zip and the installer"

export WINEPREFIX=${HONORLEDGER_WINEPREFIX:-$cache/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# One wineserver for the whole stage (one may run already: it is used), and
# wine's own services started now: started by the first test instead, they
# would keep its output open and ctest would wait for them for ever.
wineserver -p 2>/dev/null || true
wine cmd /c exit </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
step "wine"

ctest --test-dir "$build" --output-on-failure -j 2
step "the Windows tests"

[ -x "$linux_build/src/cli/honorledger-cli" ] || cmake --build "$linux_build" --target honorledger-cli
bash scripts/windows-worked-example.sh "$linux_build/src/cli/honorledger-cli" "$build/src/cli/honorledger-cli.exe"
step "the worked example"

bash scripts/windows-smoke-test.sh "$build/screenshot-windows.png"
step "the smoke test"
