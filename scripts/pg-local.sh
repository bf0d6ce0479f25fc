#!/usr/bin/env bash
# A PostgreSQL cluster of our own in a given folder, listening on 127.0.0.1
# and on a unix socket in that folder.
#   pg-local.sh init   DIR        create the cluster (superuser "postgres", trusted on this machine;
#                                 every other role logs in with its password)
#   pg-local.sh start  DIR PORT   start it (initialising it first when needed)
#   pg-local.sh stop   DIR        stop it
#   pg-local.sh status DIR        exit 0 when it runs
# Run as root, the server runs as the "postgres" system user, which must be
# able to reach DIR. PG_LOCAL_THROWAWAY=1 turns durability off (tests).
set -euo pipefail

cmd=${1:-}
dir=${2:-}
port=${3:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 init|start|stop|status DIR [PORT]" >&2; exit 2; }

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pgbin/pg_ctl" ] || { echo "PostgreSQL server programs not found (install postgresql)" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

do_init() {
  if [ -f "$dir/PG_VERSION" ]; then
    return 0
  fi
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir"
  fi
  chmod 700 "$dir"
  as_server "$pgbin/initdb" -D "$dir" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir.initdb.log" 2>&1 \
    || { cat "$dir.initdb.log" >&2; exit 1; }
  rm -f "$dir.initdb.log"
  write_hba
}

# Only the superuser is trusted; the program's users (clerks) give their
# passwords, so that a clerk cannot log in as another. The cluster's folder,
# which holds the socket, is reachable only by its owner.
write_hba() {
  cat >"$dir/pg_hba.conf" <<'HBA'
# Written by pg-local.sh: the superuser is trusted, every other role gives its password.
local   all   postgres                trust
host    all   postgres  127.0.0.1/32  trust
host    all   postgres  ::1/128       trust
local   all   all                     scram-sha-256
host    all   all       127.0.0.1/32  scram-sha-256
host    all   all       ::1/128       scram-sha-256
HBA
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir/pg_hba.conf"
  fi
  chmod 600 "$dir/pg_hba.conf"
}

# A cluster made by an earlier version trusted every role; its untouched
# pg_hba.conf gets the lines above.
hba_is_initdb_default() {
  [ "$(grep -Ev '^[[:space:]]*(#|$)' "$dir/pg_hba.conf" | tr -s ' \t' ' ')" = "$(printf '%s\n' \
    'local all all trust' \
    'host all all 127.0.0.1/32 trust' \
    'host all all ::1/128 trust' \
    'local replication all trust' \
    'host replication all 127.0.0.1/32 trust' \
    'host replication all ::1/128 trust')" ]
}

case "$cmd" in
  init)
    do_init
    ;;
  start)
    [ -n "$port" ] || { echo "start needs a port" >&2; exit 2; }
    do_init
    if as_server "$pgbin/pg_ctl" -D "$dir" status >/dev/null 2>&1; then
      exit 0
    fi
    if hba_is_initdb_default; then
      write_hba
    fi
    opts="-p $port -k $dir -c listen_addresses=127.0.0.1"
    # A throw-away cluster (tests) need not survive a crash of the machine.
    if [ "${PG_LOCAL_THROWAWAY:-0}" = 1 ]; then
      opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    fi
    as_server "$pgbin/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 -o "$opts" \
      start >/dev/null || { tail -n 20 "$dir/server.log" >&2 || true; exit 1; }
    ;;
  stop)
    if [ -f "$dir/postmaster.pid" ]; then
      as_server "$pgbin/pg_ctl" -D "$dir" -m fast -w -t 60 stop >/dev/null || true
    fi
    ;;
  status)
    as_server "$pgbin/pg_ctl" -D "$dir" status >/dev/null 2>&1
    ;;
  *)
    echo "unknown command $cmd" >&2; exit 2 ;;
esac
