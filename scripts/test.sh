#!/usr/bin/env bash
# Builds and runs every test. Database tests run on SQLite always, and on
# PostgreSQL too: a throw-away server is started on loopback for the run
# (or MVTL_PG_TEST names an existing one). When no server can be started the
# PostgreSQL tests are skipped with a warning, or, with MVTL_REQUIRE_PG=1
# (as CI runs it), the run fails; MVTL_NO_PG=1 skips them on purpose.
# MVTL_JOBS limits the parallel build and test jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A build configured by demo.sh has the tests off.
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh" -DMVTL_TESTS=ON "$@"
build=${BUILD_DIR:-$root/build}

trap 'exit 130' INT TERM
if [ -n "${MVTL_NO_PG:-}" ]; then
  echo "MVTL_NO_PG is set: the PostgreSQL tests are skipped" >&2
elif [ -z "${MVTL_PG_TEST:-}" ]; then
  # shellcheck source=scripts/pg-server.sh
  source "$root/scripts/pg-server.sh"
  trap pg_server_stop EXIT
  if ! pg_server_start; then
    if [ -n "${MVTL_REQUIRE_PG:-}" ]; then
      echo "PostgreSQL server could not be started, and MVTL_REQUIRE_PG asks for it" >&2
      exit 1
    fi
    echo "WARNING: PostgreSQL server could not be started; the PostgreSQL tests are skipped" >&2
  fi
fi
ctest --test-dir "$build" --output-on-failure -j "${MVTL_JOBS:-$(nproc)}" --timeout 300
