#!/usr/bin/env bash
# Rebuilds the shipped badge database data/default.sqlite from a pinned
# version of the public-domain npm package coh-content-db-homecoming: fetches
# the package with npm, checks its name, version and integrity, converts its
# dist/bundle.json with honorledger-badgedb-convert, and writes
# data/default.sqlite.provenance (package, version, how many badges have a
# game id and how many game ids there are, counts per type, and per type how
# many badges have a how-to text and a place, and the rows of the places
# table of each kind).
#
# Only needed to move to a newer package: the built database is committed.
# To update, change VERSION and INTEGRITY (npm view PACKAGE@VERSION dist.integrity).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGE=coh-content-db-homecoming
VERSION=2.3.0
INTEGRITY=sha512-rguXSl9i2btBYuXweKsjS2GiHGvLCOKxHNwppDiWBkoEArvu9U3tyDW2K6hhtJslWNNmyDyap+eqLVw1qh8aHA==

if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  echo "Installing: npm" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends npm >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "Fetching $PACKAGE@$VERSION" >&2
(cd "$work" && npm pack "$PACKAGE@$VERSION" --silent >/dev/null)
tarball="$work/$PACKAGE-$VERSION.tgz"
[ -f "$tarball" ] || { echo "npm did not fetch $tarball" >&2; exit 1; }

actual="sha512-$(node -e '
  const data = require("fs").readFileSync(process.argv[1]);
  process.stdout.write(require("crypto").createHash("sha512").update(data).digest("base64"));
' "$tarball")"
if [ "$actual" != "$INTEGRITY" ]; then
  echo "Integrity mismatch for $PACKAGE@$VERSION:" >&2
  echo "  expected $INTEGRITY" >&2
  echo "  got      $actual" >&2
  exit 1
fi

tar -xzf "$tarball" -C "$work"
read -r name version < <(node -e '
  const p = require(process.argv[1]);
  console.log(p.name + " " + p.version);
' "$work/package/package.json")
if [ "$name" != "$PACKAGE" ] || [ "$version" != "$VERSION" ]; then
  echo "The package is $name@$version, not $PACKAGE@$VERSION" >&2
  exit 1
fi
bundle="$work/package/dist/bundle.json"
[ -f "$bundle" ] || { echo "The package has no dist/bundle.json" >&2; exit 1; }

if [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
  cmake -S . -B build -G Ninja >&2
fi
cmake --build build --target honorledger-badgedb-convert >&2

mkdir -p data
counts=$(build/tools/badgedb-convert/honorledger-badgedb-convert "$bundle" data/default.sqlite)
{
  echo "# data/default.sqlite was built by scripts/build-badge-database.sh from:"
  echo "package: $PACKAGE"
  echo "version: $VERSION"
  echo "integrity: $INTEGRITY"
  echo "license: Unlicense (public domain)"
  echo "$counts"
} > data/default.sqlite.provenance.part
mv data/default.sqlite.provenance.part data/default.sqlite.provenance
cat data/default.sqlite.provenance
