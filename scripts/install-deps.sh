#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Honor Ledger need.
# Idempotent: packages already present are left alone and nothing is fetched then.
# Runs as root, or through sudo when started by another user.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsqlite3-dev sqlite3 libicu-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev nlohmann-json3-dev zlib1g-dev
  clang libclang-rt-dev
  xvfb xauth x11-apps x11-utils imagemagick
  fonts-dejavu-core xdotool openbox librsvg2-bin icoutils
  time
  help2man lintian appstream dpkg-dev man-db bash-completion
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
