#!/usr/bin/env bash
# Looks at the desktop program as a person would: starts it under Xvfb in a
# scratch working folder with the shipped badge database and a sample chat
# log, works it with the mouse and the keyboard (xdotool), and takes a
# screenshot after each step. Builds first when the program is missing.
#
# usage: scripts/screenshots.sh [OUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-build/screenshots}")
program=$root/build/src/gui/honorledger

if [ -z "${HONORLEDGER_SCREENSHOTS_INNER:-}" ]; then
  bash scripts/install-deps.sh
  [ -x "$program" ] || { cmake -S . -B build -G Ninja >/dev/null && cmake --build build --target honorledger; }
  mkdir -p "$out"
  HONORLEDGER_SCREENSHOTS_INNER=1 exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$out"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp data/default.sqlite "$work/default.sqlite"
mkdir -p "$work/Logs" "$work/Out"
line() { printf '2024-03-01 20:%02d:%02d %s\r\n' $((RANDOM % 60)) $((RANDOM % 60)) "$1"; }
{
  line "Congratulations! You earned the Rookie badge."
  line "Welcome to City of Heroes, Night Owl"
  for badge in "Tried and True" "Undefeated" "Hero Corps Insider" "Patriot" "Freedom" "Top Dog" \
               "Binder of Beasts" "Leviathan" "Crystal Keeper" "No Such Badge"; do
    line "Congratulations! You earned the $badge badge."
  done
  line "Patriot has been selected as new title."
  line "[Local]Night Owl: thanks all, gg"
} > "$work/Logs/chatlog 2024-03-01.txt"
printf '%s\r\n' "Edge of Chaos" > "$work/Out/Miss Fortune.txt"
# Four months of busy evenings for the scan, long enough to watch its
# progress: one 25 MB evening, linked under every date.
awk 'BEGIN {
  printf "2024-03-02 19:00:00 Welcome to City of Heroes, Night Owl\r\n"
  for (i = 0; i < 300000; i++)
    printf "2024-03-02 19:%02d:%02d [Local]Somebody: looking for a team for the next task force %d\r\n", (i / 60) % 60, i % 60, i
  printf "2024-03-02 23:00:00 Congratulations! You earned the Observant badge.\r\n"
}' > "$work/evening.txt"
for day in $(seq 0 119); do
  ln "$work/evening.txt" "$work/Logs/chatlog $(date -d "2024-03-02 + $day days" +%Y-%m-%d).txt"
done

shot() {
  sleep "${2:-0.7}"
  import -window root "$out/$1.png"
  echo "screenshot $out/$1.png (main window caption: $(xdotool getwindowname "$wid"))"
}
click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.5; }
type_text() { xdotool type --delay 20 "$1"; }
# Types a path into the open file dialog and confirms it. Without a window
# manager the dialog's completion popup can outlive the dialog, so a click
# on the (read-only) output pane closes whatever is left.
open_file() {
  xdotool key ctrl+a; type_text "$1"; sleep 0.3; xdotool key Return; sleep 1
  at 600 450
}

cd "$work"
"$program" &
pid=$!
for _ in $(seq 50); do
  wid=$(xdotool search --name '^Honor Ledger$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "${wid:-}" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"   # X, Y: the window's client area
at() { click $((X + $1)) $((Y + $2)); }               # a point of the main window
shot 01-start

# Options: both directories typed in, OK.
at 790 27
shot 02-options
xdotool key ctrl+a; type_text "$work/Logs"; xdotool key Tab Tab ctrl+a; type_text "$work/Out"
shot 03-options-filled
xdotool key Tab Tab space
sleep 0.5

# Parse Chatfile: the Rookie badge comes before the login line: an orphan.
at 105 28
xdotool key ctrl+a; type_text "$work/Logs/chatlog 2024-03-01.txt"; sleep 0.3; xdotool key Return
sleep 1
shot 04-orphan-selector
xdotool key Tab Down        # into the character list, first entry
shot 05-orphan-chosen
xdotool key Return
shot 06-after-parse

# Load Report for Night Owl.
at 223 28
open_file "$work/Out/Night Owl.txt"
shot 07-after-report

# The badge type list: open it, find an entry by typing its first letters.
at 400 22
type_text "Exp"; xdotool key Return
shot 08-after-exploration-listing
at 400 22
type_text "Acco"; xdotool key Return
shot 09-after-accolade-listing

# The scan: 121 files, shown while it runs and when it is done.
xdotool mousemove --sync $((X + 24)) $((Y + 27)) click 1
shot 10-scan-in-progress 0.6
while [ "$(xdotool search --name 'Read in all new chatlog files' 2>/dev/null | wc -l)" -gt 0 ]; do sleep 0.5; done
shot 11-after-scan

# Watch: ticked, then the game plays on into a new day's file; the lines
# come in as the game writes them, and the status line names the file.
at 563 27
sleep 2
day="$work/Logs/chatlog 2024-07-01.txt"
{
  line "Welcome to City of Heroes, Night Owl"
} >> "$day"
sleep 1
for badge in "Edge of Chaos" "Rookie" "Nothing Stirs"; do
  line "Congratulations! You earned the $badge badge." >> "$day"
  sleep 1
done
shot 12-watching 1.5
at 563 27
sleep 1

# An error: the badge database is gone when the next program starts.
kill "$pid"; wait "$pid" 2>/dev/null || true
mv "$work/default.sqlite" "$work/default.sqlite.away"
"$program" &
pid=$!
sleep 2
wid=$(xdotool search --name '^Honor Ledger$' | tail -1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
at 223 28
xdotool key ctrl+a; type_text "$work/Out/Night Owl.txt"; sleep 0.3; xdotool key Return
shot 13-error-box 1
