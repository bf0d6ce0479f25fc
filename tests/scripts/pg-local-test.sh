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
# Starts the cluster of KELBO_DATA_DIR on a free port (another may take the
# port first: three tries).
start_cluster() {
  local port
  for _ in 1 2 3; do
    port=$(free_port) || return 1
    if PG_LOCAL_PASSFILE="$date_dir/pgpass-superuser" PG_LOCAL_THROWAWAY=1 \
         bash "$check" start "$date_dir/pgdata" "$port" >"$work/start.log" 2>&1; then
      return 0
    fi
  done
  return 1
}
started=0
start_cluster && started=1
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

# A server that died (killed, or the machine went down) leaves its
# postmaster.pid naming a process that is gone: stop fails saying so and
# leaves the file, and the next start takes the folder back. The file is
# the running server's, its process one of this shell's that has ended.
if [ "$started" = 1 ] && start_cluster; then
  cp "$date_dir/pgdata/postmaster.pid" "$work/postmaster.pid"
  bash "$check" stop "$date_dir/pgdata" >/dev/null 2>&1 || fail "the cluster could not be stopped"
  sh -c 'exit 0' &
  dead=$!
  wait "$dead"
  { echo "$dead"; tail -n +2 "$work/postmaster.pid"; } >"$date_dir/pgdata/postmaster.pid"
  pg bash "$check" stop "$date_dir/pgdata"
  [ "$rc" -eq 1 ] || fail "stop of a dead server: exit $rc, expected 1"
  [ "$out" = "The server of the cluster in $date_dir/pgdata had died: nothing stopped (its postmaster.pid is left for its next start)" ] \
    || fail "stop of a dead server says: $out"
  [ "$(head -n 1 "$date_dir/pgdata/postmaster.pid" 2>/dev/null)" = "$dead" ] \
    || fail "stop of a dead server did not leave its postmaster.pid"
  if start_cluster; then
    pg bash "$check" stop "$date_dir/pgdata"
    [ "$rc" -eq 0 ] && [ -z "$out" ] || fail "stop after the dead server's start: exit $rc: $out"
  else
    fail "the dead server's cluster could not be started again: $(cat "$work/start.log")"
  fi
elif [ "$started" = 1 ]; then
  fail "the cluster could not be started again: $(cat "$work/start.log")"
fi

finish pg-local "$cases"
