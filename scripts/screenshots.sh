#!/usr/bin/env bash
# Looks at the desktop program as a person would: starts it under Xvfb (a
# 1280 x 1024 screen) with the openbox window manager, in a scratch working
# folder with the shipped badge database and sample chat logs, works it with
# the mouse and the keyboard (xdotool), and takes a screenshot after each
# step: the whole screen as NN-step.png, the main window in its frame as
# NN-step-window.png. Builds first when the program is missing.
#
# A control that another covers, or one that is not where the player looks
# for it, makes a step open the wrong window or none: the script then stops
# with "FAULT: ..." and a status other than 0. Every step waits for what it
# can see (a window, a caption, a file, the screen at rest), never for a
# guessed time; the scan that the walk clicks through waits before its last
# file until the walk has clicked (HONORLEDGER_SCAN_HOLD).
#
# usage: scripts/screenshots.sh [--scale N] [--minimum] [--no-wm] [OUT_DIR]
#   --scale N  the program's scale factor (QT_SCALE_FACTOR), default 1
#   --minimum  the main window made as small as it goes before the first step
#   --no-wm    without a window manager
#   OUT_DIR    default build/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scale=1
minimum=
wm=openbox
args=("$@")
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift 2 ;;
    --minimum) minimum=1; shift ;;
    --no-wm) wm=; shift ;;
    *) break ;;
  esac
done
out=$(realpath -m "${1:-build/screenshots}")
program=$root/build/src/gui/honorledger

if [ -z "${HONORLEDGER_SCREENSHOTS_INNER:-}" ]; then
  bash scripts/install-deps.sh
  [ -x "$program" ] || { cmake -S . -B build -G Ninja >/dev/null && cmake --build build --target honorledger; }
  mkdir -p "$out"
  source scripts/lib/walk.sh
  export HONORLEDGER_SCREENSHOTS_INNER=1
  in_own_display 1280x1024x24 "$0" "${args[@]}"
  exit
fi

source scripts/lib/walk.sh
if [ -n "$wm" ]; then start_walk; else start_walk --no-wm; fi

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
printf '%s\r\n' "Edge of Chaos" > "$work/Out/Night Owl.txt"
# Eight months of busy evenings for the scan, long enough to watch its
# progress: one 25 MB evening, linked under every date.
awk 'BEGIN {
  printf "2024-03-02 19:00:00 Welcome to City of Heroes, Night Owl\r\n"
  for (i = 0; i < 300000; i++)
    printf "2024-03-02 19:%02d:%02d [Local]Somebody: looking for a team for the next task force %d\r\n", (i / 60) % 60, i % 60, i
  printf "2024-03-02 23:00:00 Congratulations! You earned the Observant badge.\r\n"
}' > "$work/evening.txt"
for day in $(seq 0 239); do
  ln "$work/evening.txt" "$work/Logs/chatlog $(date -d "2024-03-02 + $day days" +%Y-%m-%d).txt"
done

# The main window's client area on the screen: X, Y, WIDTH, HEIGHT (xwininfo
# knows where a window inside a window manager's frame is).
geometry() {
  eval "$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { print "X=" $NF } /Absolute upper-left Y/ { print "Y=" $NF }
                                     /Width:/ { print "WIDTH=" $NF } /Height:/ { print "HEIGHT=" $NF }')"
}
# The program's windows on screen (mapped); the popups among them: see
# scripts/lib/walk.sh.
visible_windows() { xdotool search --onlyvisible --class honorledger 2>/dev/null | wc -l; }
shot() {
  settle
  screen_picture "$out/$1.png" "$wid" "$out/$1-window.png"
  geometry
  echo "screenshot $out/$1.png: main window \"$(xdotool getwindowname "$wid")\" at ${X},${Y} size ${WIDTH}x${HEIGHT}," \
       "in its frame $(window_box "$wid"); $(visible_windows) program windows on screen, $(visible_popups) popups"
}
# A point of the main window given in design pixels from its top left corner
# (or, for `at_right`, from its top right corner), scaled.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }
at() { geometry; click $((X + $(px "$1"))) $((Y + $(px "$2"))); }
at_right() { geometry; click $((X + WIDTH - $(px "$1"))) $((Y + $(px "$2"))); }
type_text() { xdotool type --delay 20 "$1"; }
# Types a path into the open file dialog (its window title given) and
# confirms it with Enter. No completion popup may stay behind.
open_file() {
  xdotool key ctrl+a; type_text "$2"; xdotool key Return
  wait_window_gone "$1"
  wait_until "popups stay on screen after the file dialog closed" no_popups
}
ini_holds() { grep -qE "^$1"$'\r'"?$" honorledger.ini; }

cd "$work"
export QT_SCALE_FACTOR=$scale
export HONORLEDGER_SCAN_HOLD=$work/scan-release
"$program" &
pids+=($!); pid=$!
wait_for_window '^Honor Ledger$'
wid=$(xdotool search --onlyvisible --name '^Honor Ledger$' | head -1)
if [ -n "$minimum" ]; then
  # The window manager keeps the window at its minimum size.
  xdotool windowsize --sync "$wid" 50 50 || true
fi
shot 01-start

# Options with the mouse; both directories typed in, OK with the keyboard.
at_right 50 27
wait_for_active '^Options$'
shot 02-options
xdotool key ctrl+a; type_text "$work/Logs"; xdotool key Tab Tab ctrl+a; type_text "$work/Out"
shot 03-options-filled
xdotool key Tab Tab space
wait_window_gone '^Options$'
wait_for_active '^Honor Ledger$'

# Parse Chatfile from the keyboard: Shift+Tab from Options back to it, past
# Watch and "Load Report" (the badge type list takes no focus yet).
xdotool key shift+Tab shift+Tab shift+Tab space
wait_for_active '^Open Chat Log File$'
shot 04-chat-dialog
# The Rookie badge comes before the login line: an orphan.
open_file '^Open Chat Log File$' "$work/Logs/chatlog 2024-03-01.txt"
wait_for_active 'Select Character to recieve badges'
shot 05-orphan-selector
xdotool key Tab Down        # Tab marks the first character, Down selects it
shot 06-orphan-chosen
xdotool key Return
wait_window_gone 'Select Character to recieve badges'
shot 07-after-parse

# Load Report with the mouse, for Night Owl.
at 223 28
wait_for_active '^Open existing file$'
shot 08-report-dialog
open_file '^Open existing file$' "$work/Out/Night Owl.txt"
wait_for_caption "$wid" "Night Owl"
shot 09-after-report

# The badge type list: open it, find an entry by typing its first letters.
at 400 22
wait_until "the badge type list did not open" some_popup
type_text "Exp"; xdotool key Return
wait_until "the badge type list stays open" no_popups
shot 10-after-exploration-listing
at 400 22
wait_until "the badge type list did not open" some_popup
type_text "Acco"; xdotool key Return
wait_until "the badge type list stays open" no_popups
shot 11-after-accolade-listing

# The scan: 241 files, shown while it runs (it waits before its last file
# until the walk has clicked). A click on "Parse Chatfile" while the
# progress window is up is dropped: no dialog opens afterwards.
at 24 27
wait_for_window 'Read in all new chatlog files'
at 105 28
if ! xdotool search --onlyvisible --name 'Read in all new chatlog files' >/dev/null 2>&1; then
  fault "the scan ended before the click on Parse Chatfile; nothing was shown"
fi
shot 12-scan-in-progress
touch "$HONORLEDGER_SCAN_HOLD"
wait_window_gone 'Read in all new chatlog files'
shot 13-after-scan
if xdotool search --onlyvisible --name '^Open Chat Log File$' >/dev/null 2>&1; then
  fault "a click made during the scan opened its dialog afterwards"
fi
echo "the click on Parse Chatfile during the scan was dropped"

# Watch (left of Options): ticked, then the game plays on into a new day's
# file; the lines come in as the game writes them, and the status bar names
# the file.
at_right 150 27
wait_until "the click on Watch did not tick it" ini_holds "Watching=1"
if xdotool search --onlyvisible --name '^Options$' >/dev/null 2>&1; then
  fault "the click on Watch opened Options"
fi
day="$work/Logs/chatlog 2024-12-01.txt"
line "Welcome to City of Heroes, Night Owl" >> "$day"
for badge in "Edge of Chaos" "Rookie" "Nothing Stirs"; do
  line "Congratulations! You earned the $badge badge." >> "$day"
  wait_for_text "$work/Out/Night Owl.txt" "$badge"
done
shot 14-watching
at_right 150 27
wait_until "the second click on Watch did not untick it" ini_holds "Watching=0"

# An error: the badge database is gone when the next program starts.
kill "$pid"; wait "$pid" 2>/dev/null || true
mv "$work/default.sqlite" "$work/default.sqlite.away"
"$program" &
pids+=($!); pid=$!
wait_for_window '^Honor Ledger$'
wid=$(xdotool search --onlyvisible --name '^Honor Ledger$' | tail -1)
settle
at 223 28
wait_for_active '^Open existing file$'
xdotool key ctrl+a; type_text "$work/Out/Night Owl.txt"; xdotool key Return
wait_for_window '^honorledger$'
shot 15-error-box
