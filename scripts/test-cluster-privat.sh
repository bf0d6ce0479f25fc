#!/usr/bin/env bash
# Checks that the local cluster, as ./run.sh keeps it, is its owner's only:
# another account of the machine connects neither over TCP (no password, not
# even as the superuser) nor over the socket, and reads no password. As root
# the other account is made for the test and removed afterwards; otherwise
# the test runs as "nobody" when this account can become it, and is skipped
# (exit 77) when the machine offers no second account.
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/kelbo-privat.XXXXXX)
chmod 755 "$work"
made_user=""
cleanup() {
  PG_LOCAL_PASSFILE=$work/pgpass "$scripts/pg-local.sh" stop "$work/pgdata" || true
  if [ -n "$made_user" ]; then
    userdel "$made_user" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The other account and how to run a command as it.
if [ "$(id -u)" -eq 0 ]; then
  made_user=kelbo_altul_$$
  useradd --system --no-create-home --shell /usr/sbin/nologin "$made_user"
  other=$made_user
  as_other() { runuser -u "$other" -- "$@"; }
elif sudo -n -u nobody true 2>/dev/null; then
  other=nobody
  as_other() { sudo -n -u nobody -- "$@"; }
else
  echo "SKIPPED: this machine offers no second account to this one (not root, no sudo to nobody)"
  exit 77
fi

port=""
for _ in $(seq 1 50); do
  p=$(( 20000 + RANDOM % 40000 ))
  if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then port=$p; break; fi
done
[ -n "$port" ] || { echo "no free port" >&2; exit 1; }

# The cluster as run.sh starts it: its folder, its password file, the
# program's first user.
export PG_LOCAL_PASSFILE=$work/pgpass PG_LOCAL_THROWAWAY=1
"$scripts/pg-local.sh" start "$work/pgdata" "$port"
PGPASSFILE=$work/pgpass psql -X -q -h 127.0.0.1 -p "$port" -U postgres -d postgres -w \
  -c 'create role kelbo_clerks nologin'
"$scripts/pg-local.sh" role "$work/pgdata" "$port" administrator

fail=0
# The owner gets in, as the superuser and as the program's user.
for rol in postgres administrator; do
  if ! PGPASSFILE=$work/pgpass psql -X -h 127.0.0.1 -p "$port" -U "$rol" -d postgres -w -tAc 'select 1' >/dev/null; then
    echo "FAIL: the owner cannot connect as $rol"; fail=1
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
  if as_other env PGPASSFILE="$work/pgpass" psql -X -h 127.0.0.1 -p "$port" -U "$rol" -d postgres -w \
      -tAc 'select 1' >/dev/null 2>&1; then
    echo "FAIL: $other uses the owner's password file as $rol"; fail=1
  fi
done
if as_other cat "$work/pgpass" >/dev/null 2>&1; then
  echo "FAIL: $other reads the password file"; fail=1
fi
if [ "$fail" = 0 ]; then
  echo "1 passed, 0 failed: $other reaches nothing of the cluster of port $port"
fi
exit "$fail"
