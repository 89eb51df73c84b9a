#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing:
# among them Qt 6 Widgets, its Chinese translations and a font with Chinese
# glyphs for the real desktop, xvfb to work its windows on a machine without
# a screen, and faketime for the tests under a shifted clock.
#   setup.sh demo   only what building mvtl and running its demo needs
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config binutils libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev sqlite3 libpq-dev postgresql
          qt6-base-dev qt6-translations-l10n fonts-wqy-microhei xvfb xauth faketime)
[ "${1:-}" = demo ] && packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libpq-dev)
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
echo "setup.sh: installing ${missing[*]}"
# apt's progress goes to a log, shown only when something fails.
log=$(mktemp "${TMPDIR:-/tmp}/mvtl-apt.XXXXXX")
trap 'rm -f "$log"' EXIT
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
