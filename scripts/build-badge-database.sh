#!/usr/bin/env bash
# Rebuilds the shipped badge database data/default.sqlite from a pinned
# version of the public-domain npm package coh-content-db-homecoming: fetches
# the package with npm, checks its name, version and integrity, converts its
# dist/bundle.json with honorledger-badgedb-convert, together with the badge
# icons of the newest version of the package that still ships its images
# (src/main/resources/images/badges, fetched and checked the same way; the
# bundle names each icon by its path in that folder), and writes
# data/default.sqlite.provenance (package, version, how many badges have a
# game id and how many game ids there are, counts per type, and per type how
# many badges have a how-to text and a place, and the rows of the places
# table of each kind, the requirement rows, how many badges have an icon).
#
# Only needed to move to a newer package: the built database is committed.
# To update, change VERSION and INTEGRITY (npm view PACKAGE@VERSION dist.integrity).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGE=coh-content-db-homecoming
VERSION=2.3.0
INTEGRITY=sha512-rguXSl9i2btBYuXweKsjS2GiHGvLCOKxHNwppDiWBkoEArvu9U3tyDW2K6hhtJslWNNmyDyap+eqLVw1qh8aHA==
# The package stopped shipping its images after this version.
ICONS_VERSION=2.0.0-rc.14
ICONS_INTEGRITY=sha512-VvfPaFVFIlrYKAcLkqZwpD0qqoVRjxTkVE4kCXi8Ev6L8KVSarTCLK05mt1oG+yU5o/YXCQZBPiQKCtq4HkMZA==

if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  echo "Installing: npm" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends npm >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fetch VERSION INTEGRITY DIR: the package at VERSION, checked, unpacked into DIR/package.
fetch() {
  local version=$1 integrity=$2 dir=$3
  mkdir -p "$dir"
  echo "Fetching $PACKAGE@$version" >&2
  (cd "$dir" && npm pack "$PACKAGE@$version" --silent >/dev/null)
  local tarball="$dir/$PACKAGE-$version.tgz"
  [ -f "$tarball" ] || { echo "npm did not fetch $tarball" >&2; exit 1; }

  local actual
  actual="sha512-$(node -e '
    const data = require("fs").readFileSync(process.argv[1]);
    process.stdout.write(require("crypto").createHash("sha512").update(data).digest("base64"));
  ' "$tarball")"
  if [ "$actual" != "$integrity" ]; then
    echo "Integrity mismatch for $PACKAGE@$version:" >&2
    echo "  expected $integrity" >&2
    echo "  got      $actual" >&2
    exit 1
  fi

  tar -xzf "$tarball" -C "$dir"
  local name got
  read -r name got < <(node -e '
    const p = require(process.argv[1]);
    console.log(p.name + " " + p.version);
  ' "$dir/package/package.json")
  if [ "$name" != "$PACKAGE" ] || [ "$got" != "$version" ]; then
    echo "The package is $name@$got, not $PACKAGE@$version" >&2
    exit 1
  fi
}

fetch "$VERSION" "$INTEGRITY" "$work"
fetch "$ICONS_VERSION" "$ICONS_INTEGRITY" "$work/icons"
icons="$work/icons/package/src/main/resources/images/badges"
[ -d "$icons" ] || { echo "$PACKAGE@$ICONS_VERSION has no folder src/main/resources/images/badges" >&2; exit 1; }
bundle="$work/package/dist/bundle.json"
[ -f "$bundle" ] || { echo "The package has no dist/bundle.json" >&2; exit 1; }

if [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
  cmake -S . -B build -G Ninja >&2
fi
cmake --build build --target honorledger-badgedb-convert >&2

mkdir -p data
counts=$(build/tools/badgedb-convert/honorledger-badgedb-convert "$bundle" data/default.sqlite "$icons")
{
  echo "# data/default.sqlite was built by scripts/build-badge-database.sh from:"
  echo "package: $PACKAGE"
  echo "version: $VERSION"
  echo "integrity: $INTEGRITY"
  echo "license: Unlicense (public domain)"
  echo "icons from: $PACKAGE@$ICONS_VERSION (src/main/resources/images/badges)"
  echo "icons integrity: $ICONS_INTEGRITY"
  echo "$counts"
} > data/default.sqlite.provenance.part
mv data/default.sqlite.provenance.part data/default.sqlite.provenance
cat data/default.sqlite.provenance
