#!/usr/bin/env bash
# Pictures of the windows for a person to look at: builds the pictures
# program and runs it against a throw-away database, saving one PNG a window
# in the folder given (default: capturi/ in the current folder). Arguments
# after the folder go to the program (for example --gtest_filter='*Pontaj*').
#   scripts/capturi.sh [FOLDER [ARGS...]]
set -euo pipefail
out=$(realpath -m "${1:-capturi}")
shift || true
cd "$(dirname "$0")/.."
build=${KELBO_BUILD_DIR:-$PWD/build}
jobs=${KELBO_JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KELBO_BUILD_TYPE:-Debug} >/dev/null
cmake --build "$build" -j "$jobs" --target kelbo_capturi kelbo_test_template

mkdir -p "$out"
# The clerks' locale is given to a new process, never taken by this shell:
# install-deps.sh may have made it after this shell started, and a process's
# C library does not see a locale made after its first look.
env KELBO_CAPTURI="$out" LANG=ro_RO.UTF-8 LC_ALL=ro_RO.UTF-8 \
  ./scripts/with-test-db.sh sh -c '"$1" "$2" && shift 2 && exec "$@"' sh \
  "$build/bin/kelbo_test_template" "$build/db/public.sql" \
  "$build/bin/kelbo_capturi" "$@"
