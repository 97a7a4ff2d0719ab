#!/usr/bin/env bash
# Cross-builds Honor Ledger for 64-bit Windows in Release (the desktop
# program, the command line and the badge database converter) and makes in
# dist/:
#   HonorLedger-VERSION-windows-x64.zip   the portable program: unpack, start
#                                         honorledger.exe in that folder
#   HonorLedger-VERSION-setup.exe         the installer (NSIS)
# Builds the Windows libraries first when they are missing
# (scripts/build-windows-deps.sh). The build folder is build-windows, or
# HONORLEDGER_WINDOWS_BUILD; scripts/test-windows.sh tests the same build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/build-windows-deps.sh
prefix=${HONORLEDGER_MINGW_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/honorledger/mingw-prefix}
build=${HONORLEDGER_WINDOWS_BUILD:-build-windows}
mingw=x86_64-w64-mingw32
version=$(sed -n 's/^project(HonorLedger VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DHONORLEDGER_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DHONORLEDGER_BUILD_GUI=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" --target honorledger honorledger-cli honorledger-badgedb-convert

name=HonorLedger-$version-windows-x64
stage=dist/$name
rm -rf "$stage" && mkdir -p "$stage/platforms" "$stage/styles"
cp "$build/src/gui/honorledger.exe" "$build/src/cli/honorledger-cli.exe" data/default.sqlite "$stage/"
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# Plugins beside the program, whatever folder it was unpacked to.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' >"$stage/qt.conf"

# Every DLL that the programs and plugins load, found in Qt's folder or the
# MinGW runtime's, and then the DLLs that those load in turn.
runtime_dirs=("$prefix/bin" "$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")" /usr/$mingw/lib)
while :; do
  added=0
  for dll in $(find "$stage" -name '*.exe' -o -name '*.dll' | xargs -r $mingw-objdump -p | sed -n 's/^\s*DLL Name: //p' | sort -u); do
    [ -e "$stage/$dll" ] && continue
    for dir in "${runtime_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then cp "$dir/$dll" "$stage/"; added=1; break; fi
    done
  done
  [ $added -eq 0 ] && break
done
$mingw-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

sed 's/$/\r/' packaging/windows/README-players.txt >"$stage/README for players.txt"

rm -f "dist/$name.zip" "dist/HonorLedger-$version-setup.exe"
(cd dist && zip -q -r -9 -X "$name.zip" "$name")
makensis -V2 -DSTAGE="$root/$stage" -DVERSION="$version" -DICON="$root/src/gui/resources/honorledger.ico" \
  -DOUTFILE="$root/dist/HonorLedger-$version-setup.exe" packaging/windows/honorledger.nsi
ls -l "dist/$name.zip" "dist/HonorLedger-$version-setup.exe"
