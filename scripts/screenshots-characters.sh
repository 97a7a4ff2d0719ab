#!/usr/bin/env bash
# Screenshots of the Characters window: starts the desktop program under Xvfb
# (a 1280 x 1024 screen) with the openbox window manager in a scratch working
# folder holding the shipped badge database and a few characters' badge
# lists, opens the window with the main window's Alt+C, asks "who needs"
# with completion, and saves the screen and the window in its frame. Each
# step waits for what it can see, never for a guessed time.
#
# usage: scripts/screenshots-characters.sh [--scale N] [OUT_DIR]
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
  in_own_display 1280x1024x24 "$0" "${args[@]}"
  exit
fi

source scripts/lib/walk.sh
start_walk

cp data/default.sqlite "$work/default.sqlite"
mkdir -p "$work/Out/Alts"
# Characters holding a share of the database's badges each (the same ones on
# every run), two of them in a folder of their own.
n=0
for alt in "Night Owl:900" "Miss Fortune:420" "Alts/Ember Frost:1300" "Alts/Sky Hollow:150" "Brave River:60" \
           "Quiet Storm:700"; do
  n=$((n + 1))
  sqlite3 data/default.sqlite "select distinct DisplayName from badges order by (rowid * $n * 7919) % 1997 limit ${alt##*:}" \
    | sed 's/$/\r/' > "$work/Out/${alt%%:*}.txt"
done
(cd "$work" && "$cli" options --output-dir "$work/Out" >/dev/null)

cd "$work"
export QT_SCALE_FACTOR=$scale
"$program" &
pids+=($!)
wait_for_active '^Honor Ledger$'
xdotool key alt+c
wait_for_active '^Characters$'
cwid=$(xdotool search --onlyvisible --name '^Characters$' | head -1)
xdotool key alt+w; xdotool type --delay 30 "Atlas Par"
wait_until "no completion list for \"Atlas Par\"" some_popup
xdotool key Down Return
wait_until "the completion list stays open" no_popups
settle
name=characters-$scale
screen_picture "$out/$name.png" "$cwid" "$out/$name-window.png"
echo "screenshot $out/$name-window.png: Characters window in its frame $(window_box "$cwid")"
