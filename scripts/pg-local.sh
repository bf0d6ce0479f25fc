#!/usr/bin/env bash
# A PostgreSQL cluster of our own in a given folder, listening on 127.0.0.1
# and on a unix socket inside that folder (reachable by its owner only).
#   pg-local.sh init   DIR        create the cluster (superuser "postgres")
#   pg-local.sh start  DIR PORT   start it (initialising it first when needed)
#   pg-local.sh stop   [DIR]      stop it; without DIR, the cluster of ./run.sh
#                                 (pgdata in its data folder, KELBO_DATA_DIR
#                                 or the user's, /var/lib/kelbo for root);
#                                 fails when its server had died
#   pg-local.sh status DIR        exit 0 when it runs
#   pg-local.sh role   DIR PORT NAME   a login role (made when missing) whose
#                                 password is kept in the users' password
#                                 file; the database that records it as its
#                                 first administrator makes it its user
# Every role, the superuser included, logs in with its password: nobody is
# trusted, so another account of the machine gets nowhere without one, and
# the program's login and rights apply. The passwords made here are kept in
# libpq password files (mode 0600, their owner's only): the superuser's in
# PG_LOCAL_PASSFILE, which only the scripts read; the program's users' in
# PG_LOCAL_USERS_PASSFILE (PG_LOCAL_PASSFILE when unset), which the program
# is given as PGPASSFILE: the program never learns the superuser's password.
# Run as root, the server runs as the "postgres" system user, which must be
# able to reach DIR.
# PG_LOCAL_THROWAWAY=1 turns durability off (tests).
set -euo pipefail

cmd=${1:-}
dir=${2:-}
port=${3:-}
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/tools.sh"
if [ "$cmd" = stop ] && [ -z "$dir" ]; then
  dir=$(kelbo_data_dir)/pgdata
fi
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 init|start|status|role DIR [PORT [NAME]], or $0 stop [DIR]" >&2; exit 2; }
passfile=${PG_LOCAL_PASSFILE:-}
users_passfile=${PG_LOCAL_USERS_PASSFILE:-$passfile}

pgbin=$(pg_server_bin) || { echo "PostgreSQL server programs not found (install postgresql)" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  runuser=$(tool_path runuser) || { echo "runuser not found (install util-linux)" >&2; exit 1; }
fi
as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    "$runuser" -u postgres -- "$@"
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
  write_hba_setup
}

# Every role gives its password, over TCP and over the socket alike.
write_hba() {
  local tmp="$dir/pg_hba.conf.new"
  cat >"$tmp" <<'HBA'
# Written by pg-local.sh: every role, the superuser included, gives its password.
local   all   all                     scram-sha-256
host    all   all       127.0.0.1/32  scram-sha-256
host    all   all       ::1/128       scram-sha-256
HBA
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$tmp"
  fi
  chmod 600 "$tmp"
  mv -f "$tmp" "$dir/pg_hba.conf"
}

# Until the superuser has a password (a new cluster, or one made by an
# earlier version, which trusted it), only the socket in the cluster's own
# folder lets him in without one.
write_hba_setup() {
  local tmp="$dir/pg_hba.conf.new"
  printf '%s\n' '# Written by pg-local.sh while the superuser gets his password.' \
    'local   all   postgres   trust' >"$tmp"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$tmp"
  fi
  chmod 600 "$tmp"
  mv -f "$tmp" "$dir/pg_hba.conf"
}

hba_is_ours() {
  [ "$(grep -Ev '^[[:space:]]*(#|$)' "$dir/pg_hba.conf" | tr -s ' \t' ' ')" = "$(printf '%s\n' \
    'local all all scram-sha-256' \
    'host all all 127.0.0.1/32 scram-sha-256' \
    'host all all ::1/128 scram-sha-256')" ]
}

need_passfile() {
  [ -n "$passfile" ] || { echo "PG_LOCAL_PASSFILE must name the cluster's password file" >&2; exit 2; }
}

# A new password: letters and digits only.
new_password() {
  head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 32
}

# A password file's line of a role, replaced or added; the file stays its
# owner's only.
keep_password() {
  local file=$1 role=$2 pw=$3 tmp
  mkdir -p "$(dirname "$file")"
  tmp=$(umask 077 && mktemp "$file.XXXXXX")
  if [ -f "$file" ]; then
    awk -F: -v r="$role" '$4 != r' "$file" >"$tmp"
  fi
  printf '*:*:*:%s:%s\n' "$role" "$pw" >>"$tmp"
  chmod 600 "$tmp"
  mv -f "$tmp" "$file"
}

has_password() {
  local file=$1 role=$2
  [ -f "$file" ] && awk -F: -v r="$role" '$4 == r { f = 1 } END { exit !f }' "$file"
}

# The superuser's line out of the users' file, into his own file: earlier
# versions kept every password in the one file the program was given.
move_superuser_password() {
  local line tmp
  [ -n "$users_passfile" ] && [ "$users_passfile" != "$passfile" ] && [ -f "$users_passfile" ] || return 0
  line=$(awk -F: '$4 == "postgres"' "$users_passfile" | tail -n 1)
  [ -n "$line" ] || return 0
  if ! has_password "$passfile" postgres; then
    keep_password "$passfile" postgres "${line#*:*:*:postgres:}"
  fi
  tmp=$(umask 077 && mktemp "$users_passfile.XXXXXX")
  awk -F: '$4 != "postgres"' "$users_passfile" >"$tmp"
  chmod 600 "$tmp"
  mv -f "$tmp" "$users_passfile"
}

psql_socket() {
  as_server psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres -d postgres "$@"
}

# The superuser's password set (sent encrypted) and kept in the password
# file, then the final pg_hba.conf.
secure_cluster() {
  local pw verifier
  pw=$(new_password)
  verifier=$(printf '%s\n' "$pw" | "$scripts/scram-verifier.pl")
  write_hba_setup
  as_server "$pgbin/pg_ctl" -D "$dir" reload >/dev/null
  wait_socket
  printf '%s\n' "ALTER ROLE postgres PASSWORD :'v';" | psql_socket -v v="$verifier"
  need_passfile
  keep_password "$passfile" postgres "$pw"
  write_hba
  as_server "$pgbin/pg_ctl" -D "$dir" reload >/dev/null
}

# The server reads a reloaded pg_hba.conf a moment later.
# A deadline, not a count of tries: on a busy machine one try may take long.
wait_socket() {
  local deadline=$(( $(date +%s) + 120 ))
  while [ "$(date +%s)" -le "$deadline" ]; do
    if as_server psql -X -h "$dir" -p "$port" -U postgres -d postgres -w -tAc 'select 1' >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  echo "the cluster in $dir does not let its superuser in" >&2
  exit 1
}

start_server() {
  opts="-p $port -k $dir -c listen_addresses=127.0.0.1"
  # Since 16 the server keeps a few connections for the roles that may use
  # them (the program's administrators), whoever has taken the others.
  if [ "$(cat "$dir/PG_VERSION")" -ge 16 ] 2>/dev/null; then
    opts="$opts -c reserved_connections=3"
  fi
  # A throw-away cluster (tests) need not survive a crash of the machine;
  # it takes prepared transactions, which the tests leave as another client
  # may (the program names who holds a company that way).
  if [ "${PG_LOCAL_THROWAWAY:-0}" = 1 ]; then
    opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_prepared_transactions=10"
  fi
  as_server "$pgbin/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 -o "$opts" \
    start >/dev/null || { tail -n 20 "$dir/server.log" >&2 || true; exit 1; }
}

case "$cmd" in
  init)
    do_init
    ;;
  start)
    [ -n "$port" ] || { echo "start needs a port" >&2; exit 2; }
    do_init
    need_passfile
    move_superuser_password
    if ! as_server "$pgbin/pg_ctl" -D "$dir" status >/dev/null 2>&1; then
      start_server
    fi
    if ! hba_is_ours || ! has_password "$passfile" postgres; then
      secure_cluster
    fi
    ;;
  role)
    name=${4:-}
    [ -n "$port" ] && [ -n "$name" ] || { echo "role needs a port and a name" >&2; exit 2; }
    need_passfile
    if ! has_password "$users_passfile" "$name"; then
      pw=$(new_password)
      verifier=$(printf '%s\n' "$pw" | "$scripts/scram-verifier.pl")
      # The role as the users window makes one: a login role, its password
      # sent encrypted (the database's script then makes it a user of the
      # database, in its groups).
      PGPASSFILE=$passfile psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U postgres -d postgres -w \
        -v r="$name" -v v="$verifier" <<'SQL'
SELECT format('CREATE ROLE %I LOGIN', :'r') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'r') \gexec
SELECT format('ALTER ROLE %I LOGIN NOSUPERUSER PASSWORD %L', :'r', :'v') \gexec
SQL
      keep_password "$users_passfile" "$name" "$pw"
    fi
    ;;
  stop)
    # A folder that holds no cluster is a wrong folder, not a stopped cluster.
    [ -f "$dir/PG_VERSION" ] || { echo "$dir holds no PostgreSQL cluster: nothing stopped" >&2; exit 1; }
    if [ ! -f "$dir/postmaster.pid" ]; then
      echo "The cluster in $dir was not running"
    elif ! as_server "$pgbin/pg_ctl" -D "$dir" status >/dev/null 2>&1; then
      # The server died without being stopped (killed, or the machine went
      # down). Its postmaster.pid stays: the server's next start checks it
      # and takes the folder back, and only that start can tell whether
      # processes of the dead server still hold the folder's memory.
      echo "The server of the cluster in $dir had died: nothing stopped (its postmaster.pid is left for its next start)" >&2
      exit 1
    else
      as_server "$pgbin/pg_ctl" -D "$dir" -m fast -w -t 60 stop >/dev/null \
        || { echo "The cluster in $dir did not stop" >&2; exit 1; }
    fi
    ;;
  status)
    as_server "$pgbin/pg_ctl" -D "$dir" status >/dev/null 2>&1
    ;;
  *)
    echo "unknown command $cmd" >&2; exit 2 ;;
esac
