#!/usr/bin/env bash
# Checks that the local cluster, as ./run.sh keeps it, is its owner's only:
# another account of the machine connects neither over TCP (no password, not
# even as the superuser) nor over the socket, and reads no password; and that
# the password file the program is given holds its users only, so that
# nobody logs into the program as the superuser with an empty password, also
# on a data folder of an earlier version, whose one file held both. As root
# the other account is made for the test and removed afterwards; otherwise
# the test runs as "nobody" when this account can become it, and is skipped
# (exit 77) when the machine offers no second account.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/tools.sh"

work=$(mktemp -d /tmp/kelbo-privat.XXXXXX)
chmod 755 "$work"
made_user=""
cleanup() {
  # Only a cluster that was made: a skip's message stays the last line.
  if [ -d "$work/pgdata" ]; then
    PG_LOCAL_PASSFILE=$work/pgpass-superuser "$scripts/pg-local.sh" stop "$work/pgdata" || true
  fi
  if [ -n "$made_user" ]; then
    "$(tool_path userdel)" "$made_user" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The other account and how to run a command as it.
if [ "$(id -u)" -eq 0 ]; then
  made_user=kelbo_altul_$$
  "$(tool_path useradd)" --system --no-create-home --shell /usr/sbin/nologin "$made_user"
  other=$made_user
  runuser=$(tool_path runuser)
  as_other() { "$runuser" -u "$other" -- "$@"; }
elif sudo -n -u nobody true 2>/dev/null; then
  other=nobody
  as_other() { sudo -n -u nobody -- "$@"; }
else
  echo "SKIPPED: this machine offers no second account to this one (not root, no sudo to nobody)"
  exit 77
fi

# Starts the cluster of $work/pgdata on a free port, left in $port: another
# process may take the port between its choice and the start, so three
# tries, each on a port of its own.
start_cluster() {
  local try
  for try in 1 2 3; do
    port=$(free_port) || continue
    "$scripts/pg-local.sh" start "$work/pgdata" "$port" && return 0
  done
  echo "the cluster could not be started on a free port" >&2
  return 1
}

fail=0
# A data folder of an earlier version: its cluster made, its one password
# file holding the superuser's password beside the users'.
PG_LOCAL_PASSFILE=$work/pgpass PG_LOCAL_THROWAWAY=1 start_cluster
PGPASSFILE=$work/pgpass psql -X -q -h 127.0.0.1 -p "$port" -U postgres -d postgres -w \
  -c 'create role kelbo_clerks nologin'
PG_LOCAL_PASSFILE=$work/pgpass "$scripts/pg-local.sh" role "$work/pgdata" "$port" administrator
PG_LOCAL_PASSFILE=$work/pgpass "$scripts/pg-local.sh" stop "$work/pgdata"

# The cluster as run.sh starts it: its folder, the superuser's password
# file, the program's password file, the program's first user.
export PG_LOCAL_PASSFILE=$work/pgpass-superuser PG_LOCAL_USERS_PASSFILE=$work/pgpass PG_LOCAL_THROWAWAY=1
start_cluster
"$scripts/pg-local.sh" role "$work/pgdata" "$port" administrator

# The owner gets in: as the superuser through the scripts' file, as the
# program's user through the program's file.
if ! PGPASSFILE=$work/pgpass-superuser psql -X -h 127.0.0.1 -p "$port" -U postgres -d postgres -w -tAc 'select 1' \
    >/dev/null; then
  echo "FAIL: the scripts cannot connect as the superuser"; fail=1
fi
if ! PGPASSFILE=$work/pgpass psql -X -h 127.0.0.1 -p "$port" -U administrator -d postgres -w -tAc 'select 1' \
    >/dev/null; then
  echo "FAIL: the program's user cannot connect with the program's password file"; fail=1
fi
# The program's file holds no superuser: "postgres" with an empty password,
# as a clerk might type it into the login, is refused.
if awk -F: '$4 == "postgres"' "$work/pgpass" | grep -q .; then
  echo "FAIL: the program's password file holds the superuser's password"; fail=1
fi
if PGPASSFILE=$work/pgpass psql -X -h 127.0.0.1 -p "$port" -U postgres -d postgres -w -tAc 'select 1' \
    >/dev/null 2>&1; then
  echo "FAIL: the program's password file logs in as the superuser"; fail=1
fi
for f in pgpass pgpass-superuser; do
  if [ "$(stat -c %a "$work/$f")" != 600 ]; then
    echo "FAIL: $f is not its owner's only"; fail=1
  fi
done
# No line of pg_hba.conf trusts anyone (the program's login shows).
if grep -Ev '^[[:space:]]*#' "$work/pgdata/pg_hba.conf" | grep -q trust; then
  echo "FAIL: pg_hba.conf trusts someone"; fail=1
fi
# The other account: every way in refused.
for rol in postgres administrator; do
  if as_other env -u PGPASSFILE -u PGPASSWORD psql -X -h 127.0.0.1 -p "$port" -U "$rol" -d postgres -w -tAc 'select 1' \
      >/dev/null 2>&1; then
    echo "FAIL: $other connects over TCP as $rol"; fail=1
  fi
  if as_other env -u PGPASSFILE -u PGPASSWORD psql -X -h "$work/pgdata" -p "$port" -U "$rol" -d postgres -w \
      -tAc 'select 1' >/dev/null 2>&1; then
    echo "FAIL: $other connects over the socket as $rol"; fail=1
  fi
  for f in pgpass pgpass-superuser; do
    if as_other env PGPASSFILE="$work/$f" psql -X -h 127.0.0.1 -p "$port" -U "$rol" -d postgres -w \
        -tAc 'select 1' >/dev/null 2>&1; then
      echo "FAIL: $other uses the owner's password file $f as $rol"; fail=1
    fi
  done
done
for f in pgpass pgpass-superuser; do
  if as_other cat "$work/$f" >/dev/null 2>&1; then
    echo "FAIL: $other reads the password file $f"; fail=1
  fi
done
if [ "$fail" = 0 ]; then
  echo "1 passed, 0 failed: $other reaches nothing of the cluster of port $port"
fi
exit "$fail"
