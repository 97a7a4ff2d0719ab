#!/usr/bin/env bash
# Installs what is missing, builds Honor Ledger and starts it in the working
# folder run/, which holds the shipped badge database default.sqlite beside
# the user's own files (settings, badge lists), which are never touched here.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
gui=OFF
[ -f src/gui/CMakeLists.txt ] && gui=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHONORLEDGER_BUILD_GUI=$gui >&2
cmake --build build >&2

mkdir -p run
# The badge database is the program's data, not the user's: bring the copy up
# to date with the shipped one, keeping a changed copy as default.sqlite.old.
if ! cmp -s data/default.sqlite run/default.sqlite; then
  [ -f run/default.sqlite ] && cp -p run/default.sqlite run/default.sqlite.old
  cp data/default.sqlite run/default.sqlite.part
  mv run/default.sqlite.part run/default.sqlite
fi

cd run
if [ -x "$root/build/src/gui/honorledger" ]; then
  exec "$root/build/src/gui/honorledger" "$@"
fi
echo "The desktop program is not built; the command line works in $root/run:" >&2
exec "$root/build/src/cli/honorledger-cli" "${@:---help}"
