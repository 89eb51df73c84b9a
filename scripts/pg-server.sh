# Sourced by test.sh: a throw-away PostgreSQL server on loopback.
# pg_server_start exports MVTL_PG_TEST (a libpq connection string for an
# administrative user who may create databases); pg_server_stop removes it.
pg_server_start() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$bindir" ] && [ -x "$bindir/initdb" ] || return 1
  PG_DIR=$(mktemp -d /tmp/mvtl-pg.XXXXXX)
  PG_PORT=${MVTL_PG_PORT:-55432}
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$PG_DIR" || return 1
    run=(runuser -u postgres --)
  fi
  "${run[@]}" "$bindir/initdb" -D "$PG_DIR/data" -U mvtl --auth=trust -E UTF8 --locale=C >/dev/null || return 1
  "${run[@]}" "$bindir/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w -o "-p $PG_PORT -k $PG_DIR -h 127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null || return 1
  PG_BINDIR=$bindir
  PG_RUN=("${run[@]}")
  export MVTL_PG_TEST="host=127.0.0.1 port=$PG_PORT user=mvtl dbname=postgres"
}

pg_server_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  "${PG_RUN[@]}" "$PG_BINDIR/pg_ctl" -D "$PG_DIR/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
}
