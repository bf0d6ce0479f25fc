#!/usr/bin/env bash
# The check of the programs ./run.sh and ./test.sh call, made before the
# build: on a PATH without the system folders (a root shell opened with su)
# it still finds runuser, useradd and userdel where Debian puts them, and it
# names a program that is missing together with its package.
# Usage: need-tools-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/need-tools.sh
cases=0

# A folder of links to every program of /usr/local/bin, /usr/bin and /bin:
# a PATH without the system folders.
farm=$work/bin
mkdir -p "$farm"
for d in /usr/local/bin /usr/bin /bin; do
  cp -sn "$d"/* "$farm"/ 2>/dev/null
done
# The check run on that PATH for a command, with one program taken out.
check_without() {
  local left=$1 what=$2
  [ -z "$left" ] || mv "$farm/$left" "$work/aside"
  out=$(PATH=$farm bash "$check" "$what" 2>&1)
  rc=$?
  [ -z "$left" ] || mv "$work/aside" "$farm/$left"
  cases=$((cases + 1))
}

for what in run test; do
  check_without "" "$what"
  [ "$rc" -eq 0 ] || fail "$what: a PATH without the system folders: $out"
done
for left in psql perl createdb; do
  check_without "$left" run
  [ "$rc" -eq 1 ] || fail "run without $left: exit $rc, expected 1"
  printf '%s\n' "$out" | grep -q "^  $left (Debian package " || fail "run without $left does not name it: $out"
done
# ctest is only the tests' need.
check_without ctest run
[ "$rc" -eq 0 ] || fail "run needs ctest: $out"
check_without ctest test
[ "$rc" -eq 1 ] || fail "test without ctest: exit $rc, expected 1"

finish need-tools "$cases"
