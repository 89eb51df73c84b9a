#!/bin/sh
# An installed copy runs away from the source tree: installs the build into a
# temporary prefix, moves the prefix, runs the demo from there, and builds a
# small C host against the installed header and library with pkg-config and
# with the CMake package.
#   installed.sh BUILD_DIR C_COMPILER [EXTRA_C_FLAGS]
set -eu
build=$1
cc=$2
flags=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/mvtl-install.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

for f in "$prefix/bin/mvtl" "$prefix/lib/libMosvantrel.so.1"; do
  readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -v '\$ORIGIN' && fail "$f has a run path outside its prefix"
done
readelf -d "$prefix/lib/libMosvantrel.so.1" | grep -q 'SONAME.*libMosvantrel\.so\.1\]' || fail "no versioned SONAME"

"$prefix/bin/mvtl" demo --dir "$work/demo" --language 2 >"$work/demo.txt" 2>&1 || { cat "$work/demo.txt"; fail "demo"; }
grep -q '^0101     LR          Received' "$work/demo.txt" || { cat "$work/demo.txt"; fail "the demo's log has no texts"; }
"$prefix/bin/mvtl" --version | grep -q '^mvtl [0-9]' || fail "--version"

# The texts come from the moved prefix: without its English file, English is refused.
rm "$prefix/share/mosvantrel/lang/Mosvantrel.Eng"
if "$prefix/bin/mvtl" demo --dir "$work/demo" --language 2 >"$work/refused.txt" 2>&1; then fail "a missing language file passed"; fi
grep -q "no language file $prefix/share/mosvantrel/lang/Mosvantrel.Eng" "$work/refused.txt" || { cat "$work/refused.txt"; fail "refusal"; }

cat >"$work/host.c" <<'C'
#include <stdio.h>
#include <string.h>

#include <mosvantrel.h>

#define MVTL_ADDRESS(name) name,
static const TMvtlCommand commands[] = {MVTL_EACH_COMMAND(MVTL_ADDRESS)};

int main(void) {
  THostParam param;
  memset(&param, 0, sizeof param);
  /* Without an application object and a client a command touches nothing. */
  printf("%d commands, MVTL_SINK %d, MVTL_SBJS %d\n", (int)(sizeof commands / sizeof commands[0]),
         (int)MVTL_SINK(&param), (int)MVTL_SBJS(&param));
  return 0;
}
C
# shellcheck disable=SC2046,SC2086
"$cc" -std=c99 -Wall -Wextra -Werror $flags "$work/host.c" -o "$work/host" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs mosvantrel) -Wl,-rpath,"$prefix/lib"
[ "$("$work/host")" = "35 commands, MVTL_SINK 0, MVTL_SBJS 0" ] || fail "the C host: $("$work/host")"
# The same host through the CMake package.
mkdir "$work/consumer"
cat >"$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(consumer C)
find_package(Mosvantrel 1 REQUIRED)
add_executable(host ../host.c)
target_link_libraries(host PRIVATE Mosvantrel::Mosvantrel)
CMAKE
CC=$cc CFLAGS="$flags" cmake -S "$work/consumer" -B "$work/consumer/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_RPATH="$prefix/lib" >"$work/cmake.txt" 2>&1 || { cat "$work/cmake.txt"; fail "find_package(Mosvantrel)"; }
cmake --build "$work/consumer/build" >"$work/cmake.txt" 2>&1 || { cat "$work/cmake.txt"; fail "the CMake host"; }
[ "$("$work/consumer/build/host")" = "35 commands, MVTL_SINK 0, MVTL_SBJS 0" ] || fail "the CMake host's run"
echo "installed copy runs from $prefix"
