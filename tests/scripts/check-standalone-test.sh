#!/usr/bin/env bash
# The check that each source compiles on its own: on a small project built
# in unity batches, kept in git with a main line and a branch, a source the
# branch adds or changes that builds only after the sources before it in
# its batch (a namespace, a standard header they brought) fails the check,
# named; mended, it passes. On the main line, the sources its last landing
# brought are checked; an earlier one only when every source is asked for.
# Usage: check-standalone-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/check-standalone.py
cases=0

tree=$work/proba
mkdir -p "$tree/lib"
cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(proba CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/lib/*.cpp)
add_library(lib STATIC ${_sources})
target_include_directories(lib PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(lib PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
EOF
printf '#pragma once\nnamespace lib {\nint f();\n}\n' >"$tree/lib/Nume.h"
# The first of the batch brings the namespace and <vector> for the others.
printf '#include "lib/Nume.h"\n#include <vector>\nint lib::f() { return int(std::vector<int>{1}.size()); }\n' \
  >"$tree/lib/a1.cpp"
printf '#include <string>\nint g() { return int(std::string("ab").size()); }\n' >"$tree/lib/a2.cpp"
printf 'build/\n' >"$tree/.gitignore"
gitp() { git -C "$tree" -c user.name=proba -c user.email=proba@example.org "$@" >/dev/null 2>&1; }
gitp init -b main
gitp add -A
gitp commit -m main

build() {
  cmake -S "$tree" -B "$tree/build" -G Ninja >"$work/build.log" 2>&1 && cmake --build "$tree/build" -j "$jobs" >>"$work/build.log" 2>&1 \
    || fail "the small project does not build: $(tail -20 "$work/build.log")"
}
# Runs the check; exit code in $rc, what it wrote in $out.
check() {
  out=$(env "$@" /usr/bin/python3 "$check" "$tree" "$tree/build" "$jobs" 2>&1)
  rc=$?
  cases=$((cases + 1))
}
# The check fails naming exactly these sources.
fails_naming() {
  local what=$1 expected="" s
  shift
  for s in "$@"; do
    expected+="$s: compiles only inside its unity batch, after the sources before it: it must include what it uses"$'\n'
  done
  [ "$rc" -eq 1 ] || fail "$what: exit $rc, expected 1: $out"
  [ "$(printf '%s\n' "$out" | grep 'compiles only inside')"$'\n' = "$expected" ] || fail "$what says: $out"
}

build
check
[ "$rc" -eq 0 ] && [ -z "$out" ] || fail "the main line itself: exit $rc: $out"

# On a branch: a new source that uses the namespace and std::vector the
# first source brought, and a change to a2.cpp that uses std::vector.
gitp checkout -b ramura
printf 'using namespace lib;\nint h() { return f() + int(std::vector<int>{}.size()); }\n' >"$tree/lib/a3.cpp"
printf '#include <string>\nint g() { return int(std::string("ab").size() + std::vector<int>{}.size()); }\n' \
  >"$tree/lib/a2.cpp"
build
check
fails_naming "a new source and a changed one that need the batch" lib/a2.cpp lib/a3.cpp
# Committed on the branch, they are still the branch's.
gitp add -A
gitp commit -m ramura
check
fails_naming "the branch's committed sources" lib/a2.cpp lib/a3.cpp
# Mended, each including what it uses.
printf '#include "lib/Nume.h"\n#include <vector>\nusing namespace lib;\nint h() { return f() + int(std::vector<int>{}.size()); }\n' \
  >"$tree/lib/a3.cpp"
printf '#include <string>\n#include <vector>\nint g() { return int(std::string("ab").size() + std::vector<int>{}.size()); }\n' \
  >"$tree/lib/a2.cpp"
build
check
[ "$rc" -eq 0 ] || fail "the mended sources: exit $rc: $out"

# A fault that came in on the main line: found by a clean clone of it while
# it is the last landing; after a later landing, only when every source is
# asked for.
gitp add -A
gitp commit -m mended
gitp checkout main
gitp merge ramura
printf '#include <string>\nint g() { return int(std::string("ab").size() + std::vector<int>{}.size()); }\n' \
  >"$tree/lib/a2.cpp"
gitp commit -am fault
build
check
fails_naming "the main line's last landing" lib/a2.cpp
printf '#include "lib/Nume.h"\nint k() { return lib::f(); }\n' >"$tree/lib/a4.cpp"
gitp add -A
gitp commit -m later
build
check
[ "$rc" -eq 0 ] || fail "the main line's earlier sources are not checked by default: exit $rc: $out"
check KELBO_STANDALONE=all
fails_naming "every source asked for" lib/a2.cpp

finish standalone "$cases"
