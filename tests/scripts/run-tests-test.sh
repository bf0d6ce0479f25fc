#!/usr/bin/env bash
# The tests run as ./test.sh runs them (scripts/run-tests.sh), on a small
# project whose test programs and benches are made with the tree's own
# kelbo_test and kelbo_bench (cmake/Kelbo.cmake) and whose test programs end
# as the tree's do (tests/support/RunAllTests.h), its programs in one folder
# as the tree's bin/:
# - a program of tests/ or bench/ that no test runs is named before anything
#   runs: one whose name begins another's that runs, one a script names only
#   in a comment or as a target it builds, not calling it;
# - a test program is asked for its tests before anything runs, whatever its
#   main: one that lists none (the tree's main, its own, Google Test's) and a
#   filter of EACH that selects none of its tests fail, naming the test (a
#   fixture's program, which links the tests' support, is not asked);
# - every skip is named after the run; a run whose every test was skipped or
#   disabled, a test skipped for a reason tests/skips.txt does not give
#   whole (a reason that is a part of what the skip says lets nothing
#   through), a CTest test that exits with its SKIP_RETURN_CODE or is
#   DISABLED, and a bench whose filter matches nothing fail; a skip the list
#   allows passes;
# - a test program in SHARDS runs each of its tests once, a test that starts
#   the program again for one test of it included; CTest's arguments that
#   select no test (-R typo) fail; the rest passes, an EACH that names every
#   test of its program too.
# Usage: run-tests-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/run-tests.sh
cases=0

proj=$work/proba
mkdir -p "$proj"/{support,bench,scripts} \
  "$proj"/tests/{support,bun,gol,filtre,toate,singur,poze,plat,plat_db,comentat,construit,propriu,gmain} \
  "$proj"/tests/{sari,dezactivat,impartit,pregatire}
cat >"$proj/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(proba CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY \${CMAKE_BINARY_DIR}/bin)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)
include($source_tree/cmake/Kelbo.cmake)
option(UITATE "programs no test runs" ON)
option(GOALE "test programs and filters that select no test" ON)
# The tree's end of a test program.
add_library(kelbo_test_support STATIC support/Main.cpp)
target_include_directories(kelbo_test_support PUBLIC $source_tree)
target_link_libraries(kelbo_test_support PUBLIC GTest::gtest Qt6::Core)
enable_testing()
foreach(d pregatire bun filtre toate poze plat_db sari dezactivat impartit)
  add_subdirectory(tests/\${d})
endforeach()
if(UITATE)
  foreach(d singur plat comentat construit)
    add_subdirectory(tests/\${d})
  endforeach()
endif()
if(GOALE)
  foreach(d gol propriu gmain)
    add_subdirectory(tests/\${d})
  endforeach()
endif()
add_subdirectory(bench)
# A CTest test that skips itself, one the list lets skip, one disabled.
add_test(NAME sarit_77 COMMAND sh -c "echo 'SKIPPED: no printer'; exit 77")
add_test(NAME sarit_listat COMMAND sh -c "echo 'SKIPPED: no scanner here'; exit 77")
add_test(NAME sarit_parte COMMAND sh -c "echo 'SKIPPED: the database is down, so nothing was checked'; exit 77")
set_tests_properties(sarit_77 sarit_listat sarit_parte PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME oprit COMMAND true)
set_tests_properties(oprit PROPERTIES DISABLED TRUE)
EOF
printf '#include "tests/support/RunAllTests.h"\nint main(int argc, char** argv)\n{\n    ::testing::InitGoogleTest(&argc, argv);\n    return testsupport::RunAllTestsOrFail(argv[0]);\n}\n' \
  >"$proj/support/Main.cpp"
printf '#pragma once\n' >"$proj/tests/support/QtPrinters.h"
# What may be skipped: a test of a program and a CTest test, each for its
# reason, the whole message; a reason that is only a part of what the test
# says (a letter of it, its first words, CTest's word before the test's
# own) lets nothing through.
{
  printf '# WHAT | REASON | WHERE IT RUNS\n'
  printf 'tests_bun Bun.Sare | no second screen | on a machine with two screens\n'
  printf 'tests_sari Motiv.Altul | no scanner attached | where a scanner is attached\n'
  printf 'tests_sari Motiv.Litera | a | where the database is up\n'
  printf 'tests_sari Motiv.Inceput | the database is down | where the database is up\n'
  printf 'sarit_listat | SKIPPED: no scanner here | where a scanner is attached\n'
  printf 'sarit_parte | SKIPPED: the database is down | where the database is up\n'
  printf 'sarit_77 | SKIP_RETURN_CODE=77 | where a printer is attached\n'
} >"$proj/tests/skips.txt"
# Tests of their own, one skipped as the list allows; a program without any.
printf '#include <gtest/gtest.h>\nTEST(Bun, Merge) { EXPECT_EQ(2, 1 + 1); }\nTEST(Bun, Sare) { GTEST_SKIP() << "no second screen"; }\n' \
  >"$proj/tests/bun/Bun.cpp"
printf 'kelbo_test(tests_bun DATABASE)\n' >"$proj/tests/bun/CMakeLists.txt"
# The fixture's program that makes what the tests use, with the tests'
# support linked and a main of its own: no test program.
printf 'int main(int argc, char**) { return argc == 2 ? 0 : 2; }\n' >"$proj/tests/pregatire/Pregatire.cpp"
{
  printf 'add_executable(kelbo_pregatire Pregatire.cpp)\ntarget_link_libraries(kelbo_pregatire PRIVATE kelbo_test_support)\n'
  printf 'add_test(NAME pregatire COMMAND kelbo_pregatire baza)\n'
  printf 'set_tests_properties(pregatire PROPERTIES FIXTURES_SETUP kelbo_db)\n'
} >"$proj/tests/pregatire/CMakeLists.txt"
printf 'int ajutor() { return 1; }\n' >"$proj/tests/gol/Ajutor.cpp"
printf 'kelbo_test(tests_gol)\n' >"$proj/tests/gol/CMakeLists.txt"
# A filter of EACH that names a test renamed since.
printf '#include <gtest/gtest.h>\nTEST(Suita, Unu) {}\nTEST(Suita, Doi) {}\n' >"$proj/tests/filtre/Filtre.cpp"
printf 'if(GOALE)\n  kelbo_test(tests_filtre EACH Suita.Unu Suita.Redenumit)\nelse()\n  kelbo_test(tests_filtre EACH Suita.Unu)\nendif()\n' \
  >"$proj/tests/filtre/CMakeLists.txt"
# Every test of the program in a process of its own: the rest is empty.
printf '#include <gtest/gtest.h>\nTEST(Toate, A) {}\nTEST(Toate, B) {}\n' >"$proj/tests/toate/Toate.cpp"
printf 'kelbo_test(tests_toate EACH Toate.A Toate.B)\n' >"$proj/tests/toate/CMakeLists.txt"
# A program with no test and a main of its own; one with Google Test's.
printf '#include <gtest/gtest.h>\nint main(int argc, char** argv)\n{\n    ::testing::InitGoogleTest(&argc, argv);\n    return RUN_ALL_TESTS();\n}\n' \
  >"$proj/tests/propriu/Propriu.cpp"
printf 'kelbo_test(tests_propriu)\n' >"$proj/tests/propriu/CMakeLists.txt"
printf 'int ajutor() { return 2; }\n' >"$proj/tests/gmain/Ajutor.cpp"
printf 'kelbo_test(tests_gmain DEPS GTest::gtest_main)\n' >"$proj/tests/gmain/CMakeLists.txt"
# Skips: a filter whose every test is skipped; a skip for a reason the
# list does not give beside a test that passes; a program of Google Test's
# main whose only test is disabled.
{
  printf '#include <gtest/gtest.h>\n'
  printf 'TEST(Sarit, Unu) { GTEST_SKIP() << "not today"; }\nTEST(Sarit, Doi) { GTEST_SKIP(); }\n'
  printf 'TEST(Motiv, Merge) {}\nTEST(Motiv, Altul) { GTEST_SKIP() << "no printer attached"; }\n'
  printf 'TEST(Motiv, Litera) { GTEST_SKIP() << "the database is down, so nothing was checked"; }\n'
  printf 'TEST(Motiv, Inceput) { GTEST_SKIP() << "the database is down, so nothing was checked"; }\n'
} >"$proj/tests/sari/Sari.cpp"
printf 'kelbo_test(tests_sari EACH Sarit.* Motiv.*)\n' >"$proj/tests/sari/CMakeLists.txt"
printf '#include <gtest/gtest.h>\nTEST(Dezactivat, DISABLED_Mai) {}\n' >"$proj/tests/dezactivat/Dezactivat.cpp"
printf 'kelbo_test(tests_dezactivat DEPS GTest::gtest_main)\n' >"$proj/tests/dezactivat/CMakeLists.txt"
# Four tests in three shards; the second starts the program again for the
# first, which its own shard would not hold, and keeps the report for
# itself.
cat >"$proj/tests/impartit/Impartit.cpp" <<'EOF'
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
TEST(Impartit, A) {}
TEST(Impartit, Parinte)
{
    char program[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    EXPECT_EQ(std::system((std::string(program) + " --gtest_filter=Impartit.A >/dev/null 2>&1").c_str()), 0);
}
TEST(Impartit, C) {}
TEST(Impartit, D) {}
EOF
printf 'kelbo_test(tests_impartit SHARDS 3)\n' >"$proj/tests/impartit/CMakeLists.txt"
# Programs made with add_executable alone: one that no test runs, one whose
# name begins that of a program a test runs, one a script names in a
# comment, one it builds; one a script runs.
printf 'int main() { return 0; }\n' >"$proj/tests/Gol.cpp"
for p in singur:tests_singur plat:tests_plat plat_db:tests_plat_db comentat:tests_comentat construit:kelbo_construit \
         poze:kelbo_poze; do
  printf 'add_executable(%s ../Gol.cpp)\n' "${p#*:}" >"$proj/tests/${p%%:*}/CMakeLists.txt"
done
printf 'add_test(NAME tests_plat_db COMMAND tests_plat_db)\n' >>"$proj/tests/plat_db/CMakeLists.txt"
printf '#!/bin/sh\n# Pictures for a person.\nexec "$1/bin/kelbo_poze"\n' >"$proj/scripts/poze.sh"
printf '#!/bin/sh\n# tests_comentat is run by hand: "$1/bin/tests_comentat"\ncmake --build "$1" --target kelbo_construit\n' \
  >"$proj/scripts/unelte.sh"
# A bench run small, the program it starts beside it; one nobody runs; one
# whose filter matches none of its benchmarks.
printf 'int main(int argc, char**) { return argc > 1 ? 0 : 1; }\n' >"$proj/bench/Bench.cpp"
printf '#include <benchmark/benchmark.h>\nstatic void Ceva(benchmark::State& s) { for (auto _ : s) {} }\nBENCHMARK(Ceva);\nBENCHMARK_MAIN();\n' \
  >"$proj/bench/Nimic.cpp"
{
  printf 'kelbo_bench(bench_x Bench.cpp ARGS --mic)\n'
  printf 'add_executable(gol_x Bench.cpp)\nadd_dependencies(bench_x gol_x)\n'
  printf 'if(UITATE)\n  add_executable(bench_uitat Bench.cpp)\nendif()\n'
  printf 'kelbo_bench(bench_nimic Nimic.cpp DEPS benchmark::benchmark ARGS --benchmark_filter=Nimic)\n'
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
# Each line given is a whole line of what the run wrote.
says() {
  local line
  for line in "$@"; do
    cases=$((cases + 1))
    grep -qxF -- "$line" <<<"$out" || fail "the run does not say \"$line\": $out"
  done
}
# How each test given ended in CTest's log: Passed, Failed, Skipped, ...
ended() {
  local how=$1 t
  shift
  for t in "$@"; do
    cases=$((cases + 1))
    grep -qE "Test +#[0-9]+: $(sed 's/[.*]/\\&/g' <<<"$t") \.+[ *]+$how" <<<"$out" || fail "$t: not $how: $out"
  done
}

# The programs that no test runs are named, and nothing runs.
run_tests
[ "$rc" != 0 ] || fail "the run with programs that no test runs passes: $out"
says "tests/singur/CMakeLists.txt:1: the test program tests_singur runs in no test" \
     "tests/plat/CMakeLists.txt:1: the test program tests_plat runs in no test" \
     "tests/comentat/CMakeLists.txt:1: the test program tests_comentat runs in no test" \
     "tests/construit/CMakeLists.txt:1: the test program kelbo_construit runs in no test" \
     "bench/CMakeLists.txt:5: the bench bench_uitat runs in no test"
[ "$(grep -c ': the .* runs in no test$' <<<"$out")" = 5 ] || fail "other programs are named: $out"
! grep -q 'Test *#' <<<"$out" || fail "the tests ran although programs run in none: $out"

# The test programs that would run nothing are named, and nothing runs.
cmake -DUITATE=OFF "$proj/build" >>"$work/build.log" 2>&1 || fail "the small project does not configure again"
run_tests
[ "$rc" != 0 ] || fail "the run with test programs that select no test passes: $out"
says "tests_gol: the test program tests_gol lists no test" \
     "tests_propriu: the test program tests_propriu lists no test" \
     "tests_gmain: the test program tests_gmain lists no test" \
     'tests_filtre.Suita.Redenumit: the filter "Suita.Redenumit" selects none of the 2 tests of tests_filtre'
[ "$(grep -c ': the .* \(lists no test\|selects none of\)' <<<"$out")" = 4 ] || fail "other tests are named: $out"
! grep -q 'Test *#' <<<"$out" || fail "the tests ran although some select no test: $out"
# Run alone, the tree's own end says so too.
out=$("$proj/build/bin/tests_gol" 2>&1)
rc=$?
cases=$((cases + 1))
[ "$rc" != 0 ] && grep -qxF "tests_gol: the program holds no test: nothing ran" <<<"$out" ||
  fail "tests_gol run alone does not fail saying it holds no test: $out"
out=$("$proj/build/bin/tests_filtre" --gtest_filter=Suita.Redenumit 2>&1)
rc=$?
cases=$((cases + 1))
[ "$rc" != 0 ] && grep -qxF 'tests_filtre: the filter "Suita.Redenumit" selects none of its 2 tests: nothing ran' <<<"$out" ||
  fail "tests_filtre run alone with a filter that selects none does not fail saying so: $out"

# What ran nothing, skips and a bench that matched nothing fail, each named;
# the skips the list allows pass, named too.
cmake -DGOALE=OFF "$proj/build" >>"$work/build.log" 2>&1 || fail "the small project does not configure again"
run_tests
[ "$rc" != 0 ] || fail "the run with skips and tests that ran nothing passes: $out"
ended Failed tests_sari.Sarit.* bench_nimic
says "tests_sari: every test the run selected was skipped (2): nothing ran" \
     "tests_sari.Sarit.*: every test it selects was skipped (2): nothing ran" \
     "skipped: Sarit.Unu in tests_sari.Sarit.*: not today" \
     "skipped: Motiv.Altul in tests_sari.Motiv.*: no printer attached" \
     "Motiv.Altul in tests_sari.Motiv.*: skipped, and tests/skips.txt does not let it skip for this reason" \
     "skipped: Dezactivat.DISABLED_Mai in tests_dezactivat: disabled" \
     "tests_dezactivat: every test it selects was skipped (1): nothing ran" \
     "skipped: Motiv.Litera in tests_sari.Motiv.*: the database is down, so nothing was checked" \
     "Motiv.Litera in tests_sari.Motiv.*: skipped, and tests/skips.txt does not let it skip for this reason" \
     "skipped: Motiv.Inceput in tests_sari.Motiv.*: the database is down, so nothing was checked" \
     "Motiv.Inceput in tests_sari.Motiv.*: skipped, and tests/skips.txt does not let it skip for this reason" \
     "skipped: sarit_77: SKIP_RETURN_CODE=77 SKIPPED: no printer" \
     "sarit_77: skipped, and tests/skips.txt does not let it skip for this reason" \
     "skipped: sarit_parte: SKIP_RETURN_CODE=77 SKIPPED: the database is down, so nothing was checked" \
     "sarit_parte: skipped, and tests/skips.txt does not let it skip for this reason" \
     "skipped: oprit: Disabled" \
     "oprit: skipped, and tests/skips.txt does not let it skip for this reason" \
     "skipped: Bun.Sare in tests_bun: no second screen (on tests/skips.txt: it runs on a machine with two screens)" \
     "skipped: sarit_listat: SKIP_RETURN_CODE=77 SKIPPED: no scanner here (on tests/skips.txt: it runs where a scanner is attached)"
cases=$((cases + 1))
grep -qF 'Error regular expression found in output. Regex=[Failed to match any benchmarks]' <<<"$out" ||
  fail "bench_nimic does not fail on its filter: $out"
[ "$(grep -c 'does not let it skip' <<<"$out")" = 9 ] || fail "other skips fail: $out"
ended Passed tests_bun tests_filtre.Suita.Unu tests_filtre.rest tests_toate.Toate.A tests_toate.Toate.B tests_toate.rest \
  tests_sari.Motiv.* tests_sari.rest tests_dezactivat tests_impartit.1of3 tests_impartit.2of3 tests_impartit.3of3 \
  tests_plat_db bench_x pregatire
# Each test of the program in shards ran once, in the report of its shard.
cases=$((cases + 1))
ran=$(/usr/bin/python3 - "$proj"/build/Testing/gtest/tests_impartit_*.xml <<'PY'
import sys
import xml.etree.ElementTree as ET
print(" ".join(sorted(c.get("name") for f in sys.argv[1:] for c in ET.parse(f).iter("testcase")
                      if c.get("status") == "run")))
PY
)
[ "$ran" = "A C D Parinte" ] || fail "the shards did not run each test once: $ran"

# A -R that names no test fails; one that names the tests that run passes,
# the skips the list allows named.
run_tests -R typo
cases=$((cases + 1))
[ "$rc" != 0 ] && grep -qF "No tests were found" <<<"$out" || fail "a -R that selects no test passes: $out"
run_tests -R 'tests_bun|tests_toate|bench_x|sarit_listat|tests_impartit'
cases=$((cases + 1))
[ "$rc" = 0 ] || fail "the tests that run fail: $out"
says "skipped: Bun.Sare in tests_bun: no second screen (on tests/skips.txt: it runs on a machine with two screens)"

finish "test run" "$cases"
