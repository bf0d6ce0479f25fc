#!/usr/bin/env bash
# The tests run as ./test.sh runs them (scripts/run-tests.sh), on a small
# project whose test programs are made with the tree's own kelbo_test
# (cmake/Kelbo.cmake) and end as the tree's do (tests/support/RunAllTests.h):
# a program of tests/ or bench/ that no test runs is named before anything
# runs; a test program that holds no test, and a filter of EACH that selects
# none of its tests, fail naming what ran nothing; CTest's arguments that
# select no test (-R typo) fail; the rest passes, an EACH that names every
# test of its program too.
# Usage: run-tests-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/run-tests.sh
cases=0

proj=$work/proba
mkdir -p "$proj"/{support,tests/support,tests/bun,tests/gol,tests/filtre,tests/toate,tests/singur,tests/poze,bench,scripts}
cat >"$proj/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(proba CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)
include($source_tree/cmake/Kelbo.cmake)
option(UITATE "programs no test runs" ON)
# The tree's end of a test program.
add_library(kelbo_test_support STATIC support/Main.cpp)
target_include_directories(kelbo_test_support PUBLIC $source_tree)
target_link_libraries(kelbo_test_support PUBLIC GTest::gtest Qt6::Core)
enable_testing()
foreach(d bun gol filtre toate poze)
  add_subdirectory(tests/\${d})
endforeach()
if(UITATE)
  add_subdirectory(tests/singur)
endif()
add_subdirectory(bench)
EOF
printf '#include "tests/support/RunAllTests.h"\nint main(int argc, char** argv)\n{\n    ::testing::InitGoogleTest(&argc, argv);\n    return testsupport::RunAllTestsOrFail(argv[0]);\n}\n' \
  >"$proj/support/Main.cpp"
printf '#pragma once\n' >"$proj/tests/support/QtPrinters.h"
# Tests of their own; a program without any.
printf '#include <gtest/gtest.h>\nTEST(Bun, Merge) { EXPECT_EQ(2, 1 + 1); }\n' >"$proj/tests/bun/Bun.cpp"
printf 'kelbo_test(tests_bun)\n' >"$proj/tests/bun/CMakeLists.txt"
printf 'int ajutor() { return 1; }\n' >"$proj/tests/gol/Ajutor.cpp"
printf 'kelbo_test(tests_gol)\n' >"$proj/tests/gol/CMakeLists.txt"
# A filter of EACH that names a test renamed since.
printf '#include <gtest/gtest.h>\nTEST(Suita, Unu) {}\nTEST(Suita, Doi) {}\n' >"$proj/tests/filtre/Filtre.cpp"
printf 'kelbo_test(tests_filtre EACH Suita.Unu Suita.Redenumit)\n' >"$proj/tests/filtre/CMakeLists.txt"
# Every test of the program in a process of its own: the rest is empty.
printf '#include <gtest/gtest.h>\nTEST(Toate, A) {}\nTEST(Toate, B) {}\n' >"$proj/tests/toate/Toate.cpp"
printf 'kelbo_test(tests_toate EACH Toate.A Toate.B)\n' >"$proj/tests/toate/CMakeLists.txt"
# A test program made with add_executable alone; one a script runs.
printf '#include <gtest/gtest.h>\nTEST(Singur, Uitat) {}\n' >"$proj/tests/singur/Singur.cpp"
printf '\nadd_executable(tests_singur Singur.cpp)\ntarget_link_libraries(tests_singur PRIVATE kelbo_test_support)\n' \
  >"$proj/tests/singur/CMakeLists.txt"
printf '#include <gtest/gtest.h>\nTEST(Poze, Fereastra) {}\n' >"$proj/tests/poze/Poze.cpp"
printf 'add_executable(kelbo_poze Poze.cpp)\ntarget_link_libraries(kelbo_poze PRIVATE kelbo_test_support)\n' \
  >"$proj/tests/poze/CMakeLists.txt"
printf '#!/bin/sh\n# Pictures for a person.\nexec "$1/bin/kelbo_poze"\n' >"$proj/scripts/poze.sh"
# A bench run small, the program it starts beside it; one nobody runs.
printf 'int main(int argc, char**) { return argc > 1 ? 0 : 1; }\n' >"$proj/bench/Bench.cpp"
{
  printf 'add_executable(bench_x Bench.cpp)\nadd_test(NAME bench_x COMMAND bench_x --mic)\n'
  printf 'add_executable(gol_x Bench.cpp)\nadd_dependencies(bench_x gol_x)\n'
  printf 'if(UITATE)\n  add_executable(bench_uitat Bench.cpp)\nendif()\n'
} >"$proj/bench/CMakeLists.txt"

mkdir -p "$proj/build/.cmake/api/v1/query"
: >"$proj/build/.cmake/api/v1/query/codemodel-v2"
if ! { cmake -S "$proj" -B "$proj/build" -G Ninja >"$work/build.log" 2>&1 &&
       cmake --build "$proj/build" -j "$jobs" >>"$work/build.log" 2>&1; }; then
  fail "the small project does not build: $(tail -20 "$work/build.log")"
  finish "test run" 0
fi
# Runs the tests as ./test.sh does; exit code in $rc, what it wrote in $out.
run_tests() {
  out=$(cd "$work" && "$check" "$proj/build" "$jobs" "$@" 2>&1)
  rc=$?
}

# The programs that no test runs are named, and nothing runs.
run_tests
for line in "tests/singur/CMakeLists.txt:2: the test program tests_singur runs in no test" \
            "bench/CMakeLists.txt:6: the bench bench_uitat runs in no test"; do
  cases=$((cases + 1))
  [ "$rc" != 0 ] && grep -qxF -- "$line" <<<"$out" || fail "the programs no test runs are not named (\"$line\"): $out"
done
[ "$(grep -c ': the .* runs in no test$' <<<"$out")" = 2 ] || fail "other programs are named: $out"
! grep -q 'Test *#' <<<"$out" || fail "the tests ran although programs run in none: $out"

cmake -DUITATE=OFF "$proj/build" >>"$work/build.log" 2>&1 || fail "the small project does not configure again"
run_tests
[ "$rc" != 0 ] || fail "the tests that ran nothing pass: $out"
for line in "tests_gol: the program holds no test: nothing ran" \
            'tests_filtre: the filter "Suita.Redenumit" selects none of its 2 tests: nothing ran'; do
  cases=$((cases + 1))
  grep -qxF -- "$line" <<<"$out" || fail "the run does not say \"$line\": $out"
done
for t in tests_gol tests_filtre.Suita.Redenumit; do
  cases=$((cases + 1))
  grep -qE "Test +#[0-9]+: $t \.+\*+Failed" <<<"$out" || fail "$t does not fail: $out"
done
for t in tests_bun tests_filtre.Suita.Unu tests_filtre.rest tests_toate.Toate.A tests_toate.Toate.B tests_toate.rest \
         bench_x; do
  cases=$((cases + 1))
  grep -qE "Test +#[0-9]+: $t \.+ +Passed" <<<"$out" || fail "$t does not pass: $out"
done

# A -R that names no test fails; one that names the tests that run passes.
run_tests -R typo
cases=$((cases + 1))
[ "$rc" != 0 ] && grep -qF "No tests were found" <<<"$out" || fail "a -R that selects no test passes: $out"
run_tests -R 'tests_bun|tests_toate|bench_x'
cases=$((cases + 1))
[ "$rc" = 0 ] || fail "the tests that run fail: $out"

finish "test run" "$cases"
