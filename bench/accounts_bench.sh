#!/usr/bin/env bash
# A first scan of two chat log folders (two game accounts) of FILES/2 logs
# each against a first scan of the same FILES logs as one folder: reading
# several folders, each from its own stored position, should cost no more
# than the files themselves (goal: within 1.1x, median of paired runs).
#
#   bench/accounts_bench.sh [FILES] [BYTES] [RUNS]   (defaults: 3000 files of 100000 bytes, 9 runs)
#
# Builds honorledger-cli in Release (BUILD_DIR, see bench/lib/common.sh),
# or times the program CLI names instead (CLI=build/src/cli/honorledger-cli),
# and generates the logs into bench/out-accounts/ (removed again unless KEEP=1).
# Both sides start each run from no settings and empty badge lists (the
# same few file removals on each side), after one untimed read of the logs.
source "$(dirname "$0")/lib/common.sh"
files="${1:-3000}"
bytes="${2:-100000}"
runs="${3:-9}"
out="$root/bench/out-accounts"

if [ -n "${CLI:-}" ]; then
  cli=$(cd "$bench_caller" && realpath "$CLI")
else
  bench_build honorledger-cli
  cli="$build/src/cli/honorledger-cli"
fi

rm -rf "$out"
mkdir -p "$out"
echo "Generating $files chat logs of about $bytes bytes..." >&2
python3 "$root/bench/generate_chatlogs.py" "$out/one" full "$files" "$bytes"

# The same logs as two accounts: the first half of the days in one folder,
# the second half in the other (hard links: the very same files).
mkdir -p "$out/two/Out" "$out/two/PlayerOne/Logs" "$out/two/AltAccount/Logs"
cp "$out/one/default.sqlite" "$out/two/"
half=$((files / 2))
i=0
for log in "$out"/one/logs/*; do
  if [ "$i" -lt "$half" ]; then ln "$log" "$out/two/PlayerOne/Logs/"; else ln "$log" "$out/two/AltAccount/Logs/"; fi
  i=$((i + 1))
done
(cd "$out/one" && "$cli" options --chatlog-dir logs --output-dir Out >/dev/null && cp honorledger.ini settings.ini)
(cd "$out/two" && "$cli" options --chatlog-dir PlayerOne/Logs --chatlog-dir AltAccount/Logs --output-dir Out \
   >/dev/null && cp honorledger.ini settings.ini)
sync

fresh="rm -f Out/*.txt Out/*.sqlite* && cp settings.ini honorledger.ini && exec \"$cli\" scan"
python3 "$root/bench/paired.py" --runs "$runs" --limit 1.1 \
  --warm "cat \"$out\"/one/logs/* >/dev/null" \
  --label "first scan of $files logs: one folder (reference) against two folders of $half" \
  -- bash -c "cd \"$out/one\" && $fresh" ::: bash -c "cd \"$out/two\" && $fresh"

# How much each side wrote (the character current at the end of the first
# half is not carried into the second account: a few entries may differ).
echo "badge list entries: one folder $(cd "$out/one" && cat Out/*.txt | wc -l), two folders $(cd "$out/two" && cat Out/*.txt | wc -l)"

if [ "${KEEP:-0}" != 1 ]; then
  rm -rf "$out"
fi
