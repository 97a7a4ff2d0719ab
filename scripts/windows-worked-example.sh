#!/usr/bin/env bash
# The worked example of the chat file import, run through the Linux
# honorledger-cli and through honorledger-cli.exe under wine, each from the
# same start in a folder of its own: the carry-over import of the new chat
# log scan (no current character, orphans not offered), and Parse Chatfile
# on the same lines with the orphan given to Dr Who. The output pane lines
# must be the same (the Windows program writes paths with its own
# separator, a backslash: it is read as a slash for the comparison), the
# carry-over import's lines those the example lists, and every badge list
# the same bytes.
#
# Usage: scripts/windows-worked-example.sh LINUX_CLI WINDOWS_CLI_EXE
# (wine's environment, WINEPREFIX and the like, as the caller set it).
set -euo pipefail
linux_cli=$(realpath "$1")
windows_cli=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

setup() {
  local dir=$1
  mkdir -p "$dir/Out" "$dir/Logs"
  sqlite3 "$dir/default.sqlite" \
    "create table badges (Badge text, DisplayName text, Type text, Description text, Notes text, X real, Y real, Z real);
     insert into badges values ('Alpha', 'Alpha Medal', 'History', '', '', 1, 2, 3);"
  printf 'Zeta\r\n' >"$dir/Out/Dr Who.txt"
  local t='2019-06-15 20:01:02 '
  printf '%s\r\n' "${t}Congratulations! You earned the Alpha badge." "${t}Welcome to City of Heroes, Rex" \
    "${t}Congratulations! You earned the Gamma badge." "${t}Now entering the Rogue Isles, Dr. Who" \
    "${t}Alpha has been selected as new title." >"$dir/chat.txt"
  cp "$dir/chat.txt" "$dir/Logs/chatlog 2019-06-15.txt"
}

run() {
  local dir=$1; shift
  setup "$dir/scan"
  (cd "$dir/scan" && "$@" --output-dir Out --chatlog-dir Logs scan >pane.txt 2>err.txt)
  setup "$dir/parse"
  (cd "$dir/parse" && "$@" --output-dir Out parse chat.txt --orphans-to "Dr Who" >pane.txt 2>err.txt)
}

run "$work/linux" "$linux_cli"
run "$work/windows" wine "$windows_cli"

status=0
for step in scan parse; do
  if ! diff -u "$work/linux/$step/pane.txt" <(tr '\\' / <"$work/windows/$step/pane.txt"); then
    echo "worked example: the output pane lines differ ($step)" >&2
    status=1
  fi
  for f in "$work/linux/$step"/Out/*.txt; do
    if ! cmp "$f" "$work/windows/$step/Out/$(basename "$f")"; then
      echo "worked example: badge list $(basename "$f") differs ($step)" >&2
      status=1
    fi
  done
  if [ "$(ls "$work/linux/$step/Out")" != "$(ls "$work/windows/$step/Out")" ]; then
    echo "worked example: the badge lists made differ ($step)" >&2
    status=1
  fi
done
# The carry-over import appends the example's lines below the log's name.
expected='Logs\chatlog 2019-06-15.txt
ERROR Gamma badge not found.
Alpha
Starting badges for Rex
Gamma
Saving badgelist Out\Rex.txt
Starting badges for Dr. Who
Loading badge list Out\Dr Who.txt
Alpha
Saved badges to Out\Dr Who.txt'
if [ "$(cat "$work/windows/scan/pane.txt")" != "$expected" ]; then
  echo "worked example: the carry-over import's lines are not the example's" >&2
  status=1
fi
printf 'Gamma\r\n' | cmp -s - "$work/windows/scan/Out/Rex.txt" || { echo "worked example: Rex.txt is not Gamma" >&2; status=1; }
printf 'Alpha Medal\r\nZeta\r\n' | cmp -s - "$work/windows/scan/Out/Dr Who.txt" \
  || { echo "worked example: Dr Who.txt is not Alpha Medal, Zeta" >&2; status=1; }
echo "--- carry-over import under wine:"; cat "$work/windows/scan/pane.txt"
echo "--- Parse Chatfile under wine:"; cat "$work/windows/parse/pane.txt"
[ $status -eq 0 ] && echo "worked example: the same pane lines and badge lists on Linux and under wine"
exit $status
