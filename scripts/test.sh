#!/usr/bin/env bash
# Installs what is missing, builds Honor Ledger and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHONORLEDGER_BUILD_GUI=ON
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j 2

# The Debian package built (Release, in build-deb), installed, used as a user
# would (the command line, the manual pages, the completion, the desktop
# program from its menu entry under Xvfb) and removed again.
bash scripts/test-deb.sh > build/test-deb.log 2>&1 || { cat build/test-deb.log; exit 1; }

# The desktop program worked by mouse and keyboard under Xvfb and openbox at
# scales 1 (the window at its minimum size), 1.5 and 2: a control that
# another covers makes a step fail.
for run in "1 --minimum" "1.5" "2"; do
  read -r scale extra <<< "$run"
  bash scripts/screenshots.sh --scale "$scale" $extra "build/screenshots-$scale" > "build/screenshots-$scale.log"
done

# The Windows program, cross-built and tested under wine (the first run on a
# machine also builds the Windows libraries, about 40 minutes; see README,
# "Windows").
bash scripts/test-windows.sh build

# Each fuzz target for 12 seconds on its seed corpus, then the engine and its
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer (without
# the desktop program).
bash scripts/fuzz.sh 12
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHONORLEDGER_BUILD_GUI=OFF -DHONORLEDGER_SANITIZE=ON
cmake --build build-asan -j 2
ctest --test-dir build-asan --output-on-failure -j 2
