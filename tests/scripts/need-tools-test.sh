#!/usr/bin/env bash
# The check of the programs ./run.sh and ./test.sh call, made before the
# build: on a PATH without the system folders (a root shell opened with su)
# it still finds runuser, useradd and userdel where Debian puts them, and it
# names a program that is missing together with its package.
# Usage: need-tools-test.sh SOURCE_TREE
set -uo pipefail
check=$(realpath "$1")/scripts/need-tools.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A folder of links to every program of /usr/local/bin, /usr/bin and /bin:
# a PATH without the system folders.
farm=$work/bin
mkdir -p "$farm"
for d in /usr/local/bin /usr/bin /bin; do
  cp -sn "$d"/* "$farm"/ 2>/dev/null
done
# The check run on that PATH with one program taken out.
check_without() {
  local left=$1 what=$2 rc
  [ -z "$left" ] || mv "$farm/$left" "$work/aside"
  out=$(PATH=$farm bash "$check" "$what" 2>&1)
  rc=$?
  [ -z "$left" ] || mv "$work/aside" "$farm/$left"
  return "$rc"
}

for what in run test; do
  check_without "" "$what" || fail "$what: a PATH without the system folders: $out"
done
for left in psql perl createdb; do
  check_without "$left" run
  rc=$?
  [ "$rc" -eq 1 ] || fail "run without $left: exit $rc, expected 1"
  printf '%s\n' "$out" | grep -q "^  $left (Debian package " || fail "run without $left does not name it: $out"
done
# ctest is only the tests' need.
check_without ctest run || fail "run needs ctest: $out"
check_without ctest test && fail "test without ctest passes"

if [ "$failures" -eq 0 ]; then
  echo "need-tools: every case passed"
fi
exit $((failures > 0))
