#!/usr/bin/env bash
# The main job on the embedded database: builds mvtl, creates the demo database,
# writes a month of demo submissions and receives them with MVTL_SBJS
# (files with the data check, then the units' pushed data), printing the
# receive logs and the check report's path. Installs only what the demo
# needs (with --gui, Qt 6 Widgets too); a new build/ is configured without
# the tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
gui=
for a in "$@"; do [ "$a" = --gui ] && gui=1; done
if [ -n "$gui" ]; then "$root/scripts/setup.sh"; else "$root/scripts/setup.sh" demo; fi
fresh=()
[ -f "$build/CMakeCache.txt" ] || fresh=(-DMVTL_TESTS=OFF -DMVTL_BENCH=OFF)
cmake -S "$root" -B "$build" -G Ninja "${fresh[@]}" >/dev/null
ninja -C "$build" ${MVTL_JOBS:+-j "$MVTL_JOBS"} mvtl
"$build/bin/mvtl" demo --dir "${DEMO_DIR:-$build/mvtl-demo}" "$@"
