#!/usr/bin/env bash
# Screenshots of the Characters window's History page: starts the desktop
# program under Xvfb (a 1280 x 1024 screen) with the openbox window manager
# in a scratch working folder holding the shipped badge database and three
# years of generated daily chat logs of three characters, scanned by the
# command line, opens the window with the main window's Alt+C and its
# History page with Alt+Y, and saves the window in its frame. Each step waits
# for what it can see, never for a guessed time.
#
# usage: scripts/screenshots-history.sh [--scale N] [OUT_DIR]
#   SCREEN: the screen's size (1280x1024); at scale 2 a larger one
#   (SCREEN=2560x1600) gives the chart room.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scale=1
args=("$@")
[ "${1:-}" = --scale ] && { scale=$2; shift 2; }
out=$(realpath -m "${1:-build/screenshots}")
program=$root/build/src/gui/honorledger
cli=$root/build/src/cli/honorledger-cli

if [ -z "${HONORLEDGER_SCREENSHOTS_INNER:-}" ]; then
  [ -x "$program" ] && [ -x "$cli" ] || cmake --build build --target honorledger honorledger-cli
  mkdir -p "$out"
  source scripts/lib/walk.sh
  export HONORLEDGER_SCREENSHOTS_INNER=1
  in_own_display "${SCREEN:-1280x1024}x24" "$0" "${args[@]}"
  exit
fi

source scripts/lib/walk.sh
start_walk

cp data/default.sqlite "$work/default.sqlite"
mkdir -p "$work/Out" "$work/logs"
# Three characters playing on and off from 2019 to 2021, each earning the
# badges of the database in its own order (the same ones on every run).
python3 - "$work" <<'PY'
import datetime, random, sqlite3, sys
work = sys.argv[1]
keys = [r[0] for r in sqlite3.connect(work + "/default.sqlite").execute("select Badge from badges order by Badge")]
rng = random.Random(28)
heroes = {"Night Owl": rng.sample(keys, 700), "Dr. Who": rng.sample(keys, 420), "Ember Frost": rng.sample(keys, 950)}
pace = {"Night Owl": 0.9, "Dr. Who": 0.35, "Ember Frost": 0.6}
day = datetime.date(2019, 3, 1)
while day < datetime.date(2021, 12, 1):
    lines = []
    for hour, (name, badges) in enumerate(heroes.items()):
        if not badges or rng.random() > pace[name]:
            continue
        stamp = f"{day} {18 + hour:02d}:00:00 "
        lines.append(stamp + "Welcome to City of Heroes, " + name)
        for k in range(rng.randint(1, 3)):
            if badges:
                lines.append(f"{day} {18 + hour:02d}:{10 + k * 10:02d}:00 Congratulations! You earned the {badges.pop()} badge.")
    if lines:
        with open(f"{work}/logs/chatlog {day}.txt", "w", newline="") as f:
            f.write("".join(l + "\r\n" for l in lines))
    day += datetime.timedelta(days=1)
PY
(cd "$work" && "$cli" options --chatlog-dir "$work/logs" --output-dir "$work/Out" >/dev/null && "$cli" scan >/dev/null)

cd "$work"
export QT_SCALE_FACTOR=$scale
"$program" &
pids+=($!)
wait_for_active '^Honor Ledger$'
xdotool key alt+c
wait_for_active '^Characters$'
cwid=$(xdotool search --onlyvisible --name '^Characters$' | head -1)
# Drawn: the window in its frame no longer black (a large window at scale 2
# is painted after it is mapped).
painted() {
  local raw mean
  raw=$(mktemp --suffix=.png)
  grab_screen "png:$raw"
  mean=$(convert "$raw" -crop "$(window_box "$1")" +repage -format '%[fx:mean]' info:)
  rm -f "$raw"
  awk -v m="$mean" 'BEGIN { exit !(m > 0.3) }'
}
wait_until "the Characters window is never drawn" painted "$cwid"
xdotool key alt+y
settle
name=history-$scale
screen_picture "$out/$name.png" "$cwid" "$out/$name-window.png"
echo "screenshot $out/$name-window.png: the History page in its frame $(window_box "$cwid")"
