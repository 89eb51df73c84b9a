#!/usr/bin/env bash
# The main job on the embedded database: builds, creates the demo database,
# writes a month of demo submissions and receives them with MVTL_SBJS
# (files with the data check, then the units' pushed data), printing the
# receive logs and the check report's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh"
"$build/bin/mvtl" demo --dir "${DEMO_DIR:-$build/mvtl-demo}" "$@"
