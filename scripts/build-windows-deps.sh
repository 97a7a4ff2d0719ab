#!/usr/bin/env bash
# Builds the Windows (MinGW-w64, x86_64) libraries that the Windows build of
# Honor Ledger needs, from Debian's own source packages, into a prefix kept
# outside the work tree:
#
#   nlohmann-json and CLI11 (Debian's headers), SQLite (static), zlib (static), ICU (static, data cut down to collation and the core
#   properties), googletest/googlemock (static), qtbase (Core, Gui, Widgets,
#   Test; DLLs, with the windows and offscreen platform plugins)
#
# The prefix is ${HONORLEDGER_MINGW_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/honorledger/mingw-prefix}.
# Each library is built again only when it is missing or its pinned Debian
# version below changes (one stamp file per library, holding its version);
# a run with everything in place does nothing and takes a second.
#
# Also installs the Debian packages for cross-building, running the Windows
# programs under wine and packing them, and adds the deb-src lines that
# `apt-get source` needs. Takes about 40 minutes on 2 cores the first time.
#
# Usage: scripts/build-windows-deps.sh [LIBRARY...]   (headers sqlite zlib
# googletest icu qtbase; default all of them)
# Environment: HONORLEDGER_JOBS (parallel jobs, default 2).
set -euo pipefail
wanted=" ${*:-headers sqlite zlib googletest icu qtbase} "

repo=$(cd "$(dirname "$0")/.." && pwd)

sqlite_version=3.40.1-2+deb12u2
zlib_version=1:1.2.13.dfsg-1
icu_version=72.1-3+deb12u1
googletest_version=1.12.1-0.2
qtbase_version=6.4.2+dfsg-10

cache=${XDG_CACHE_HOME:-$HOME/.cache}/honorledger
prefix=${HONORLEDGER_MINGW_PREFIX:-$cache/mingw-prefix}
work=$cache/mingw-work
jobs=${HONORLEDGER_JOBS:-2}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
mingw=x86_64-w64-mingw32

log() { printf '%s [windows-deps] %s\n' "$(date -u +%H:%M:%S)" "$*" >&2; }

# Stamp file of a library: present and holding the pinned version when built.
built() { [ "$(cat "$prefix/.stamp-$1" 2>/dev/null)" = "$2" ]; }
# Whether library $1 is to be built now: asked for and not built yet.
due() { [[ $wanted == *" $1 "* ]] && ! built "$1" "$2"; }
stamp() { mkdir -p "$prefix" && printf '%s\n' "$2" >"$prefix/.stamp-$1"; }

if built headers "$(dpkg-query -W -f='${Version} ' nlohmann-json3-dev libcli11-dev 2>/dev/null)" \
  && built sqlite "$sqlite_version" && built zlib "$zlib_version" && built icu "$icu_version" \
  && built googletest "$googletest_version" && built qtbase "$qtbase_version"; then
  exit 0
fi

# --- packages ------------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 tcl zip nsis fonts-wine
  dpkg-dev cmake ninja-build perl python3 xvfb xauth xdotool x11-utils openbox imagemagick sqlite3
  qt6-base-dev qt6-base-dev-tools icu-devtools nlohmann-json3-dev libcli11-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sources=/etc/apt/sources.list.d/honorledger-src.sources
need_update=""
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  log "adding deb-src lines for bookworm in $sources"
  $sudo tee "$sources" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ -n "$need_update" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
fi

# --- sources ---------------------------------------------------------------
mkdir -p "$work/src" "$prefix"
# Unpacks Debian source package $1 at version $2 (Debian patches applied)
# into $work/src/$1-$2 and prints that folder.
unpack() {
  local dir=$work/src/$1-$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    (cd "$work/src" && apt-get source -qq --download-only "$1=$2" >&2)
    local dsc
    dsc=$(ls "$work/src/$1_${2#*:}.dsc")
    dpkg-source -q -x "$dsc" "$dir" >&2
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

started=$(date +%s)

# --- header-only libraries: Debian's own, copied with their CMake files --------
headers_version=$(dpkg-query -W -f='${Version} ' nlohmann-json3-dev libcli11-dev)
if [[ $wanted == *" headers "* ]] && ! built headers "$headers_version"; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
  stamp headers "$headers_version"
  log "header-only libraries copied"
fi

# --- SQLite: the amalgamation, made natively (needs tclsh), compiled for Windows
if due sqlite "$sqlite_version"; then
  t=$(date +%s)
  log "SQLite $sqlite_version"
  src=$(unpack sqlite3 "$sqlite_version")
  b=$work/build/sqlite
  rm -rf "$b" && mkdir -p "$b" && cd "$b"
  "$src/configure" --disable-tcl >/dev/null
  make -j"$jobs" sqlite3.c sqlite3.h >/dev/null
  # The options of Debian's own library that change what a program sees.
  $mingw-gcc-posix -O2 -c sqlite3.c -o sqlite3.o \
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_SECURE_DELETE \
    -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_MAX_SCHEMA_RETRY=25
  rm -f libsqlite3.a && $mingw-gcc-ar-posix rcs libsqlite3.a sqlite3.o
  install -D -m644 libsqlite3.a "$prefix/lib/libsqlite3.a"
  install -D -m644 sqlite3.h "$prefix/include/sqlite3.h"
  install -D -m644 "$src/src/sqlite3ext.h" "$prefix/include/sqlite3ext.h" 2>/dev/null \
    || install -D -m644 sqlite3ext.h "$prefix/include/sqlite3ext.h"
  stamp sqlite "$sqlite_version"
  log "SQLite done in $(( $(date +%s) - t )) s"
fi

# --- zlib, static: its library sources compiled directly (Debian's source
# package leaves out the MinGW makefile), a few seconds
if due zlib "$zlib_version"; then
  t=$(date +%s)
  log "zlib $zlib_version"
  src=$(unpack zlib "$zlib_version")
  b=$work/build/zlib
  rm -rf "$b" && mkdir -p "$b" && cd "$b"
  objects=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    $mingw-gcc-posix -O2 -Wall -I"$src" -c "$src/$c.c" -o "$c.o" &
    objects+=("$c.o")
    if (( ${#objects[@]} % jobs == 0 )); then wait; fi
  done
  wait
  rm -f libz.a && $mingw-gcc-ar-posix rcs libz.a "${objects[@]}"
  install -D -m644 libz.a "$prefix/lib/libz.a"
  install -D -m644 "$src/zlib.h" "$prefix/include/zlib.h"
  install -D -m644 "$src/zconf.h" "$prefix/include/zconf.h"
  stamp zlib "$zlib_version"
  log "zlib done in $(( $(date +%s) - t )) s"
fi

# --- googletest and googlemock, static ---------------------------------------
if due googletest "$googletest_version"; then
  t=$(date +%s)
  log "googletest $googletest_version"
  src=$(unpack googletest "$googletest_version")
  b=$work/build/googletest
  rm -rf "$b"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DHONORLEDGER_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR= >/dev/null
  cmake --build "$b" -j "$jobs" >/dev/null
  cmake --install "$b" >/dev/null
  stamp googletest "$googletest_version"
  log "googletest done in $(( $(date +%s) - t )) s"
fi

# --- ICU: native tools first, then a static Windows build ---------------------
if due icu "$icu_version"; then
  t=$(date +%s)
  log "ICU $icu_version"
  src=$(unpack icu "$icu_version")
  # The tools that make the data (icupkg, pkgdata, ...) run on this machine:
  # Debian's own of the same version, set out as the native build that ICU's
  # cross build expects; else a native build of them.
  native=$work/build/icu-native
  rm -rf "$native" && mkdir -p "$native/bin" "$native/lib" "$native/config"
  if [ "$(dpkg-query -W -f='${Version}' icu-devtools 2>/dev/null)" = "$icu_version" ]; then
    for tool in icupkg pkgdata genccode gencmn genrb gencnval genbrk gencfu gendict makeconv gennorm2 gensprep; do
      ln -s "$(command -v $tool || echo /usr/sbin/$tool)" "$native/bin/$tool"
    done
    { echo "CROSS_ICU_VERSION=${icu_version%%-*}"; echo "TOOLEXEEXT="
      echo 'TOOLBINDIR=$(cross_buildroot)/bin'; echo 'TOOLLIBDIR=$(cross_buildroot)/lib'
      echo 'INVOKE='; echo 'PKGDATA_INVOKE='; } >"$native/config/icucross.mk"
    echo "CURR_FULL_DIR?=\$(shell pwd | sed 's/ /\\\\ /g')" >"$native/config/icucross.inc"
  else
    cd "$native"
    "$src/source/configure" --disable-tests --disable-samples --disable-extras \
      --disable-icuio --disable-layoutex >/dev/null
    make -j"$jobs" >/dev/null
    export LD_LIBRARY_PATH="$native/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  fi
  log "ICU native tools ready after $(( $(date +%s) - t )) s"

  # The data: collation (coll/) and the core tables (character properties,
  # normalization, root and the resource index, supplemental tables); no
  # locale display names, currencies, time zones, units, break rules,
  # transliterators or legacy converters.
  # (icupkg wants the package's own name, icudt72l.dat, for both files.)
  dat=$src/source/data/in/icudt72l.dat
  full=$src/source/data/full/icudt72l.dat
  [ -f "$full" ] || { mkdir -p "$(dirname "$full")" && cp "$dat" "$full"; }
  "$native/bin/icupkg" -l "$full" >"$native/items.lst"
  grep -E '^(brkitr|curr|lang|region|unit|zone|rbnf|translit)/|\.cnv$|\.spp$|\.cfu$|^[a-z]{2,3}(_[A-Za-z0-9]+)*\.res$' \
    "$native/items.lst" | grep -v -E '^root\.res$' >"$native/remove.lst"
  rm -f "$dat"
  "$native/bin/icupkg" -r "$native/remove.lst" "$full" "$dat"
  log "ICU data: $(wc -l <"$native/items.lst") items, $(wc -l <"$native/remove.lst") removed, $(stat -c %s "$full") -> $(stat -c %s "$dat") bytes"

  cross=$work/build/icu-mingw
  rm -rf "$cross" && mkdir -p "$cross" && cd "$cross"
  CC=$mingw-gcc-posix CXX=$mingw-g++-posix AR=$mingw-gcc-ar-posix RANLIB=$mingw-gcc-ranlib-posix \
    CFLAGS=-O2 CXXFLAGS="-O2 -std=c++17" \
    "$src/source/configure" --host=$mingw --with-cross-build="$native" \
    --prefix="$prefix" --enable-static --disable-shared --with-data-packaging=static \
    --disable-tests --disable-samples --disable-extras --disable-tools \
    --disable-icuio --disable-layoutex >/dev/null
  make -j"$jobs" >/dev/null
  mkdir -p "$prefix/bin" "$prefix/lib"
  make install >/dev/null
  # The data library goes to bin as sicudt.a, and a stub of it to lib:
  # the data replaces the stub.
  mv -f "$prefix/bin/sicudt.a" "$prefix/lib/libsicudt.a"
  # MinGW's ICU names its static libraries libsicu*.a; CMake's FindICU looks
  # for libicu*.a outside MSVC.
  for l in uc in dt; do
    if [ -e "$prefix/lib/libsicu$l.a" ]; then ln -sf "libsicu$l.a" "$prefix/lib/libicu$l.a"; fi
  done
  unset LD_LIBRARY_PATH
  stamp icu "$icu_version"
  log "ICU done in $(( $(date +%s) - t )) s"
fi

# --- qtbase: Core, Gui, Widgets, Test with the windows platform ---------------
if due qtbase "$qtbase_version"; then
  t=$(date +%s)
  log "qtbase $qtbase_version"
  src=$(unpack qt6-base "$qtbase_version")
  # Debian's source leaves out the Wintab headers that the windows platform's
  # tablet support includes: Wine's, from libwine-dev, with the two naming
  # macros of Wine's own headers they use.
  wintab=$src/src/3rdparty/wintab
  if [ ! -f "$wintab/wintab.h" ]; then
    rm -rf "$work/libwine-dev" && mkdir -p "$work/libwine-dev" "$wintab"
    (cd "$work/libwine-dev" && apt-get download -qq libwine-dev >&2 && dpkg-deb -x libwine-dev_*.deb root)
    cp "$work/libwine-dev/root/usr/include/wine/wine/windows/pktdef.h" "$wintab/"
    cp "$work/libwine-dev/root/usr/include/wine/wine/windows/wintab.h" "$wintab/wine-wintab.h"
    cat >"$wintab/wintab.h" <<'HEADER'
/* Wine's Wintab header with the two naming macros of Wine's headers it uses. */
#pragma once
#include <windows.h>
#ifndef WINELIB_NAME_AW
# ifdef UNICODE
#  define WINELIB_NAME_AW(name) name##W
# else
#  define WINELIB_NAME_AW(name) name##A
# endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
# define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
# define API WINAPI
#endif
#include "wine-wintab.h"
HEADER
  fi
  b=$work/build/qtbase
  # A build cut short (the machine stopped) goes on where it was.
  [ "$(cat "$b/.honorledger-version" 2>/dev/null)" = "$qtbase_version" ] || rm -rf "$b"
  mkdir -p "$b" && echo "$qtbase_version" >"$b/.honorledger-version"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DHONORLEDGER_MINGW_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_xml=OFF -DFEATURE_freetype=ON \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON >"$work/qtbase-configure.log"
  cmake --build "$b" -j "$jobs" >"$work/qtbase-build.log"
  cmake --install "$b" >/dev/null
  # The MinGW runtime DLLs that Qt's DLLs load, beside them.
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$($mingw-g++-posix -print-file-name=$dll)" "$prefix/bin/"
  done
  cp /usr/$mingw/lib/libwinpthread-1.dll "$prefix/bin/"
  stamp qtbase "$qtbase_version"
  log "qtbase done in $(( $(date +%s) - t )) s"
fi

log "prefix $prefix ready in $(( $(date +%s) - started )) s"
