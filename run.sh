#!/usr/bin/env bash
# Builds the program and starts it against the local PostgreSQL cluster kept
# in the user's data folder (created on the first run). A salarii.xml in the
# working folder that points at another server is used as it stands.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
# A build folder of its own, in Release, holding only what runs: the first
# start does not wait for the tests and the benchmarks (./test.sh builds
# those in build/).
build=${KELBO_RUN_BUILD_DIR:-$root/build-run}

./scripts/install-deps.sh
./scripts/need-tools.sh run
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KELBO_RUN_BUILD_TYPE:-Release} -DKELBO_BENCH=OFF >/dev/null
cmake --build "$build" -j "${KELBO_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target kelbo kelbo_data

bin=$build/bin
. scripts/tools.sh
datadir=$(kelbo_data_dir)
workdir=$datadir/work
pgdir=$datadir/pgdata
# The local cluster's port: KELBO_PORT, or the one of the default salarii.xml.
default_port=$(grep -o 'port valoare="[0-9]*"' "$bin/data/salarii.xml" | grep -o '[0-9]*')
port=${KELBO_PORT:-$default_port}
case $port in
  ''|*[!0-9]*) echo "KELBO_PORT must be a port number, not \"$port\"" >&2; exit 1 ;;
esac
mkdir -p "$datadir" "$workdir"
chmod 755 "$datadir"
# The cluster's passwords, in files only this account reads: the program's
# users' in pgpass, which the program is given; the superuser's in a file
# of its own that only these scripts read, so that no login of the program
# becomes the server's superuser.
passfile=$datadir/pgpass
superuser_passfile=$datadir/pgpass-superuser
# The program's first user, an administrator, made with the cluster; his
# password is in the program's password file, which libpq reads when the
# login is given no password.
admin_user=administrator

# The working folder holds salarii.xml and update.xml. A salarii.xml kept
# from an earlier run gets the company schema script of this build, as an
# installation of a new release would give it; its other settings stay.
if [ -f "$workdir/salarii.xml" ]; then
  KELBO_DEFAULT="$bin/data/salarii.xml" perl -0pi -e 'BEGIN { local $/; open(my $f, "<", $ENV{KELBO_DEFAULT}) or die; my $d = <$f>; ($s) = $d =~ m{(<scheme>.*?</scheme>)}s; } s{<scheme>.*?</scheme>|<scheme/>}{$s}s' \
    "$workdir/salarii.xml" || echo "The schema script of salarii.xml could not be refreshed" >&2
else
  sed -e "s/port valoare=\"$default_port\"/port valoare=\"$port\"/" \
      -e "s/<utilizator valoare=\"[^\"]*\"/<utilizator valoare=\"$admin_user\"/" \
      "$bin/data/salarii.xml" >"$workdir/salarii.xml"
fi

# The local cluster serves only when salarii.xml still points at it.
if grep -q "port valoare=\"$port\"" "$workdir/salarii.xml" && grep -q 'gazda valoare="127.0.0.1"' "$workdir/salarii.xml"; then
  export PG_LOCAL_PASSFILE=$superuser_passfile PG_LOCAL_USERS_PASSFILE=$passfile
  ./scripts/pg-local.sh start "$pgdir" "$port"
  export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres PGPASSFILE=$superuser_passfile
  if [ "$(psql -d postgres -tAc "select 1 from pg_database where datname='salarii'")" != 1 ]; then
    echo "Creating the database salarii"
    createdb -E UTF8 -T template0 salarii
  fi
  # The public schema's script may run again on a database that has it; it
  # is told the program's first user, an administrator without a row of
  # rights, which the database records as its first administrator: the one
  # login it counts as a user without a row (made a user of it below, once
  # the login exists).
  PGOPTIONS="-c client_min_messages=warning -c kelbo.administrator=$admin_user" \
    psql -q -v ON_ERROR_STOP=1 -d salarii -f "$bin/data/sql/public.sql"
  ./scripts/pg-local.sh role "$pgdir" "$port" "$admin_user"
  printf '%s\n' "select public.grupuri_utilizator(:'r');" | psql -q -X -v ON_ERROR_STOP=1 -d salarii -v r="$admin_user" >/dev/null
  unset PGHOST PGPORT PGUSER PG_LOCAL_PASSFILE PG_LOCAL_USERS_PASSFILE
fi

cd "$workdir"
# The trust test of the program reads the pg_hba.conf of this cluster (it
# trusts nobody, so the login shows); the login's empty password takes the
# one kept in the program's password file, which holds no superuser.
export KELBO_DATA_DIR=$datadir PGPASSFILE=$passfile
exec "$bin/kelbo" "$@"
