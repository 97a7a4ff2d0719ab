#!/usr/bin/env bash
# The worked example of the chat file import, run through the Linux
# honorledger-cli and through honorledger-cli.exe under wine, each in a
# folder of its own: Parse Chatfile (the orphan given to Dr. Who), then the
# carry-over import of the new chat log scan over the same lines. The
# output pane lines must be the same (the Windows program writes paths with
# its own separator, a backslash: it is read as a slash for the comparison)
# and every badge list the same bytes.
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
  (cd "$dir" && "$@" --output-dir Out parse chat.txt --orphans-to "Dr. Who" >pane-parse.txt 2>err-parse.txt
   "$@" --output-dir Out --chatlog-dir Logs scan >pane-scan.txt 2>err-scan.txt)
}

setup "$work/linux"
setup "$work/windows"
run "$work/linux" "$linux_cli"
run "$work/windows" wine "$windows_cli"

status=0
for pane in pane-parse.txt pane-scan.txt; do
  if ! diff -u "$work/linux/$pane" <(tr '\\' / <"$work/windows/$pane"); then
    echo "worked example: the output pane lines differ ($pane)" >&2
    status=1
  fi
done
for f in "$work"/linux/Out/*.txt; do
  if ! cmp "$f" "$work/windows/Out/$(basename "$f")"; then
    echo "worked example: badge list $(basename "$f") differs" >&2
    status=1
  fi
done
if [ "$(ls "$work/linux/Out")" != "$(ls "$work/windows/Out")" ]; then
  echo "worked example: the badge lists made differ" >&2
  status=1
fi
echo "--- Parse Chatfile, Linux:"; cat "$work/linux/pane-parse.txt"
echo "--- carry-over import, Windows:"; cat "$work/windows/pane-scan.txt"
[ $status -eq 0 ] && echo "worked example: the same pane lines and badge lists on Linux and under wine"
exit $status
