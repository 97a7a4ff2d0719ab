#!/usr/bin/env bash
# Renders the program's pictures from their SVG art in src/gui/resources/ to
# the PNG files that are built into the program: the scan and Watch buttons' pictures
# for every screen scale from 1x to 4x (its design size is 16 x 16 pixels)
# and the application icon in its icon sizes, and from those the Windows
# icon file honorledger.ico. The program loads each set as one icon and picks
# the pixmap for the screen's scale, so it needs no SVG support at run time.
# Run this after changing an SVG and commit the PNGs and the icon file.
#
# usage: scripts/render-icons.sh [OUT_DIR]   (default src/gui/resources/png)
#        scripts/render-icons.sh --check     (exit 1 when a built-in picture is
#                                             missing or not what its SVG gives)
set -euo pipefail
cd "$(dirname "$0")/.."
art=src/gui/resources
check=
if [ "${1:-}" = --check ]; then
  check=1
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
else
  out=${1:-$art/png}
fi

if ! command -v rsvg-convert >/dev/null || ! command -v icotool >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends librsvg2-bin icoutils >&2
fi

# These lists are the sizes that src/gui/widgets/IconArt.h names.
scan_sizes=(16 20 24 28 32 40 48 64)
icon_sizes=(16 32 48 64 128 256)

mkdir -p "$out"
render() {
  local name=$1; shift
  for size in "$@"; do
    rsvg-convert --width "$size" --height "$size" --format png --output "$out/$name-$size.png" "$art/$name.svg"
  done
}
render scan "${scan_sizes[@]}"
render watch "${scan_sizes[@]}"
render honorledger "${icon_sizes[@]}"
# The Windows icon: every size, the largest kept as PNG.
small=()
for size in "${icon_sizes[@]}"; do
  [ "$size" -lt 256 ] && small+=("$out/honorledger-$size.png")
done
icotool --create --output "$out/honorledger.ico" "${small[@]}" --raw "$out/honorledger-256.png"
if [ -z "$check" ]; then
  mv "$out/honorledger.ico" "$art/honorledger.ico"
fi

if [ -n "$check" ]; then
  stale=0
  for png in "$out"/*.png "$out/honorledger.ico"; do
    built=$art/png/$(basename "$png")
    [ "${png%.ico}" = "$png" ] || built=$art/honorledger.ico
    if ! cmp -s "$png" "$built"; then
      echo "$built is missing or differs from its SVG: run scripts/render-icons.sh" >&2
      stale=1
    fi
  done
  [ "$stale" -eq 0 ] && echo "$(ls "$out" | wc -l) pictures match their SVG art"
  exit "$stale"
fi
