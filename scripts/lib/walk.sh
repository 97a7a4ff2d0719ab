# Waiting for what a walk through the desktop program can see: a window, a
# caption, a file's contents, the screen at rest. Sourced by the screenshot
# walks and the Windows smoke test. A step waits for its state, however long
# the machine takes (up to WALK_TIMEOUT seconds, default 300, after which
# the walk stops with "FAULT: ..."), never for a guessed duration.

WALK_TIMEOUT=${WALK_TIMEOUT:-300}

fault() { echo "FAULT: $*" >&2; exit 1; }

# wait_until DESCRIPTION COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local what=$1 deadline=$((SECONDS + WALK_TIMEOUT))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fault "$what"
    sleep 0.05
  done
}

window_shown() { xdotool search --onlyvisible --name "$1"; }
window_gone() { ! xdotool search --onlyvisible --name "$1"; }
wait_for_window() { wait_until "no window \"$1\"" window_shown "$1"; }
wait_window_gone() { wait_until "the window \"$1\" stays" window_gone "$1"; }

caption_is() { [ "$(xdotool getwindowname "$1")" = "$2" ]; }
wait_for_caption() { wait_until "the caption of window $1 is \"$(xdotool getwindowname "$1")\", not \"$2\"" caption_is "$1" "$2"; }

# wait_for_text FILE TEXT: FILE holds a line that holds TEXT.
file_holds() { grep -qF -- "$2" "$1"; }
wait_for_text() { wait_until "\"$1\" never held \"$2\"" file_holds "$1" "$2"; }

# A picture of the screen (FORMAT:FILE, as ImageMagick names them). xwd is
# no use here: it leaves some of Qt's windows black, and it stops at the X
# error BadMatch when a window closes while it reads it. A picture that
# cannot be taken is taken again.
grab_once() { import -silent -window root "$1"; }
grab_screen() { wait_until "no picture of the screen could be taken" grab_once "$1"; }

# window_box WINDOW: the window in its frame on the screen (the frame's
# extents from the window manager), as ImageMagick's crop geometry.
window_box() {
  local left=0 right=0 top=0 bottom=0 extents x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] && IFS=, read -r left right top bottom <<< "$extents"
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                              /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}

# screen_picture PNG [WINDOW PNG]: the screen as PNG, and WINDOW in its frame
# cut from the same picture.
screen_picture() {
  grab_screen "png:$1"
  [ -z "${2:-}" ] || convert "$1" -crop "$(window_box "$2")" +repage "$3"
}

# The screen at rest: two pictures of it in a row alike (after the state a
# step waited for, the program has drawn it).
screen_sum() {
  local raw sum
  raw=$(mktemp)
  grab_screen "rgb:$raw"
  sum=$(md5sum < "$raw")
  rm -f "$raw"
  echo "$sum"
}
settle() {
  local before now deadline=$((SECONDS + WALK_TIMEOUT))
  before=$(screen_sum)
  while now=$(screen_sum); [ "$now" != "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fault "the screen never came to rest"
    before=$now
  done
}

# in_own_display SCREEN COMMAND...: runs COMMAND under an Xvfb server of its
# own (SCREEN as "1280x1024x24") and returns its status. The server picks
# its display itself (-displayfd): the first number whose sockets, the
# abstract one too, are all free. xvfb-run -a only looks at the lock files
# in /tmp, so a walk beside an X server of another /tmp (another user's
# session, a container) can get a display whose abstract socket is that
# server's: its clients then talk to the other server. A cookie of its own
# (for any display number) keeps other programs off it.
in_own_display() {
  local screen=$1 dir display="" xvfb status=0 deadline=$((SECONDS + WALK_TIMEOUT))
  shift
  dir=$(mktemp -d)
  printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$(mcookie)" \
    | xauth -q -f "$dir/auth" nmerge - 2>/dev/null
  for _ in 1 2 3; do
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$dir/auth" 3>"$dir/display" >>"$dir/xvfb.log" 2>&1 &
    xvfb=$!
    # The number comes once the server is ready for clients.
    until grep -q '^[0-9]' "$dir/display" || ! kill -0 "$xvfb" 2>/dev/null; do
      [ "$SECONDS" -lt "$deadline" ] || kill "$xvfb" 2>/dev/null || true
      sleep 0.05
    done
    display=$(head -n 1 "$dir/display")
    [ -n "$display" ] && break
    wait "$xvfb" || true
  done
  if [ -z "$display" ]; then
    echo "FAULT: Xvfb did not start; its output:" >&2
    sed 's/^/  Xvfb: /' "$dir/xvfb.log" >&2
    rm -rf "$dir"
    return 1
  fi
  echo "Xvfb on display :$display"
  DISPLAY=:$display XAUTHORITY=$dir/auth "$@" || status=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
  return "$status"
}

# A window manager running (openbox started just before).
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# openbox's output so far, for the walk's log or a fault.
openbox_output() { [ -s "$work/openbox.log" ] && sed 's/^/  openbox: /' "$work/openbox.log"; true; }

# Starts openbox and waits for it to run; started once more when it ends
# before it runs. Its output goes into the walk's log at the end, and with
# the fault when it never runs.
start_wm() {
  local round deadline=$((SECONDS + WALK_TIMEOUT)) status
  for round in 1 2; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    until wm_running >/dev/null 2>&1; do
      if ! kill -0 "$wm_pid" 2>/dev/null; then
        status=0
        wait "$wm_pid" || status=$?
        echo "(openbox ended with status $status before it ran; start $round of 2)" >>"$work/openbox.log"
        continue 2
      fi
      if [ "$SECONDS" -ge "$deadline" ]; then
        break 2
      fi
      sleep 0.05
    done
    return 0
  done
  { echo "FAULT: the window manager did not start on display $DISPLAY; openbox's output:"; openbox_output; } >&2
  exit 1
}

# start_walk [--no-wm]: a scratch folder ($work) and the programs the walk
# starts ($pids: add each), both gone when the walk ends; openbox running
# (unless --no-wm). The display must be the walk's own: no window manager
# and no window on it yet.
start_walk() {
  work=$(mktemp -d)
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; openbox_output; rm -rf "$work"' EXIT
  local windows
  windows=$(xwininfo -root -children | sed -n 's/^ *\([0-9][0-9]*\) child.*/\1/p')
  if wm_running >/dev/null 2>&1 || [ "${windows:-0}" != 0 ]; then
    fault "display $DISPLAY is not the walk's own: a window manager or ${windows:-some} windows on it already"
  fi
  [ "${1:-}" = --no-wm ] && return 0
  start_wm
}

# The window that has the keyboard: the window manager gives it to a new
# window, and back to the window below when one closes, in its own time.
active_is() { [[ "$(xdotool getactivewindow getwindowname)" =~ $1 ]]; }
wait_for_active() { wait_until "the window \"$1\" does not have the keyboard" active_is "$1"; }

# The desktop program's popups on screen (completion lists, menus: windows
# the window manager does not frame).
visible_popups() {
  local n=0 w
  for w in $(xdotool search --onlyvisible --class honorledger 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && n=$((n + 1))
  done
  echo "$n"
}
some_popup() { [ "$(visible_popups)" -gt 0 ]; }
no_popups() { [ "$(visible_popups)" -eq 0 ]; }
