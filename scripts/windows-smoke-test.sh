#!/usr/bin/env bash
# Smoke test of the Windows installer and the installed desktop program,
# under wine and Xvfb: installs dist/HonorLedger-*-setup.exe silently into a
# fresh wine prefix, checks what it made (programs, Start menu entry,
# working folder with default.sqlite), starts honorledger.exe the way its
# Start menu entry does (in the working folder) with openbox as the window
# manager, presses Parse Chatfile with the keyboard on a sample chat log and
# clicks Load Report with the mouse on the badge list it wrote, checks the
# list and the window caption, takes a screenshot of the main window with
# its frame (docs/screenshot-windows.png, or $1) and uninstalls again.
# Each step waits for what it can see (a window, a file, the caption), never
# for a guessed time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screenshot-windows.png}")

if [ -z "${HONORLEDGER_SMOKE_INNER:-}" ]; then
  source scripts/lib/walk.sh
  export HONORLEDGER_SMOKE_INNER=1
  in_own_display 1024x768x24 "$0" "$out"
  exit
fi

installer=$(ls dist/HonorLedger-*-setup.exe | tail -1)
export WINEPREFIX=$(mktemp -d)/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(dirname "$WINEPREFIX")
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() {
  echo "windows smoke test: $*" >&2
  [ -n "${HONORLEDGER_SMOKE_SHOTS:-}" ] && screen_picture "$HONORLEDGER_SMOKE_SHOTS/failure.png"
  exit 1
}
source scripts/lib/walk.sh
fault() { fail "$*"; }

openbox >/dev/null 2>&1 &
wineboot -i >/dev/null 2>&1
wineserver -w
wine "$installer" /S
wineserver -w   # the installer and what it started are done
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData | grep -v /Public/ | head -1)
programs="$user_dir/Local/Programs/Honor Ledger"
workdir="$user_dir/Local/Honor Ledger"
shortcut="$user_dir/Roaming/Microsoft/Windows/Start Menu/Programs/Honor Ledger.lnk"
for f in "$programs/honorledger.exe" "$programs/honorledger-cli.exe" "$programs/platforms/qwindows.dll" \
         "$programs/uninstall.exe" "$workdir/default.sqlite" "$shortcut"; do
  [ -f "$f" ] || fail "the installer did not make $f"
done
cmp -s "$workdir/default.sqlite" data/default.sqlite || fail "default.sqlite in the working folder is not the shipped one"
echo "installed: $(ls "$programs" | tr '\n' ' ')"

# A sample chat log (the login comes first: no orphans).
logs=$work/Logs
mkdir -p "$logs"
line() { printf '2024-03-01 20:00:%02d %s\r\n' "$1" "$2"; }
{
  line 1 "Welcome to City of Heroes, Night Owl"
  line 2 "Congratulations! You earned the Tried and True badge."
  line 3 "Congratulations! You earned the Patriot badge."
  line 4 "Patriot has been selected as new title."
} >"$logs/chatlog 2024-03-01.txt"

# As the Start menu entry: the program in the working folder.
(cd "$workdir" && exec wine "$programs/honorledger.exe") &
pid=$!
wait_until "the main window did not appear" window_shown '^Honor Ledger$'
wid=$(xdotool search --onlyvisible --name '^Honor Ledger$' | head -1)
# The window's inside on the screen (xdotool's own figure for a wine window
# is off by the frame).
X=$(xwininfo -id "$wid" | sed -n 's/^ *Absolute upper-left X: *//p')
Y=$(xwininfo -id "$wid" | sed -n 's/^ *Absolute upper-left Y: *//p')
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }
choose_file() {   # types a path into the open file dialog (its title given) and confirms it
  wait_for_active "$1"
  xdotool key ctrl+a; xdotool type --delay 30 "$2"; xdotool key Return
  wait_window_gone "$1"
}
list_is() { printf "$1" | cmp -s - "$workdir/Night Owl.txt"; }
winpath() { echo "Z:${1//\//\\}"; }

# Parse Chatfile holds the focus at the start: Space presses it.
xdotool windowactivate --sync "$wid" 2>/dev/null || true
wait_for_active '^Honor Ledger$'
xdotool key space
choose_file '^Open Chat Log File$' "$(winpath "$logs/chatlog 2024-03-01.txt")"
wait_until "Parse Chatfile did not write the badge list expected" \
  list_is 'Patriot / International Spy\r\nTried and True\r\n'

click 223 28                                   # Load Report
choose_file '^Open existing file$' "Night Owl.txt"
wait_for_caption "$wid" "Night Owl"
settle
caption=$(xdotool getwindowname "$wid")
mkdir -p "$(dirname "$out")"
screen_picture "$out.screen.png" "$wid" "$out"
rm -f "$out.screen.png"
echo "screenshot: $out (caption \"$caption\")"

kill "$pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
# The uninstaller runs on from a copy of itself: wait for every wine process.
wine "$programs/uninstall.exe" /S
wineserver -w
[ ! -f "$programs/honorledger.exe" ] || fail "the uninstaller left honorledger.exe"
[ ! -f "$shortcut" ] || fail "the uninstaller left the Start menu entry"
[ -f "$workdir/Night Owl.txt" ] || fail "the uninstaller removed a badge list"
echo "windows smoke test: passed"
