#!/usr/bin/env bash
# The cost of the journal beside the lists, three goals:
#   1. the first scan of FILES daily logs with the journal, paired with the
#      same scan by the build before the journal (goal: within 1.2 x);
#   2. history --fill over the same logs, paired with that scan (within 2 x);
#   3. the Characters window's History page opened on 300 characters of
#      1,500 dated badges each (under 0.5 s; offscreen platform).
#
#   bench/journal_bench.sh     environment: FILES (3000), BYTES (100000), RUNS (7),
#                              BASE (the commit before the journal came),
#                              PAGE (1; 0 leaves out goal 3 and its GUI build),
#                              BUILD_DIR (see bench/lib/common.sh)
#
# The build before the journal is made from BASE's files (git archive) in
# BUILD_DIR/journal-base, honorledger-cli alone. Every scan and fill starts
# from nothing (no settings file, no lists, no journal); each timed run
# follows an untimed read of the logs, so the page cache is warm for both
# sides. bench/out/journal is removed again unless KEEP=1.
source "$(dirname "$0")/lib/common.sh"
cd "$root"
files=${FILES:-3000}
bytes=${BYTES:-100000}
runs=${RUNS:-7}
out="$root/bench/out/journal"

page=${PAGE:-1}
if [ "$page" = 0 ]; then bench_build honorledger-cli; else bench_build honorledger-cli gui_history_bench; fi
cli="$build/src/cli/honorledger-cli"

# The build before the journal.
if [ -z "${BASE:-}" ]; then
  first=$(git -C "$root" log --diff-filter=A --format=%H -- src/core/journal/JournalCharacters.h | tail -1)
  [ -n "$first" ] || { echo "$(basename "$0"): stopped: no commit adds src/core/journal/JournalCharacters.h; set BASE" >&2; exit 1; }
  BASE="$first^"
fi
base_dir="$build/journal-base"
base_commit=$(git -C "$root" rev-parse "$BASE")
if [ "$(cat "$base_dir/commit" 2>/dev/null)" != "$base_commit" ]; then
  rm -rf "$base_dir"
  mkdir -p "$base_dir/src"
  git -C "$root" archive "$base_commit" | tar -x -C "$base_dir/src"
  echo "$base_commit" >"$base_dir/commit.pending"
fi
if ! cmake -S "$base_dir/src" -B "$base_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHONORLEDGER_BUILD_GUI=OFF \
       -DHONORLEDGER_BUILD_TESTS=OFF >"$base_dir/build.log" 2>&1 \
   || ! cmake --build "$base_dir/build" -j2 --target honorledger-cli >>"$base_dir/build.log" 2>&1; then
  tail -25 "$base_dir/build.log" >&2
  echo "$(basename "$0"): stopped: could not build honorledger-cli of $BASE (the whole output: $base_dir/build.log)" >&2
  exit 1
fi
[ -f "$base_dir/commit.pending" ] && mv "$base_dir/commit.pending" "$base_dir/commit"
base_cli="$base_dir/build/src/cli/honorledger-cli"

# The logs, and a working folder for each side (settings file, lists).
if [ ! -d "$out/logs" ] || [ "$(ls "$out/logs" | wc -l)" != "$files" ]; then
  rm -rf "$out"
  mkdir -p "$out"
  echo "Generating $files chat logs of about $bytes bytes..." >&2
  python3 "$root/bench/generate_chatlogs.py" "$out/gen" full "$files" "$bytes"
  mv "$out/gen/logs" "$out/logs"
  mv "$out/gen/default.sqlite" "$out/default.sqlite"
  rm -rf "$out/gen"
fi
for side in before after fill; do
  mkdir -p "$out/$side/Out"
  cp "$out/default.sqlite" "$out/$side/default.sqlite"
done
sync

# A scan or a fill from nothing, in the side's folder.
fresh() { # SIDE CLI ARGS...
  local side=$1 program=$2
  shift 2
  echo "cd '$out/$side' && rm -f honorledger.ini Out/* Out/.honorledger.lock && '$program' --chatlog-dir '$out/logs' --output-dir Out $*"
}
warm="cat '$out'/logs/* >/dev/null"
python3 bench/paired.py --runs "$runs" --warm "$warm" --before "$warm" \
  --label "first scan of $files daily logs: with the journal, paired with the build before it" --limit 1.2 \
  -- sh -c "$(fresh before "$base_cli" scan)" ::: sh -c "$(fresh after "$cli" scan)"
rows=$(sqlite3 "$out/after/Out/honorledger-journal.sqlite" "select count(*) from events")
echo "  journal after a scan: $rows events"

python3 bench/paired.py --runs "$runs" --warm "$warm" --before "$warm" \
  --label "history --fill over the same logs, paired with the scan" --limit 2 \
  -- sh -c "$(fresh after "$cli" scan)" ::: sh -c "$(fresh fill "$cli" history --fill)"
rows=$(sqlite3 "$out/fill/Out/honorledger-journal.sqlite" "select count(*) from events")
echo "  journal after a fill: $rows events"

data="$root/bench/out/journal-history"
if [ "$page" != 0 ]; then
  echo "== the History page, 300 characters of 1,500 dated badges each (offscreen)"
  python3 bench/make_roster_data.py "$data"
  (cd "$data" && QT_QPA_PLATFORM=offscreen "$build/tests/gui/gui_history_bench" out "$runs" 1500 2>/dev/null)
fi

if [ "${KEEP:-0}" != 1 ]; then
  rm -rf "$out" "$data"
fi
