#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster and
# runs every test against it. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
# KELBO_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own.
sanitize=OFF
default_build=$root/build
if [ "${KELBO_SANITIZE:-0}" = 1 ]; then sanitize=ON; default_build=$root/build-asan; fi
# KELBO_ODR=1 links everything with link-time optimisation and fails on a
# One Definition Rule violation (two definitions of one name), in a build
# folder of its own.
odr=OFF
if [ "${KELBO_ODR:-0}" = 1 ]; then odr=ON; default_build=$root/build-odr; fi
build=${KELBO_BUILD_DIR:-$default_build}

./scripts/install-deps.sh
./scripts/need-tools.sh test

# No folder includes or links one above it, nor a subsystem folder another.
./scripts/check-layout.sh
# Every package the build asks for is in the README and installed by
# install-deps.sh.
./scripts/check-deps.sh

# KELBO_JOBS limits the parallel compilers and test programs (a small
# machine, or several builds at once); the checks' own tests read it too, to
# run no more at once than they are given.
jobs=${KELBO_JOBS:-$(nproc 2>/dev/null || echo 2)}
export KELBO_JOBS=$jobs
# CMake's file API answers this query with the targets and what they link,
# which the layout check reads after the build.
mkdir -p "$build/.cmake/api/v1/query"
: >"$build/.cmake/api/v1/query/codemodel-v2"
# The Debug build fails on a compiler warning, so that none comes in unseen
# (./run.sh's Release build is not held to it).
build_type=${KELBO_BUILD_TYPE:-Debug}
werror=OFF
if [ "$build_type" = Debug ]; then werror=ON; fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DKELBO_SANITIZE=$sanitize -DKELBO_ODR=$odr -DKELBO_WERROR=$werror >/dev/null
cmake --build "$build" -j "$jobs"
# The layout again, as the compiler read the headers and CMake made the links,
# and as the linker joins the objects: the symbols each folder's objects use.
./scripts/check-layout.sh --build "$build"
./scripts/check-layout.sh --symbols "$build"
# The packages again, as the build read, linked and ran their files.
./scripts/check-deps.sh --build "$build"
# Each source the branch changed compiles on its own, not only after the
# sources before it in its unity batch (KELBO_STANDALONE=all: every source).
./scripts/check-standalone.py "$root" "$build" "$jobs"

# The clerks' locale (decimal comma), so that a number that goes through the
# C library's locale shows up as a failure here. install-deps.sh may have
# generated it after this shell started, and a process's C library does not
# see a locale made after its first look: the tests start in a new process
# that is given it, rather than this shell taking it.
# A cluster of its own on a free port, removed at the end whatever happens.
# Every program of tests/ and bench/ must run in a test, and arguments that
# select no test fail (scripts/run-tests.sh).
env QT_QPA_PLATFORM=offscreen LANG=ro_RO.UTF-8 LC_ALL=ro_RO.UTF-8 \
  ./scripts/with-test-db.sh ./scripts/run-tests.sh "$build" "$jobs" "$@"
