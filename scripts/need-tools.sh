#!/usr/bin/env bash
# Checks, before anything is built, that every program ./run.sh or ./test.sh
# will call can be found, and names each one that cannot.
#   need-tools.sh run|test
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/tools.sh"

what=${1:-}
tools=(cmake ninja:ninja-build pkg-config psql:postgresql-client pg-server:postgresql perl:perl-base
       base64:coreutils mktemp:coreutils awk:mawk)
case "$what" in
  run) tools+=(createdb:postgresql-client) ;;
  # The private-cluster test makes a second account as root.
  test) tools+=(ctest:cmake /usr/bin/python3:python3)
        [ "$(id -u)" -eq 0 ] && tools+=(useradd:passwd userdel:passwd) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
# As root the cluster's server runs as the "postgres" system user.
[ "$(id -u)" -eq 0 ] && tools+=(runuser:util-linux)

if ! out=$(missing_tools "${tools[@]}"); then
  printf 'These programs are needed and cannot be found:\n%s\n' "$out" >&2
  exit 1
fi
