# Sourced by test.sh: a throw-away PostgreSQL server on loopback.
# pg_server_start exports MVTL_PG_TEST (a libpq connection string for an
# administrative user who may create databases); pg_server_stop removes it.
# The port is MVTL_PG_PORT (default 55432), or the next free one after it
# when another server holds it. A start that fails leaves nothing behind.
pg_port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

pg_server_start() {
  local bindir port
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$bindir" ] && [ -x "$bindir/initdb" ] || return 1
  port=${MVTL_PG_PORT:-55432}
  while pg_port_taken "$port"; do
    port=$((port + 1))
    [ "$port" -lt "$((${MVTL_PG_PORT:-55432} + 100))" ] || return 1
  done
  PG_PORT=$port
  PG_BINDIR=$bindir
  PG_RUN=()
  PG_DIR=$(mktemp -d /tmp/mvtl-pg.XXXXXX)
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$PG_DIR" || { pg_server_stop; return 1; }
    run=(runuser -u postgres --)
  fi
  PG_RUN=("${run[@]}")
  if ! "${run[@]}" "$bindir/initdb" -D "$PG_DIR/data" -U mvtl --auth=trust -E UTF8 --locale=C >/dev/null ||
     ! "${run[@]}" "$bindir/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w -o "-p $PG_PORT -k $PG_DIR -h 127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null; then
    [ -f "$PG_DIR/log" ] && tail -n 5 "$PG_DIR/log" >&2
    pg_server_stop
    return 1
  fi
  [ "$PG_PORT" = "${MVTL_PG_PORT:-55432}" ] || echo "PostgreSQL: port ${MVTL_PG_PORT:-55432} is taken, the test server listens on $PG_PORT" >&2
  export MVTL_PG_TEST="host=127.0.0.1 port=$PG_PORT user=mvtl dbname=postgres"
}

pg_server_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  [ -f "$PG_DIR/data/postmaster.pid" ] && "${PG_RUN[@]}" "$PG_BINDIR/pg_ctl" -D "$PG_DIR/data" -m fast stop >/dev/null 2>&1
  rm -rf "$PG_DIR"
  PG_DIR=
}
