#!/usr/bin/env bash
# The local cluster's stop: without a folder it finds the cluster of
# ./run.sh (KELBO_DATA_DIR, /var/lib/kelbo for root, the user's data folder),
# and a folder that holds no cluster is refused with a message, never taken
# for a stopped cluster.
# Usage: pg-local-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/pg-local.sh
source "$source_tree/scripts/tools.sh"
cases=0
# The server runs as postgres when this is root: it must reach the folder.
chmod 755 "$work"

# Runs pg-local.sh with the given environment; exit code in $rc, output in $out.
pg() {
  out=$(env "$@" 2>&1)
  rc=$?
  cases=$((cases + 1))
}

# A folder without a cluster, given or found through KELBO_DATA_DIR.
mkdir -p "$work/gol" "$work/date-goale"
for dir in "$work/gol" "$work/nu-exista"; do
  pg bash "$check" stop "$dir"
  [ "$rc" -eq 1 ] || fail "stop on $dir: exit $rc, expected 1"
  [ "$out" = "$dir holds no PostgreSQL cluster: nothing stopped" ] || fail "stop on $dir says: $out"
done
pg KELBO_DATA_DIR="$work/date-goale" bash "$check" stop
[ "$rc" -eq 1 ] || fail "stop in an empty KELBO_DATA_DIR: exit $rc, expected 1"
[ "$out" = "$work/date-goale/pgdata holds no PostgreSQL cluster: nothing stopped" ] \
  || fail "stop in an empty KELBO_DATA_DIR says: $out"

# The data folder as ./run.sh finds it: uid, KELBO_DATA_DIR, XDG_DATA_HOME, HOME -> folder.
while IFS='|' read -r uid kdd xdg home want; do
  got=$(id() { echo "$uid"; }; KELBO_DATA_DIR=$kdd XDG_DATA_HOME=$xdg HOME=$home kelbo_data_dir)
  cases=$((cases + 1))
  [ "$got" = "$want" ] || fail "data folder of uid $uid, KELBO_DATA_DIR '$kdd', XDG_DATA_HOME '$xdg': $got, expected $want"
done <<'CAZURI'
0|||/root|/var/lib/kelbo
0|/srv/k|/x|/root|/srv/k
1000|||/home/ana|/home/ana/.local/share/kelbo
1000||/x/date|/home/ana|/x/date/kelbo
1000|/srv/k|/x/date|/home/ana|/srv/k
CAZURI

# A running cluster in KELBO_DATA_DIR's pgdata, stopped without naming it;
# stopped again, it says it was not running.
date_dir=$work/date
mkdir -p "$date_dir"
chmod 755 "$date_dir"
started=0
for _ in 1 2 3; do
  port=$(free_port) || break
  if PG_LOCAL_PASSFILE="$date_dir/pgpass-superuser" PG_LOCAL_THROWAWAY=1 \
       bash "$check" start "$date_dir/pgdata" "$port" >"$work/start.log" 2>&1; then
    started=1; break
  fi
done
if [ "$started" = 1 ]; then
  pg KELBO_DATA_DIR="$date_dir" bash "$check" stop
  [ "$rc" -eq 0 ] || fail "stop of KELBO_DATA_DIR's cluster: exit $rc: $out"
  if bash "$check" status "$date_dir/pgdata"; then
    fail "KELBO_DATA_DIR's cluster still runs after stop"
    bash "$check" stop "$date_dir/pgdata" >/dev/null 2>&1
  fi
  pg KELBO_DATA_DIR="$date_dir" bash "$check" stop
  [ "$rc" -eq 0 ] && [ "$out" = "The cluster in $date_dir/pgdata was not running" ] \
    || fail "stop of a stopped cluster: exit $rc: $out"
else
  fail "the cluster could not be started: $(cat "$work/start.log")"
fi

finish pg-local "$cases"
