#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL cluster of its own, on a free
# port, reached through PGHOST, PGPORT, PGUSER and PGPASSFILE; the cluster is removed
# afterwards whatever happens. Exits with the command's status.
#   with-test-db.sh COMMAND [ARGS...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/tools.sh"

pgdir=$(mktemp -d /tmp/kelbo-test-pg.XXXXXX)
chmod 755 "$pgdir"
# The superuser's password, in a file only this account reads: the tests
# connect as before, another account of the machine does not.
export PG_LOCAL_PASSFILE=$pgdir/pgpass
cleanup() {
  "$scripts/pg-local.sh" stop "$pgdir/data" || true
  rm -rf "$pgdir"
}
trap cleanup EXIT

started=0
for _ in 1 2 3; do
  port=$(free_port)
  if PG_LOCAL_THROWAWAY=1 "$scripts/pg-local.sh" start "$pgdir/data" "$port"; then
    started=1; break
  fi
done
[ "$started" = 1 ] || { echo "could not start PostgreSQL" >&2; exit 1; }

export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres PGPASSFILE=$PG_LOCAL_PASSFILE
unset PGDATABASE PGPASSWORD
"$@"
