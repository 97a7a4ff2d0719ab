#!/usr/bin/env bash
# Times `honorledger-cli parse` on a character's build save file of 2,000
# badge ids beside the same command on a chat log of one login and 2,000
# badge lines, with the shipped badge database, alternating the two
# (bench/paired.py): median wall times and the median ratio of the pairs.
# Both start every run from no badge list, so both write the list once.
# The build file lists every game id of the database (1,747) and 253 ids it
# does not know; the chat log earns every badge name of the database in turn.
#
# usage: bench/buildfile_bench.sh [RUNS]
source "$(dirname "$0")/lib/common.sh"
cd "$root"
runs=${1:-11}
out=bench/out/buildfile
mkdir -p "$out/OutBuild" "$out/OutChat"

bench_build honorledger-cli
cli=$build/src/cli/honorledger-cli

cp data/default.sqlite "$out/default.sqlite"
python3 - "$out" <<'PY'
import sqlite3, sys
out = sys.argv[1]
db = sqlite3.connect(f"{out}/default.sqlite")
ids = [r[0] for r in db.execute("select GameId from gameids order by rowid")]
badges = [r[0] for r in db.execute("select Badge from badges order by rowid")]
ids += [f"UnknownBadge{i:04d}" for i in range(2000 - len(ids))]
head = ["Bench Runner: Level 50 Science Class_Stalker", "", "Character Profile:", "------------------",
        "Level 1: Inherent Inherent Brawl", "\tEMPTY", "------------------", "Badges Earned:", "------------------"]
with open(f"{out}/build.txt", "w", newline="") as f:
    f.write("".join(line + "\r\n" for line in head + ids[:2000]))
lines = ["2026-12-17 20:00:00 Welcome to City of Heroes, Bench Runner"]
lines += [f"2026-12-17 20:00:01 Congratulations! You earned the {badges[i % len(badges)]} badge." for i in range(2000)]
with open(f"{out}/chatlog.txt", "w", newline="") as f:
    f.write("".join(line + "\r\n" for line in lines))
PY

cd "$out"
python3 ../../paired.py --runs "$runs" --label "2,000 ids of a build file beside 2,000 badge lines of a chat log" \
    --limit 2 --warm 'cat build.txt chatlog.txt default.sqlite >/dev/null' -- \
    sh -c "rm -f OutChat/*.txt; exec '$cli' --output-dir OutChat parse chatlog.txt" ::: \
    sh -c "rm -f OutBuild/*.txt; exec '$cli' --output-dir OutBuild parse build.txt"
echo "list entries: chat log $(wc -l < 'OutChat/Bench Runner.txt'), build file $(wc -l < 'OutBuild/Bench Runner.txt')"
