#!/usr/bin/env bash
# Screenshots of the Characters window's Badges page, a badge's card and the
# Route page with its picture of the route:
# starts the desktop program under Xvfb (a 1280 x 1024 screen) with the
# openbox window manager in a scratch working folder holding the shipped
# badge database and a hero's badge list, then with the keyboard alone: opens
# the Characters window (Alt+C), finds the character (Alt+F, its name, Tab to
# the table, Down), chooses the Badges page (Alt+G, the search box takes the
# keyboard), types "atlas" (the page's picture), then " medal", goes Down
# into the table and opens the Atlas Medallion's card with Enter; closes it
# with Escape and chooses the Route page (Alt+R) and its zones list (Alt+Z:
# the zone worth the most first, its route and picture shown). Saves the
# page, the card and the Route page in their frames. Each step waits for what it can see, never for a guessed time.
#
# usage: [WALK_SCREEN=WxHxDEPTH] scripts/screenshots-badges.sh [--scale N] [OUT_DIR]
# (the screen is 1280x1024x24 unless WALK_SCREEN says otherwise)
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
  in_own_display "${WALK_SCREEN:-1280x1024x24}" "$0" "${args[@]}"
  exit
fi

source scripts/lib/walk.sh
start_walk

cp data/default.sqlite "$work/default.sqlite"
mkdir -p "$work/Out"
# A hero with a share of the database's badges (the same ones on every run),
# and another character for the card's "Have it" and "Need it".
sqlite3 data/default.sqlite "select distinct DisplayName from badges order by (rowid * 7919) % 1997 limit 700" \
  | sed 's/$/\r/' > "$work/Out/Night Owl.txt"
sqlite3 data/default.sqlite "select distinct DisplayName from badges order by (rowid * 3 * 7919) % 1997 limit 300" \
  | sed 's/$/\r/' > "$work/Out/Miss Fortune.txt"
(cd "$work" && "$cli" options --output-dir "$work/Out" >/dev/null \
   && "$cli" character "Night Owl" --morality hero >/dev/null)

cd "$work"
export QT_SCALE_FACTOR=$scale
"$program" &
pids+=($!)
wait_for_active '^Honor Ledger$'
xdotool key alt+c
wait_for_active '^Characters$'
cwid=$(xdotool search --onlyvisible --name '^Characters$' | head -1)
xdotool key alt+f; xdotool type --delay 30 "Night Owl"
xdotool key Tab Tab Tab Down
xdotool key alt+g
settle
xdotool type --delay 30 "atlas"
settle
name=badges-$scale
screen_picture "$out/$name.png" "$cwid" "$out/$name-window.png"
echo "screenshot $out/$name-window.png: the Badges page in its frame $(window_box "$cwid")"

xdotool type --delay 30 " medal"
settle
xdotool key Down Return
wait_for_active '^Received the Atlas Medallion$'
card=$(xdotool getactivewindow)
settle
name=badge-card-$scale
screen_picture "$out/$name.png" "$card" "$out/$name-window.png"
echo "screenshot $out/$name-window.png: the card of Received the Atlas Medallion in its frame $(window_box "$card")"
xdotool key Escape
wait_window_gone '^Received the Atlas Medallion$'

xdotool key alt+r
settle
xdotool key alt+z
settle
name=route-$scale
screen_picture "$out/$name.png" "$cwid" "$out/$name-window.png"
echo "screenshot $out/$name-window.png: the Route page in its frame $(window_box "$cwid")"
