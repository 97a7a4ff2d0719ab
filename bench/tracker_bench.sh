#!/usr/bin/env bash
# The exchange with the web tracker Badger, on 300 characters' badge lists of
# 1,500 entries each (bench/make_roster_data.py) and the shipped badge
# database, each goal paired in one call (bench/paired.py, alternating):
# 1. honorledger-cli export of every list, gzipped as Badger writes its
#    exports and as plain JSON, beside honorledger-cli roster on the same
#    lists (goal: within 2x);
# 2. honorledger-cli parse of that gzipped export into an empty output
#    directory beside parse of a chat log holding the same badges (a login
#    line per character, then a badge line for each of its badges, under the
#    name a hero earns), also into an empty output directory (goal: within 2x).
#   bench/tracker_bench.sh    (RUNS=11 by default; BUILD_DIR: see bench/lib/common.sh)
source "$(dirname "$0")/lib/common.sh"
cd "$root"

runs=${RUNS:-11}
bench_build honorledger-cli
cli="$build/src/cli/honorledger-cli"

data=$PWD/bench/out/tracker
python3 bench/make_roster_data.py "$data"
cd "$data"
"$cli" --output-dir out export all.json.gz >/dev/null
# The chat log of the same badges: each key's first name in the database.
python3 - <<'PY'
import gzip, json, sqlite3
db = sqlite3.connect("default.sqlite")
names = {}
for key, badge in db.execute("select BundleKey, Badge from badges order by rowid"):
    names.setdefault(key, badge)
export = json.loads(gzip.open("all.json.gz").read())
lines = []
for character in export["payload"]:
    lines.append(f"2026-12-17 20:00:00 Welcome to City of Heroes, {character['name']}!")
    lines += [f"2026-12-17 20:00:01 Congratulations! You earned the {names[k]} badge." for k in character["badges"]]
with open("chatlog.txt", "w", newline="") as f:
    f.write("".join(line + "\r\n" for line in lines))
print(f"{len(export['payload'])} characters, {sum(len(c['badges']) for c in export['payload'])} badges; "
      f"chat log of {len(lines)} lines")
PY
ls -l all.json.gz chatlog.txt

warm="cd '$data' && xargs -d '\n' cat <lists.txt >/dev/null && cat all.json.gz chatlog.txt default.sqlite >/dev/null"
python3 "$root/bench/paired.py" --runs "$runs" --cwd "$data" --warm "$warm" \
  --label "export of 300 x 1,500 entries, gzipped, beside roster" --limit 2 -- \
  "$cli" --output-dir out roster ::: "$cli" --output-dir out export bench.json.gz
python3 "$root/bench/paired.py" --runs "$runs" --cwd "$data" \
  --label "export of 300 x 1,500 entries, plain JSON, beside roster" --limit 2 -- \
  "$cli" --output-dir out roster ::: "$cli" --output-dir out export bench.json
python3 "$root/bench/paired.py" --runs "$runs" --cwd "$data" \
  --label "parse of the gzipped export into an empty folder beside parse of a chat log of the same badges" --limit 2 -- \
  sh -c "rm -rf FromChat && mkdir FromChat && exec '$cli' --output-dir FromChat parse chatlog.txt" ::: \
  sh -c "rm -rf FromExport && mkdir FromExport && exec '$cli' --output-dir FromExport parse all.json.gz"
# Both imports give the same lists.
"$cli" --output-dir FromChat parse chatlog.txt >/dev/null
"$cli" --output-dir FromExport parse all.json.gz >/dev/null
# (the chat import also keeps its journal, honorledger-journal.sqlite, beside the lists)
if diff -r -x honorledger-journal.sqlite FromChat FromExport >/dev/null; then echo "the two imports wrote the same lists"; else echo "the two imports' lists DIFFER"; fi

# 3. The large and hostile files (bench/make_tracker_data.py): an export of
#    800 characters owning every badge (about 84 MB of JSON, gzipped) parsed
#    into an empty folder beside a chat log of the same badge lines (goals:
#    within 2x, peak under 150 MB); 100,000 small characters (goal: within a
#    minute, every character reported); the bombs (goal: refused, status 1,
#    nothing written, under 100 MB of peak; the gzip bombs within a second).
big=$PWD/big
python3 "$root/bench/make_tracker_data.py" "$big" "$data/default.sqlite"
cp default.sqlite "$big/"
cd "$big"
warm="cd '$big' && cat full.json.gz full-chatlog.txt default.sqlite >/dev/null"
python3 "$root/bench/paired.py" --runs "${BIG_RUNS:-5}" --cwd "$big" --warm "$warm" \
  --label "parse of 800 fully badged characters (gzipped export) beside parse of a chat log of the same badges" --limit 2 -- \
  sh -c "rm -rf FromChat && mkdir FromChat && exec '$cli' --output-dir FromChat parse full-chatlog.txt" ::: \
  sh -c "rm -rf FromExport && mkdir FromExport && exec '$cli' --output-dir FromExport parse full.json.gz"
limits="python3 $root/bench/run_limits.py"
$limits --label "100,000 small characters" --runs 3 --out "$big/small-out" -- "$cli" --output-dir {out} parse small.json
echo "  (characters reported: $(grep -c '^Starting badges for ' "$big/small-out.stdout"))"
for bomb in bomb-envelope.json.gz bomb-balanced.json.gz bomb-brackets.json bomb-small.gz bomb-large.gz; do
  $limits --label "$bomb" --runs 3 --out "$big/bomb-out" --expect 1 -- "$cli" --output-dir {out} parse "$bomb"
done
"$cli" --output-dir "$big/bomb-out" parse bomb-large.gz 2>&1 | tail -1 || true
