#!/usr/bin/env bash
# Builds and runs every test. Database tests run on SQLite always, and on
# PostgreSQL too: a throw-away server is started on loopback for the run
# (or MVTL_PG_TEST names an existing one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh" "$@"
build=${BUILD_DIR:-$root/build}

stop_pg() { :; }
if [ -z "${MVTL_PG_TEST:-}" ] && [ -z "${MVTL_NO_PG:-}" ]; then
  if source "$root/scripts/pg-server.sh" && pg_server_start; then
    trap pg_server_stop EXIT
  else
    echo "PostgreSQL server could not be started; PostgreSQL tests are skipped" >&2
  fi
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
