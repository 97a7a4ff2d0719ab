#!/usr/bin/env bash
# Builds the Debian package of Honor Ledger, honorledger_VERSION_ARCH.deb:
# installs the packages it needs when missing, builds Release in build-deb/
# (again only what changed), installs that below /usr into a staging folder
# (the programs, the badge database, the desktop entry, the icons, the
# AppStream metadata, the manual pages and the bash completion), adds the
# Debian files (control with the dependencies dpkg-shlibdeps finds,
# md5sums, copyright, changelog) and packs it with dpkg-deb. Everything
# else it prints goes to standard error; its last line on standard output is
# the path of the .deb.
set -euo pipefail
umask 022
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-deb

bash scripts/install-deps.sh >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHONORLEDGER_BUILD_GUI=ON \
  -DHONORLEDGER_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >&2
cmake --build "$build" --target honorledger honorledger-cli man-pages >&2

version=$(sed -n 's/^project(HonorLedger VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
# The staging folder lies where dpkg-shlibdeps looks for a package's files.
pack=$build/deb
stage=$pack/debian/honorledger
rm -rf "$pack"
DESTDIR=$stage cmake --install "$build" --strip >&2

# What Debian asks of every package: its copyright and its changelog.
doc=$stage/usr/share/doc/honorledger
install -d "$doc"
install -m 644 packaging/linux/copyright "$doc/copyright"
date=$(date -R -u ${SOURCE_DATE_EPOCH:+-d @$SOURCE_DATE_EPOCH})
maintainer=${HONORLEDGER_MAINTAINER:-Honor Ledger developers <honorledger@example.org>}
printf 'honorledger (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$version" "$version" "$maintainer" "$date" | gzip -9n > "$doc/changelog.gz"

# The shared libraries the programs use, as Debian packages with their
# least versions (Qt, SQLite, ICU, zlib, the C and C++ libraries).
printf 'Source: honorledger\n\nPackage: honorledger\nArchitecture: any\n' > "$pack/debian/control"
depends=$(cd "$pack" && dpkg-shlibdeps -O -edebian/honorledger/usr/bin/honorledger -edebian/honorledger/usr/bin/honorledger-cli \
  | sed -n 's/^shlibs:Depends=//p')

install -d "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<EOF
Package: honorledger
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Suggests: sqlite3
Section: utils
Priority: optional
Description: badge ledger for City of Heroes characters
 Honor Ledger reads the chat log files of City of Heroes, among them the
 lines the game prints when a character logs in, earns a badge or selects a
 badge title. It keeps one badge list file per character and tells from its
 badge database how many badges of each type a character has and which ones
 are still missing (Exploration badges by zone, Accolades with their missing
 requirements).
 .
 This package holds the desktop program (honorledger) and the command line
 (honorledger-cli). Installed, both work in the per-user folder
 ~/.local/share/honorledger unless started in a folder that holds a badge
 database.
EOF
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb=$build/honorledger_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >&2
echo "$deb"
