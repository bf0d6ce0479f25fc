#!/usr/bin/env bash
# Runs the tests of a build folder as ./test.sh runs them: first checks that
# every program of tests/ and bench/ runs in a test and that each test
# program's tests select some of its tests (scripts/check-tests.py), then
# runs CTest, which fails when its arguments select no test (a -R that
# names nothing), as when a test fails; then names every skip, and fails on
# one that tests/skips.txt does not allow and on a test that ran nothing
# (check-tests.py --after, from CTest's record of the run and the test
# programs' reports).
#   run-tests.sh BUILD JOBS [CTEST ARGS...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD JOBS [CTEST ARGS...]" >&2; exit 2; }
build=$1 jobs=$2
shift 2
check=$(dirname "$0")/check-tests.py
KELBO_JOBS=$jobs "$check" "$build"
junit=$(realpath "$build")/Testing/run.xml
rm -f "$junit"
rc=0
ctest --test-dir "$build" --output-on-failure --no-tests=error --output-junit "$junit" -j "$jobs" "$@" || rc=$?
if [ -f "$junit" ]; then
  "$check" --after "$build" "$junit" || [ "$rc" != 0 ] || rc=1
fi
exit "$rc"
