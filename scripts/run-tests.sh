#!/usr/bin/env bash
# Runs the tests of a build folder as ./test.sh runs them: first checks that
# every program of tests/ and bench/ runs in a test (scripts/check-tests.py),
# then runs CTest, which fails when its arguments select no test (a -R that
# names nothing), as when a test fails.
#   run-tests.sh BUILD JOBS [CTEST ARGS...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD JOBS [CTEST ARGS...]" >&2; exit 2; }
build=$1 jobs=$2
shift 2
"$(dirname "$0")/check-tests.py" "$build"
exec ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@"
