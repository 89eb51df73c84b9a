#!/usr/bin/env bash
# Runs one fuzz target for a while: scripts/fuzz.sh NAME SECONDS [libFuzzer options]
# Builds the libFuzzer programs with clang into BUILD_DIR (default
# build-fuzz/); extra CMake options come from MVTL_FUZZ_CMAKE. The kept corpus
# fuzz/corpus/NAME/ seeds a working corpus in the build folder, so the tree
# only changes when you copy an input back. A crashing input lands in
# BUILD_DIR/artifacts/NAME/; keep it under fuzz/corpus/NAME/ once mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 NAME SECONDS [libFuzzer options]" >&2
  echo "targets: $(cd "$root/fuzz/targets" && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
name=$1
seconds=$2
shift 2
build=${BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DMVTL_FUZZ=ON -DMVTL_TESTS=OFF -DMVTL_BENCH=OFF \
  ${MVTL_FUZZ_CMAKE:-} >/dev/null
ninja -C "$build" "fuzz_$name"
work="$build/corpus/$name"
artifacts="$build/artifacts/$name"
mkdir -p "$work" "$artifacts"
cp -n "$root/fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
cd "$build"
exec "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$work"
