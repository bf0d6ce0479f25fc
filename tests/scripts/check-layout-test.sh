#!/usr/bin/env bash
# The layout check on small trees made here: one include or one link added
# per case, and whether the check must pass, or fail naming the file and
# line and saying why; a folder of code on no floor; then an include that
# looks up put into a copy of the real tree, and the real tree itself, which
# must pass.
# Usage: check-layout-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/check-layout.sh

# The real tree passes; a copy of it with one include that looks up, put
# into a component, fails naming that file. Beside the small trees when the
# jobs given allow.
real_tree() {
  local copy=$work/real target lines
  run_check "$source_tree"
  [ "$rc" = 0 ] || fail "the real tree fails: $out"
  mkdir "$copy"
  for folder in platform db components rules shell app; do cp -r "$source_tree/$folder" "$copy/"; done
  target=components/uQuenorButton.cpp
  lines=$(wc -l <"$copy/$target")
  echo '#include "shell/udm.h"' >>"$copy/$target"
  # The rules below shell/ reach none of its data modules either.
  rule=rules/FisiereIesire.cpp
  rule_lines=$(wc -l <"$copy/$rule")
  echo '#include "shell/udm.h"' >>"$copy/$rule"
  run_check "$copy"
  if [ "$rc" = 0 ] || ! grep -qF "$target:$((lines + 1)): components/ includes shell/" <<<"$out"; then
    fail "the real components with an include of shell/udm.h pass or name another place: $out"
  fi
  if ! grep -qF "$rule:$((rule_lines + 1)): rules/ includes shell/, a floor above it" <<<"$out"; then
    fail "the real rules with an include of shell/udm.h pass or name another place: $out"
  fi
}
in_lane real-tree real_tree

# One file per floor, every include pointing down or into its own folder;
# a library per folder, each linking the floors below it.
make_tree() {
  local t=$1
  mkdir -p "$t"/{platform/core,db,components,rules,shell/dialogs,payroll,personnel,app,tests/payroll,bench}
  printf 'kelbo_library(platform_core DEPS Qt6::Core)\n' >"$t/platform/core/CMakeLists.txt"
  printf 'add_library(kelbo_db STATIC Script.cpp)\n' >"$t/db/CMakeLists.txt"
  printf 'kelbo_library(kelbo_components DEPS platform_core)\n' >"$t/components/CMakeLists.txt"
  printf 'kelbo_library(kelbo_rules DEPS platform_core)\n' >"$t/rules/CMakeLists.txt"
  printf 'kelbo_library(kelbo_shell DEPS\n  kelbo_rules kelbo_components platform_core)\ntarget_link_libraries(kelbo_shell PUBLIC kelbo_db)\n' \
    >"$t/shell/CMakeLists.txt"
  printf 'kelbo_library(kelbo_dialogs DEPS kelbo_shell)\n' >"$t/shell/dialogs/CMakeLists.txt"
  printf 'kelbo_library(kelbo_payroll DEPS kelbo_shell kelbo_dialogs)\n' >"$t/payroll/CMakeLists.txt"
  printf 'kelbo_library(kelbo_personnel DEPS kelbo_shell)\n' >"$t/personnel/CMakeLists.txt"
  printf 'add_library(kelbo_program STATIC Ferestre.cpp)\ntarget_link_libraries(kelbo_program PUBLIC kelbo_payroll\n  kelbo_personnel)\n' \
    >"$t/app/CMakeLists.txt"
  printf 'kelbo_test(tests_payroll DEPS kelbo_program kelbo_payroll)\n' >"$t/tests/payroll/CMakeLists.txt"
  printf '#pragma once\n#include <QString>\n' >"$t/platform/core/Baza.h"
  printf '#pragma once\n' >"$t/db/Script.h"
  printf '#include "platform/core/Baza.h"\n' >"$t/components/Buton.h"
  printf '#include "platform/core/Baza.h"\n' >"$t/rules/Exact.h"
  printf '#include "components/Buton.h"\n#include "db/Script.h"\n#include "rules/Exact.h"\n' >"$t/shell/udm.h"
  printf '#pragma once\n' >"$t/shell/uMain.h"
  printf '#include "shell/udm.h"\n#include "components/Buton.h"\n' >"$t/shell/dialogs/uCere.h"
  printf '#include "shell/dialogs/uCere.h"\n#include "payroll/Stat.h"\n' >"$t/payroll/Stat.h"
  printf '#include "shell/udm.h"\n' >"$t/personnel/Fisa.h"
  printf '#include "payroll/Stat.h"\n#include "personnel/Fisa.h"\n' >"$t/app/Ferestre.h"
  printf '#include "app/Ferestre.h"\n' >"$t/tests/payroll/Db.h"
  printf '#include "app/Ferestre.h"\n' >"$t/bench/Bench.cpp"
}


make_tree "$work/base"
run_check "$work/base"
[ "$rc" = 0 ] || fail "the tree whose includes all point down fails: $out"

# Every case below goes into one copy of that tree, each in a file of its
# own, and the check runs once on it: it must fail naming the place of each
# case that must fail, with its reason, and no other place.
all=$work/all
cp -r "$work/base" "$all"
failing=()   # "PLACE|WHY" of each case that must fail
passing=()   # the file of each case that must pass
# The file of case n: its number before the extension (payroll/Sus.cpp is
# payroll/Sus7.cpp), a CMakeLists.txt in a folder of its own.
# (in $file; no subshell, as the cases are many).
numbered() {
  local dir=${1%/*} name=${1##*/}
  if [ "$name" = CMakeLists.txt ]; then
    file=$dir/caz$2/CMakeLists.txt
  else
    file=$dir/${name%%.*}$2${name#"${name%%.*}"}
  fi
}
# Adds a case: `line` on the third line of `file` (after two of its own),
# `prepare` run in the tree first; the check must pass it, or fail naming
# that line and saying `why`.
expect_case() {
  local expect=$1 file line=$3 why=$4 prepare=${5:-}
  n=$((n + 1))
  numbered "$2" "$n"
  [ -z "$prepare" ] || (cd "$all" && eval "$prepare")
  mkdir -p "$all/${file%/*}"
  printf '%s\n%s\n%s\n' "$first" "$second" "$line" >"$all/$file"
  if [ "$expect" = fail ]; then
    failing+=("$file:3: |$why")
  else
    passing+=("$file")
  fi
}
n=0

# expect | file the include goes into | what it includes | what the failure says
cases='
fail|platform/core/Sus.h|components/Buton.h|platform/ includes components/, a floor above it
fail|platform/core/Sus.h|db/Script.h|platform/ includes db/, beside it on the ground floor
fail|db/Sus.h|platform/core/Baza.h|db/ includes platform/, beside it on the ground floor
fail|components/Sus.h|shell/udm.h|components/ includes shell/, a floor above it
fail|components/Sus.cpp|../shell/dialogs/uCere.h|components/ includes shell/, a floor above it
fail|components/Sus.cpp|payroll/Stat.h|components/ includes payroll/, a floor above it
fail|components/Sus.cpp.in|shell/udm.h|components/ includes shell/, a floor above it
fail|components/Sus.cpp|rules/Exact.h|components/ includes rules/, a floor above it
fail|rules/Sus.cpp|shell/udm.h|rules/ includes shell/, a floor above it
fail|rules/Sus.h|../shell/dialogs/uCere.h|rules/ includes shell/, a floor above it
fail|rules/Sus.cpp|payroll/Stat.h|rules/ includes payroll/, a floor above it
fail|shell/Sus.cpp|payroll/Stat.h|shell/ includes payroll/, a floor above it
fail|shell/dialogs/Sus.cpp|app/Ferestre.h|shell/ includes app/, a floor above it
fail|shell/Sus.h|tests/payroll/Db.h|shell/ includes tests/, a floor above it
fail|shell/Sus.hpp.in|payroll/Stat.h|shell/ includes payroll/, a floor above it
fail|payroll/Sus.cpp|personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
fail|payroll/Sus.cpp|../personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
fail|payroll/Sus.cpp|app/Ferestre.h|payroll/ includes app/, a floor above it
fail|payroll/Sus.cpp|shell/uMain.h|a start-up window of shell/ reached past shell/Ecrane.h
fail|payroll/Sus.cpp|../shell/uMain.h|a start-up window of shell/ reached past shell/Ecrane.h
fail|payroll/Sus.cpp|shell/dialogs/../uLogin.h|a start-up window of shell/ reached past shell/Ecrane.h
fail|payroll/sub/Sus.cpp|../../shell/uMain.h|a start-up window of shell/ reached past shell/Ecrane.h
pass|components/Jos.cpp|platform/core/Baza.h
pass|rules/Jos.cpp|platform/core/Baza.h
pass|rules/Jos.cpp|components/Buton.h
pass|shell/Jos.cpp|db/Script.h
pass|shell/Jos.cpp|rules/Exact.h
pass|payroll/Jos.cpp|rules/Exact.h
pass|shell/dialogs/Jos.cpp|shell/udm.h
pass|shell/Jos.cpp|uMain.h
pass|payroll/Jos.cpp|shell/dialogs/uCere.h
pass|payroll/Jos.cpp|./Stat.h
pass|payroll/Jos.cpp.in|shell/udm.h
pass|app/Jos.cpp|payroll/Stat.h
pass|app/Jos.cpp|shell/uMain.h
pass|tests/payroll/Jos.cpp|personnel/Fisa.h
pass|bench/Jos.cpp|payroll/Stat.h
pass|platform/core/Jos.cpp|QWidget
'
first='#pragma once'
while IFS='|' read -r expect file include why; do
  [ -n "$expect" ] || continue
  second="// case $((n + 1))"
  expect_case "$expect" "$file" "#include \"$include\"" "$why"
done <<<"$cases"

# Sources in every spelling a compiler takes, an absolute path into the
# tree, and paths through symbolic links, at the top or further down.
# expect | file | what it includes | what the failure says | what is made first
spellings='
fail|payroll/Sus.CPP|personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
fail|payroll/Sus.c++|personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
fail|payroll/Sus.inc|personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
fail|payroll/Sus.S|personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
fail|components/Sus.H|shell/udm.h|components/ includes shell/, a floor above it
fail|payroll/Sus.cpp|pers/Fisa.h|payroll/ includes the subsystem folder personnel/|ln -s personnel pers
fail|payroll/Sus.cpp|payroll/alt/Fisa.h|payroll/ includes the subsystem folder personnel/|ln -s ../personnel payroll/alt
fail|payroll/Sus.cpp|ABS/personnel/Fisa.h|payroll/ includes the subsystem folder personnel/
pass|payroll/Jos.cpp|/usr/include/stdio.h
pass|payroll/Jos.cpp|pers2/Stat.h||ln -s payroll pers2
'
while IFS='|' read -r expect file include why prepare; do
  [ -n "$expect" ] || continue
  second="// case $((n + 1))"
  include=${include/#ABS/$all}
  expect_case "$expect" "$file" "#include \"$include\"" "$why" "$prepare"
done <<<"$spellings"
# Every other way the preprocessor or the assembler reads a file in.
for line in '#include_next <personnel/Fisa.h>' '#import "personnel/Fisa.h"' '#  embed "personnel/Fisa.h"' \
            '  .incbin "personnel/Fisa.h"' '.include "personnel/Fisa.h"'; do
  second="// case $((n + 1))"
  expect_case fail payroll/Sus.S "$line" "payroll/ includes the subsystem folder personnel/"
done

# expect | the CMakeLists.txt the link goes into | what its target links | what the failure says
links='
fail|payroll/CMakeLists.txt|target_link_libraries(kelbo_payroll PRIVATE kelbo_personnel)|kelbo_payroll of payroll/ links kelbo_personnel of the subsystem folder personnel/
fail|payroll/CMakeLists.txt|kelbo_library(kelbo_payroll DEPS kelbo_shell kelbo_personnel)|kelbo_payroll of payroll/ links kelbo_personnel of the subsystem folder personnel/
fail|payroll/CMakeLists.txt|kelbo_library(kelbo_payroll DEPS kelbo_program)|kelbo_payroll of payroll/ links kelbo_program of app/, a floor above it
fail|shell/CMakeLists.txt|target_link_libraries(kelbo_shell PUBLIC kelbo_payroll)|kelbo_shell of shell/ links kelbo_payroll of payroll/, a floor above it
fail|shell/dialogs/CMakeLists.txt|kelbo_library(kelbo_dialogs DEPS kelbo_shell kelbo_personnel)|kelbo_dialogs of shell/ links kelbo_personnel of personnel/, a floor above it
fail|components/CMakeLists.txt|kelbo_library(kelbo_components DEPS kelbo_shell)|kelbo_components of components/ links kelbo_shell of shell/, a floor above it
fail|components/CMakeLists.txt|kelbo_library(kelbo_components DEPS kelbo_rules)|kelbo_components of components/ links kelbo_rules of rules/, a floor above it
fail|rules/CMakeLists.txt|kelbo_library(kelbo_rules DEPS kelbo_shell)|kelbo_rules of rules/ links kelbo_shell of shell/, a floor above it
pass|rules/CMakeLists.txt|kelbo_library(kelbo_rules DEPS platform_core kelbo_components)
fail|platform/core/CMakeLists.txt|kelbo_library(platform_core DEPS kelbo_db)|platform_core of platform/ links kelbo_db of db/, beside it on the ground floor
fail|db/CMakeLists.txt|target_link_libraries(kelbo_db PUBLIC kelbo_components)|kelbo_db of db/ links kelbo_components of components/, a floor above it
pass|payroll/CMakeLists.txt|kelbo_library(kelbo_payroll DEPS kelbo_shell kelbo_dialogs platform_core Qt6::Widgets)
pass|db/CMakeLists.txt|cmake_language(DEFER CALL target_link_libraries kelbo_shell PUBLIC kelbo_db)
pass|app/CMakeLists.txt|target_link_libraries(kelbo_program PUBLIC kelbo_payroll kelbo_personnel kelbo_shell)
pass|tests/payroll/CMakeLists.txt|kelbo_test(tests_personnel DEPS kelbo_personnel kelbo_payroll)
'
first='# The library of the folder, and what it links.'
while IFS='|' read -r expect file link why; do
  [ -n "$expect" ] || continue
  case $file in
    payroll/*) second='kelbo_library(kelbo_payroll DEPS kelbo_shell)' ;;
    shell/dialogs/*) second='kelbo_library(kelbo_dialogs DEPS kelbo_shell)' ;;
    shell/*) second='kelbo_library(kelbo_shell DEPS kelbo_components)' ;;
    rules/*) second='kelbo_library(kelbo_rules DEPS platform_core)' ;;
    components/*) second='kelbo_library(kelbo_components DEPS platform_core)' ;;
    platform/core/*) second='kelbo_library(platform_core DEPS Qt6::Core)' ;;
    db/*) second='add_library(kelbo_db STATIC Script.cpp)' ;;
    app/*) second='add_library(kelbo_program STATIC Ferestre.cpp)' ;;
    *) second='# the tests link anything' ;;
  esac
  expect_case "$expect" "$file" "$link" "$why"
done <<<"$links"

# A folder of code that stands on no floor is not let through unchecked,
# whether the build knows it or it holds headers alone; a build tree (its
# CMakeCache.txt at the top, with CMake's CMakeFiles beside it; a stray
# cache alone makes none), at the top or further down (build/debug), holds
# generated code and is left alone.
unplaced() {
  local name=$1 expect=$2 f
  shift 2
  mkdir -p "$all/$name/sub"
  for f in "$@"; do
    mkdir -p "$(dirname "$all/$name/$f")"
    printf '#include "app/Ferestre.h"\n' >"$all/$name/$f"
  done
  if [ "$expect" = fail ]; then
    failing+=("$name/: |a folder of code that the layout rule does not place on a floor")
  else
    passing+=("$name/")
  fi
}
unplaced unelte fail CMakeLists.txt Unealta.cpp
unplaced antete fail sub/Antet.h
unplaced sablon fail Sablon.cpp.in
unplaced construit pass CMakeCache.txt CMakeFiles/a.cpp sub/moc_uMain.cpp
unplaced build pass debug/CMakeCache.txt debug/CMakeFiles/a.cpp debug/sub/moc_uMain.cpp sub/CMakeCache.txt \
  sub/CMakeFiles/a.cpp sub/ui_Fisa.h
unplaced build-plus fail debug/CMakeCache.txt debug/CMakeFiles/a.cpp debug/moc_uMain.cpp Unealta.cpp
unplaced cache-ratacit fail CMakeCache.txt Unealta.cpp
unplaced cache-ratacit-jos fail sub/CMakeCache.txt sub/Unealta.cpp
unplaced documente pass Citeste.md
unplaced .unelte fail Unealta.cpp
unplaced tabele fail sub/Tabel.inc
unplaced cod fail Cod.c++
unplaced asamblare fail Pornire.S
unplaced mare fail Mare.CPP

# A build configured inside a subsystem's folder (cmake -B payroll/build):
# generated code, which includes every folder's headers by relative paths,
# left out as a build folder at the top is.
mkdir -p "$all/payroll/build/CMakeFiles" "$all/payroll/build/personnel/kelbo_personnel_autogen" \
  "$all/payroll/build/_deps/x-src"
: >"$all/payroll/build/CMakeCache.txt"
printf '#include "../../../../personnel/Fisa.h"\n' >"$all/payroll/build/personnel/kelbo_personnel_autogen/mocs.cpp"
printf 'target_link_libraries(kelbo_payroll PRIVATE kelbo_personnel)\n' >"$all/payroll/build/_deps/x-src/CMakeLists.txt"
passing+=(payroll/build/)

run_check "$all"
[ "$rc" != 0 ] || fail "the tree with every case passes: $out"
mapfile -t said <<<"$out"
# The lines of the check that start with $1, in $named, how many in $times.
naming() {
  local l
  named= times=0
  for l in "${said[@]}"; do
    if [ "${l#"$1"}" != "$l" ]; then
      named=$l
      times=$((times + 1))
    fi
  done
}
for c in "${failing[@]}"; do
  place=${c%%|*}
  naming "$place"
  if [ "$times" = 0 ]; then
    fail "${place% } is not named: $out"
  elif [ "$times" != 1 ]; then
    fail "${place% } is named more than once: $out"
  elif [ "${named#*"${c#*|}"}" = "$named" ]; then
    fail "${place% } is named without saying \"${c#*|}\": $out"
  fi
done
for f in "${passing[@]}"; do
  naming "$f"
  [ "$times" = 0 ] || fail "$f, which must pass, is named: $out"
done
places=$(grep -cE '^[^ ]+(:[0-9]+|/): ' <<<"$out")
[ "$places" = ${#failing[@]} ] || fail "the check names $places places, not ${#failing[@]}: $out"

join_lanes
finish layout $((${#failing[@]} + ${#passing[@]} + 3))
