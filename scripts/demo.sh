#!/usr/bin/env bash
# The main job on the embedded database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
"$build/bin/mvtl" commands
"$build/bin/mvtl" run MVTL_SINK
