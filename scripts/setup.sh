#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing:
# among them Qt 6 Widgets and a font with Chinese glyphs for the real desktop,
# xvfb to work its windows on a machine without a screen, and faketime for
# the tests under a shifted clock.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config binutils libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev sqlite3 libpq-dev postgresql
          qt6-base-dev fonts-wqy-microhei xvfb xauth faketime)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
