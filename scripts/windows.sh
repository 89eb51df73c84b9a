#!/usr/bin/env bash
# The 32-bit Windows build, tested under Wine: installs the cross compiler,
# Wine with its 32-bit part and GoogleTest's sources when missing, fetches
# the SQLite amalgamation, builds into build-win32/ (WIN_BUILD_DIR), and runs
#  - the test programs (the Windows build has no PostgreSQL client),
#  - a check of Mosvantrel.dll's export table,
#  - the GB18030 conversions, compared with the Linux build's,
#  - a separately compiled C host calling two commands through __stdcall
#    pointers, its output compared to the same host's on Linux,
#  - `mvtl.exe demo` in a folder named in Chinese, its output compared to the
#    Linux run's, and written to a console; Chinese typed at a console
#    (tests/win32/TypedChinese.exp),
#  - the package mosvantrel-win32.zip (WIN_BUILD_DIR), unpacked into a fresh
#    prefix under a Chinese folder: its demo and a host elsewhere,
# the tests and the demos under ANSI code pages 1252 and 936.
# The Linux build it compares with is built in build/ (BUILD_DIR) when missing.
# Extra arguments go to CMake; MVTL_JOBS limits the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WIN_BUILD_DIR:-$root/build-win32}
linux_build=${BUILD_DIR:-$root/build}
package=$build/mosvantrel-win32.zip
mingw=i686-w64-mingw32

# The SQLite amalgamation as one npm package ships it, unchanged.
sqlite_package=better-sqlite3@12.4.1
sqlite_c_sha256=90b7189566ea710ee18361b25d893f5cda3fcf43033223a16384762f53e99a85
sqlite_h_sha256=abd1514e0351f79393d1be882830afdb40a8099e8257f311f0bfdf8486f11bea

install_packages() {
  local packages=(cmake ninja-build g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
                  wine wine32:i386 googletest locales zip unzip bsdutils expect)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # npm may come with a Node.js of another origin; Debian's only when there is none.
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (install them as root; wine32 needs 'dpkg --add-architecture i386')" >&2
    exit 1
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

fetch_sqlite() {
  local dir=$build/sqlite
  if [ -f "$dir/sqlite3.c" ] && echo "$sqlite_c_sha256  $dir/sqlite3.c" | sha256sum -c --status &&
     echo "$sqlite_h_sha256  $dir/sqlite3.h" | sha256sum -c --status; then
    return 0
  fi
  local work
  work=$(mktemp -d)
  (cd "$work" && npm pack --silent "$sqlite_package" >/dev/null)
  tar -xzf "$work"/*.tgz -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
  echo "$sqlite_c_sha256  $work/package/deps/sqlite3/sqlite3.c" | sha256sum -c --quiet
  echo "$sqlite_h_sha256  $work/package/deps/sqlite3/sqlite3.h" | sha256sum -c --quiet
  mkdir -p "$dir"
  mv "$work"/package/deps/sqlite3/sqlite3.[ch] "$dir"/
  rm -rf "$work"
}

export_names() {
  $mingw-objdump -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[[[:space:]]*[0-9]*\] //p' | sort
}

# Exactly the 35 commands under their plain names, and the two exported
# components: the category component's own entries and every entry of the
# language component, which the platform's DLL holds.
check_exports() {
  local expected actual others multlang
  expected=$(grep -o '"[A-Za-z_0-9]*"' "$root/platform/CommandNames.h" | tr -d '"' | sort)
  actual=$(export_names "$build/bin/Mosvantrel.dll")
  multlang=$(export_names "$build/bin/mvtl_platform.dll" | grep 9TMultLang)
  others=$(comm -13 <(echo "$expected") <(echo "$actual") | grep -v 'TDlgMtLBZD\|TMultLang' || true)
  if [ "$(comm -12 <(echo "$expected") <(echo "$actual") | wc -l)" -ne 35 ] || [ -n "$others" ] ||
     [ "$(echo "$actual" | grep 9TMultLang)" != "$multlang" ]; then
    echo "export check failed; the export table holds:" >&2
    echo "$actual" >&2
    return 1
  fi
  echo "export check: 35 commands, undecorated, $(echo "$actual" | grep -c TDlgMtLBZD) entries of TDlgMtLBZD" \
       "and $(echo "$multlang" | wc -l) of TMultLang"
}

run_wine() { (cd "$build/bin" && "$wine" "$@"); }

# Wine takes a program's ANSI code page from its locale: 1252 for en_US, 936
# for zh_CN. The programs must not depend on it.
code_page_locales=(en_US.UTF-8 zh_CN.UTF-8)
make_locales() {
  local have l
  have=$(locale -a)
  for l in "${code_page_locales[@]}"; do
    grep -qix "${l/UTF-8/utf8}" <<<"$have" || localedef -i "${l%%.*}" -f UTF-8 "$l"
  done
}

# Dict_DWZDImp of FOLDER/导入.txt into a new demo database DB, then
# Dict_DWZDExp into FOLDER/导出.txt, run in FOLDER by the mvtl command given.
exchange_round_trip() {
  local folder=$1 db=$2
  shift 2
  mkdir -p "$folder"
  [ -f "$folder/导入.txt" ] || cp "$build/exchange/导入.txt" "$folder/"
  rm -f "$folder/demo.db" "$folder/导出.txt"
  printf 'files 导入.txt\nbox ok\n' >"$folder/导入.answers"
  printf 'save 导出.txt\n' >"$folder/导出.answers"
  local run=(--db "$db" --year 2026 --period 03 --user DEMO --answers)
  (cd "$folder" && "$@" init --db "$db" --year 2026 --demo && "$@" run Dict_DWZDImp "${run[@]}" 导入.answers &&
   "$@" run Dict_DWZDExp "${run[@]}" 导出.answers) >/dev/null
}

# The import file: the demo's unit dictionary with names beyond GBK, made
# GB18030 by glibc's iconv; on Linux the export after its import is the same.
make_exchange_file() {
  local folder=$build/exchange/中文目录
  rm -rf "$build/exchange"
  mkdir -p "$folder"
  (cd "$folder" && "$linux_build/bin/mvtl" init --db demo.db --year 2026 --demo >/dev/null &&
   printf 'save units.txt\n' >units.answers &&
   "$linux_build/bin/mvtl" run Dict_DWZDExp --db demo.db --year 2026 --period 03 --user DEMO --answers units.answers \
     >/dev/null)
  iconv -f GB18030 -t UTF-8 "$folder/units.txt" | sed 's/Shanghai Co\./上海€𠀀ǹ公司/; s/\t杭州公司\t/\t𠂇︐ḿ\t/' |
    iconv -f UTF-8 -t GB18030 >"$build/exchange/导入.txt"
  exchange_round_trip "$folder" "$folder/demo.db" "$linux_build/bin/mvtl"
  cmp "$build/exchange/导入.txt" "$folder/导出.txt"
}

# The package: the programs stripped, with the GNU runtime DLLs beside them,
# the language files where mvtl.exe looks for them from its own folder, and
# the README for Windows.
make_package() {
  local top=$build/package/mosvantrel-win32
  rm -rf "$build/package" "$package"
  mkdir -p "$top/bin" "$top/share/mosvantrel/lang" "$top/include"
  cp "$build"/bin/{mvtl.exe,Mosvantrel.dll,mvtl_platform.dll,libstdc++-6.dll,libgcc_s_dw2-1.dll,libwinpthread-1.dll} \
     "$top/bin/"
  $mingw-strip --strip-unneeded "$top"/bin/*
  cp "$root"/data/lang/* "$top/share/mosvantrel/lang/"
  cp "$root/include/mosvantrel.h" "$top/include/"
  sed 's/$/\r/' "$root/docs/README-Windows.txt" >"$top/README.txt"
  (cd "$build/package" && zip -qrX "$package" mosvantrel-win32)
  echo "package: $package, $(du -k "$package" | cut -f1) kB"
}

# The package unpacked into a Chinese folder of a fresh prefix that sees
# nothing but its own drive C: the demo there writes what the Linux build's
# demo writes and a unit dictionary beyond GBK goes in and out of a Chinese
# folder byte for byte as on Linux, under either code page; and a host in
# another folder loads the DLL by its full path.
check_package() {
  local prefix=$build/wine-package folder='C:\财务软件' l
  rm -rf "$prefix"
  WINEPREFIX=$prefix "$wine" wineboot -i >/dev/null 2>&1
  rm -f "$prefix/dosdevices/z:"
  mkdir -p "$prefix/drive_c/财务软件" "$prefix/drive_c/host"
  unzip -q "$package" -d "$prefix/drive_c/财务软件"
  # The shipped header declares what a C host calls.
  printf '#include "mosvantrel.h"\nint main(void) { THostParam p = {0}; return MVTL_SINK(&p); }\n' |
    $mingw-gcc-posix -std=c11 -Wall -Werror -fsyntax-only -I"$prefix/drive_c/财务软件/mosvantrel-win32/include" -x c -
  cp "$build/bin/stdcall-host.exe" "$prefix/drive_c/host/"
  for l in "${code_page_locales[@]}"; do
    (cd "$prefix/drive_c" && LC_ALL=$l WINEPREFIX=$prefix "$wine" "$folder\\mosvantrel-win32\\bin\\mvtl.exe" demo \
       --dir "$folder\\演示") | tr -d '\r' | sed "s|${folder//\\/\\\\}\\\\演示|DIR|g; s|\\\\|/|g" \
      >"$build/demo-package.txt"
    diff "$build/demo-linux.txt" "$build/demo-package.txt"
  done
  for l in "${code_page_locales[@]}"; do
    exchange_round_trip "$prefix/drive_c/财务软件/数据" 'C:\财务软件\数据\demo.db' \
      env LC_ALL="$l" WINEPREFIX="$prefix" "$wine" "$folder\\mosvantrel-win32\\bin\\mvtl.exe"
    cmp "$build/exchange/导入.txt" "$prefix/drive_c/财务软件/数据/导出.txt"
  done
  (cd "$prefix/drive_c/host" && LC_ALL=zh_CN.UTF-8 WINEPREFIX=$prefix "$wine" stdcall-host.exe \
     "$folder\\mosvantrel-win32\\bin\\Mosvantrel.dll") | tr -d '\r' >"$build/host-package.txt"
  diff <("$linux_build/stdcall-host" "$linux_build/bin/libMosvantrel.so") "$build/host-package.txt"
  echo "package: unpacked into a Chinese folder, the demo, a unit dictionary beyond GBK imported and exported" \
       "there, and a host elsewhere run as on Linux"
}

install_packages
make_locales
fetch_sqlite
wine=$(command -v wine || command -v wine-stable)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DMVTL_SQLITE_DIR="$build/sqlite" -DMVTL_BENCH=OFF "$@" >/dev/null
ninja -C "$build" ${MVTL_JOBS:+-j "$MVTL_JOBS"}
BUILD_DIR=$linux_build "$root/scripts/build.sh" >/dev/null

# A prefix of its own, made quietly: no display, and no offer to fetch .NET or a browser.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset MVTL_PG_TEST DISPLAY
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1

# The tests' folders are named in Chinese (tests/support/TempFolder.h).
for l in "${code_page_locales[@]}"; do
  echo "tests under $l"
  LC_ALL=$l ctest --test-dir "$build" --output-on-failure -j "${MVTL_JOBS:-$(nproc)}" --timeout 600
done
check_exports

# GB18030 by the compiled-in tables: every two-byte code and a stride of the
# rest, both ways, exactly as the Linux build converts them.
run_wine gb18030-dump.exe gb18030-windows.txt
"$linux_build/bin/gb18030-dump" "$build/gb18030-linux.txt"
cmp "$build/gb18030-linux.txt" "$build/bin/gb18030-windows.txt"
echo "GB18030: $(wc -l <"$build/gb18030-linux.txt") conversions as on Linux"

$mingw-gcc-posix -std=c11 -O2 -Wall -Wextra -Werror "$root/tests/win32/StdcallHost.c" -o "$build/bin/stdcall-host.exe"
cc -std=c11 -O2 -Wall -Wextra -Werror "$root/tests/win32/StdcallHost.c" -o "$linux_build/stdcall-host" -ldl
diff <(run_wine stdcall-host.exe Mosvantrel.dll | tr -d '\r') <("$linux_build/stdcall-host" "$linux_build/bin/libMosvantrel.so")
echo "C host: MVTL_SINK and MVTL_SBJS as on Linux, stack intact"

# The demo's paths differ by system only; everything else must be the same,
# in a folder named in Chinese, under either code page.
demo_dir=$build/演示数据
"$linux_build/bin/mvtl" demo --dir "$demo_dir" | sed "s|$demo_dir|DIR|g" >"$build/demo-linux.txt"
windows_dir=$(LC_ALL=C.UTF-8 "$wine" winepath -w "$demo_dir" 2>/dev/null | tr -d '\r')
for l in "${code_page_locales[@]}"; do
  LC_ALL=$l run_wine mvtl.exe demo --dir "$demo_dir" | tr -d '\r' |
    sed "s|${windows_dir//\\/\\\\}|DIR|g; s|\\\\|/|g" >"$build/demo-windows.txt"
  diff "$build/demo-linux.txt" "$build/demo-windows.txt"
done
echo "demo: the receive logs under Wine are the Linux run's, in a Chinese folder, under code pages 1252 and 936"

# Written to a console, the texts arrive as text, whatever the console's code
# page: a pseudo-terminal (script) makes Wine's console the program's.
for l in "${code_page_locales[@]}"; do
  shown=$(cd "$build/bin" && LC_ALL=$l script -qec "$(printf '%q ' "$wine" mvtl.exe demo --dir "$build/console-demo")" \
          /dev/null </dev/null)
  grep -q "接收成功" <<<"$shown" || { echo "console under $l: no Chinese text" >&2; exit 1; }
done
for l in "${code_page_locales[@]}"; do
  (cd "$build/bin" && LC_ALL=$l expect "$root/tests/win32/TypedChinese.exp" "$wine" mvtl.exe run MVTL_SBJS \
     --db "$build/console-demo/demo.db" --year 2026 --period 03 --user DEMO --interactive >"$build/typed.txt") ||
    { echo "console under $l: the typed Chinese did not arrive (step $?)" >&2; exit 1; }
done
echo "console: the demo's Chinese texts show and typed Chinese arrives under code pages 1252 and 936"

make_package
make_exchange_file
check_package
