#!/usr/bin/env bash
# The layout check on what a build really did: a small project of every
# floor, built with CMake and Ninja, passes; then every way of reaching a
# floor above or another subsystem that the text of the tree hides but the
# compiler or CMake follows is put into it at once, each in a folder or
# target of its own, and after the build the check must fail naming each
# place (a file read named by the file whose include read it, with the
# include's line), saying why, and nothing else; and the check of the objects'
# symbols, on the same build, each object that uses what another
# subsystem's objects define, however its declaration came to it, and each
# archive that holds another folder's objects.
# Usage: check-layout-build-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/check-layout.sh

subsystems=(settings personnel timesheet payroll payitems monthchange payments d112 declarations fiscal documents
            modules takeover slipprinter orderprinter)

# Every folder a library with one source, each including and linking the
# floors below it; the program and a test program linking everything.
make_tree() {
  local t=$1 s
  mkdir -p "$t"/{cmake,platform,db,components,rules,shell,app,tests,bench}
  cat >"$t/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(proba CXX)
include(cmake/Proba.cmake)
foreach(folder platform db components rules shell ${subsystems[*]} app tests bench)
  add_subdirectory(\${folder})
endforeach()
EOF
  # As the tree's kelbo_library: the folder's headers among the sources.
  cat >"$t/cmake/Proba.cmake" <<'EOF'
function(kelbo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_sources} ${_headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
endfunction()
EOF
  printf 'kelbo_library(platform_core)\n' >"$t/platform/CMakeLists.txt"
  printf '#pragma once\ninline int baza() { return 1; }\n' >"$t/platform/Baza.h"
  printf '#include "platform/Baza.h"\nint platform_f() { return baza(); }\n' >"$t/platform/Baza.cpp"
  printf 'add_library(kelbo_db STATIC Script.cpp)\ntarget_include_directories(kelbo_db PUBLIC ${PROJECT_SOURCE_DIR})\n' \
    >"$t/db/CMakeLists.txt"
  printf '#pragma once\ninline int script() { return 2; }\n' >"$t/db/Script.h"
  printf '#include "db/Script.h"\nint db_f() { return script(); }\n' >"$t/db/Script.cpp"
  printf 'kelbo_library(kelbo_components DEPS platform_core)\n' >"$t/components/CMakeLists.txt"
  printf '#pragma once\n#include "platform/Baza.h"\n' >"$t/components/Buton.h"
  printf '#include "components/Buton.h"\nint components_f() { return baza(); }\n' >"$t/components/Buton.cpp"
  printf 'kelbo_library(kelbo_rules DEPS platform_core)\n' >"$t/rules/CMakeLists.txt"
  printf '#pragma once\n#include "platform/Baza.h"\ninline int regula() { return 5; }\n' >"$t/rules/Regula.h"
  printf '#include "rules/Regula.h"\nint rules_f() { return regula(); }\n' >"$t/rules/Regula.cpp"
  printf 'kelbo_library(kelbo_shell DEPS kelbo_rules kelbo_components kelbo_db)\n' >"$t/shell/CMakeLists.txt"
  printf '#pragma once\n#include "components/Buton.h"\n#include "db/Script.h"\n' >"$t/shell/udm.h"
  printf '#pragma once\nstruct Ecrane {};\n' >"$t/shell/Ecrane.h"
  printf '#pragma once\n#include "shell/Ecrane.h"\nstruct TMain {};\n' >"$t/shell/uMain.h"
  printf '#include "rules/Regula.h"\n#include "shell/udm.h"\n#include "shell/uMain.h"\nint shell_f() { return script() + regula(); }\n' \
    >"$t/shell/udm.cpp"
  for s in "${subsystems[@]}"; do
    mkdir -p "$t/$s"
    printf 'kelbo_library(kelbo_%s DEPS kelbo_shell platform_core)\n' "$s" >"$t/$s/CMakeLists.txt"
    printf '#pragma once\n#include "shell/udm.h"\n#include "shell/Ecrane.h"\ninline int %s() { return 3; }\n' "$s" \
      >"$t/$s/Antet.h"
    printf '#include "./Antet.h"\nint %s_f() { return %s(); }\n' "$s" "$s" >"$t/$s/Baza.cpp"
  done
  # The program and the tests reach anything.
  {
    printf 'add_executable(kelbo main.cpp)\n'
    for s in "${subsystems[@]}"; do printf 'target_link_libraries(kelbo PRIVATE kelbo_%s)\n' "$s"; done
  } >"$t/app/CMakeLists.txt"
  printf '#include "shell/uMain.h"\n#include "payroll/Antet.h"\n#include "personnel/Antet.h"\nint main() { return 0; }\n' \
    >"$t/app/main.cpp"
  printf 'add_executable(tests_proba Test.cpp)\ntarget_link_libraries(tests_proba PRIVATE kelbo_payroll kelbo_personnel)\n' \
    >"$t/tests/CMakeLists.txt"
  printf '#include "shell/uMain.h"\n#include "personnel/Antet.h"\nint main() { return 0; }\n' >"$t/tests/Test.cpp"
  printf '#pragma once\n#include "personnel/Antet.h"\n' >"$t/tests/Ajutor.h"
  printf 'add_executable(bench_proba Bench.cpp)\ntarget_link_libraries(bench_proba PRIVATE kelbo_payroll)\n' \
    >"$t/bench/CMakeLists.txt"
  printf '#include "tests/Ajutor.h"\n#include "app/../shell/uMain.h"\nint main() { return 0; }\n' >"$t/bench/Bench.cpp"
}

# Builds the tree in its folder build/, the query of CMake's file API in
# place, as ./test.sh does; the output in $work/build.log.
build_tree() {
  mkdir -p "$1/build/.cmake/api/v1/query"
  : >"$1/build/.cmake/api/v1/query/codemodel-v2"
  cmake -S "$1" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >"$work/build.log" 2>&1 &&
    cmake --build "$1/build" -j "$jobs" >>"$work/build.log" 2>&1
}

# Appends a line to a file; its line number in $at.
append() {
  mkdir -p "$(dirname "$1")"
  printf '%s\n' "$2" >>"$1"
  at=$(wc -l <"$1")
}

tree=$work/proba
make_tree "$tree"
# Functions of personnel/ that the cases of the linker's joins call, made
# before the first build so that personnel's library is the same in both.
functii=(copie legatura citit dur mana arhiva unealta ajutor afara prelegat)
for f in "${functii[@]}"; do
  printf 'int serviciu_%s();\n' "$f" >>"$tree/personnel/Servicii.h"
  printf 'int serviciu_%s() { return 20; }\n' "$f" >>"$tree/personnel/Servicii.cpp"
done
# And what only personnel's objects make, though each object that uses it
# might seem to make it for itself: a template's instances made explicitly,
# a weak function, a class whose vtable and typeinfo are made beside its
# key function (cheie) alone.
printf '#pragma once\ntemplate <class T> T dublu(T x);\n' >"$tree/personnel/Sablon.h"
printf '#include "personnel/Sablon.h"\ntemplate <class T> T dublu(T x) { return x * 2; }\n' >"$tree/personnel/Sablon.cpp"
printf 'template int dublu<int>(int);\ntemplate long dublu<long>(long);\n' >>"$tree/personnel/Sablon.cpp"
printf '__attribute__((weak)) int serviciu_slab() { return 21; }\n' >"$tree/personnel/Slab.cpp"
forma='struct Forma { virtual ~Forma() {} virtual int arie() const { return 1; } virtual int cheie() const; };'
printf '#pragma once\n%s\n' "$forma" >"$tree/personnel/Forma.h"
printf '#include "personnel/Forma.h"\nint Forma::cheie() const { return 2; }\n' >"$tree/personnel/Forma.cpp"
if ! build_tree "$tree"; then
  fail "the small project does not build: $(tail -20 "$work/build.log")"
  finish "layout (build)" 0
fi
out=$("$check" --build "$tree/build" "$tree" 2>&1)
[ $? = 0 ] || fail "the build whose includes and links all point down fails: $out"
out=$("$check" --symbols "$tree/build" "$tree" 2>&1)
[ $? = 0 ] || fail "the build whose objects use only the floors below them fails: $out"

# Every spelling, one per folder or target; what the check must say of
# each, one a line.
expected=()
expect() { expected+=("$1"); }
personnel='the subsystem folder personnel/ (personnel/Antet.h)'

printf '#include "./personnel/Antet.h"\n' >"$tree/settings/Caz.cpp"
expect "settings/Caz.cpp:1: in the build, settings/ reads $personnel"
printf '#include "shell//uMain.h"\n' >"$tree/timesheet/Caz.cpp"
expect "timesheet/Caz.cpp:1: in the build, a start-up window of shell/ read past shell/Ecrane.h (shell/uMain.h)"
ln -s ../personnel "$tree/payitems/pers"
printf '#include "payitems/pers/Antet.h"\n' >"$tree/payitems/Caz.cpp"
expect "payitems/Caz.cpp:1: in the build, payitems/ reads $personnel"
printf '#pragma once\n#include "personnel/Antet.h"\n' >"$tree/Comun.h"
printf '#include "Comun.h"\n' >"$tree/monthchange/Caz.cpp"
expect "Comun.h:2: in the build, monthchange/ reads $personnel"
expect "monthchange/Caz.cpp:1: in the build, monthchange/ reads the tree's root, on no floor (Comun.h)"
append "$tree/payments/CMakeLists.txt" 'target_include_directories(kelbo_payments PRIVATE ${PROJECT_SOURCE_DIR}/personnel)'
printf '#pragma once\ninline int fisa() { return 4; }\n' >"$tree/personnel/Fisa.h"
printf '#include "Fisa.h"\n' >"$tree/payments/Caz.cpp"
expect "payments/Caz.cpp:1: in the build, payments/ reads the subsystem folder personnel/ (personnel/Fisa.h)"
# Given on the command line: no file includes it, the source compiled is
# named, with no line.
append "$tree/d112/CMakeLists.txt" 'target_compile_options(kelbo_d112 PRIVATE -include personnel/Antet.h)'
expect "build/d112/CMakeFiles/kelbo_d112.dir/Unity/unity_0_cxx.cxx: in the build, d112/ reads $personnel"
printf '#include "shell/../shell/udm.h"\n' >"$tree/components/Caz.cpp"
expect "components/Caz.cpp:1: in the build, components/ reads shell/, a floor above it (shell/udm.h)"
printf '#include "shell/udm.h"\n' >"$tree/rules/Caz.cpp"
expect "rules/Caz.cpp:1: in the build, rules/ reads shell/, a floor above it (shell/udm.h)"
printf '#include <db/Script.h>\n' >"$tree/platform/Caz.cpp"
expect "platform/Caz.cpp:1: in the build, platform/ reads db/, beside it on the ground floor (db/Script.h)"
# A source that includes its own header, which the library lists among its
# sources, then a header of shell/: the source is named, with its line.
printf '#pragma once\nstruct Drepturi {};\n' >"$tree/shell/Drepturi.h"
printf '#pragma once\n#include "platform/Baza.h"\ninline int format() { return 6; }\n' >"$tree/rules/Formate.h"
printf '#include "rules/Formate.h"\n\nint rules_format() { return format(); }\n#include "shell/Drepturi.h"\n' \
  >"$tree/rules/Formate.cpp"
expect "rules/Formate.cpp:4: in the build, rules/ reads shell/, a floor above it (shell/Drepturi.h)"

link='links kelbo_personnel of the subsystem folder personnel/'
append "$tree/declarations/CMakeLists.txt" 'set(altul kelbo_personnel)'
append "$tree/declarations/CMakeLists.txt" 'target_link_libraries(kelbo_declarations PRIVATE ${altul})'
expect "declarations/CMakeLists.txt:$at: in the build, kelbo_declarations of declarations/ $link"
append "$tree/fiscal/CMakeLists.txt" 'target_link_libraries(kelbo_fiscal PRIVATE $<$<CONFIG:Debug>:kelbo_personnel>)'
expect "fiscal/CMakeLists.txt:$at: in the build, kelbo_fiscal of fiscal/ $link"
append "$tree/documents/CMakeLists.txt" 'TARGET_LINK_LIBRARIES(kelbo_documents PRIVATE kelbo_personnel)'
expect "documents/CMakeLists.txt:$at: in the build, kelbo_documents of documents/ $link"
append "$tree/CMakeLists.txt" 'target_link_libraries(kelbo_modules PRIVATE kelbo_personnel)'
expect "CMakeLists.txt:$at: in the build, kelbo_modules of modules/ $link"
append "$tree/app/CMakeLists.txt" 'target_link_libraries(kelbo_takeover PRIVATE kelbo_personnel)'
expect "app/CMakeLists.txt:$at: in the build, kelbo_takeover of takeover/ $link"
append "$tree/tests/CMakeLists.txt" 'target_link_libraries(kelbo_slipprinter PRIVATE kelbo_personnel)'
expect "tests/CMakeLists.txt:$at: in the build, kelbo_slipprinter of slipprinter/ $link"
append "$tree/personnel/CMakeLists.txt" 'add_library(kelbo::personnel ALIAS kelbo_personnel)'
append "$tree/orderprinter/CMakeLists.txt" 'target_link_libraries(kelbo_orderprinter PRIVATE kelbo::personnel)'
expect "orderprinter/CMakeLists.txt:$at: in the build, kelbo_orderprinter of orderprinter/ $link"
{ printf 'link_libraries(kelbo_personnel)\n'; cat "$tree/payroll/CMakeLists.txt"; } >"$work/payroll.txt"
mv "$work/payroll.txt" "$tree/payroll/CMakeLists.txt"
expect "payroll/CMakeLists.txt:1: in the build, kelbo_payroll of payroll/ $link"
printf '# what the folder links\ntarget_link_libraries(kelbo_settings PRIVATE kelbo_personnel)\n' >"$tree/settings/Legaturi.cmake"
append "$tree/settings/CMakeLists.txt" 'include(Legaturi.cmake)'
expect "settings/CMakeLists.txt:$at: in the build, kelbo_settings of settings/ $link (by target_link_libraries at settings/Legaturi.cmake:2)"
append "$tree/CMakeLists.txt" 'add_library(punte INTERFACE)'
append "$tree/CMakeLists.txt" 'target_link_libraries(punte INTERFACE kelbo_personnel)'
append "$tree/timesheet/CMakeLists.txt" 'target_link_libraries(kelbo_timesheet PRIVATE punte)'
expect "timesheet/CMakeLists.txt:$at: in the build, kelbo_timesheet of timesheet/ $link (through punte)"
append "$tree/app/CMakeLists.txt" 'add_dependencies(kelbo_payments kelbo_personnel)'
expect "app/CMakeLists.txt:$at: in the build, kelbo_payments of payments/ depends on kelbo_personnel of the subsystem folder personnel/"
append "$tree/db/CMakeLists.txt" 'target_link_libraries(kelbo_db PUBLIC kelbo_components)'
expect "db/CMakeLists.txt:$at: in the build, kelbo_db of db/ links kelbo_components of components/, a floor above it"

# Links that only an interface, an imported target, a file or a flag
# carries; each a library of its own beside the folder's.
library() {
  append "$tree/$1/CMakeLists.txt" "add_library($2 STATIC Baza.cpp)"
  append "$tree/$1/CMakeLists.txt" "target_include_directories($2 PUBLIC \${PROJECT_SOURCE_DIR})"
}
library settings kelbo_settings_a
append "$tree/CMakeLists.txt" 'target_link_libraries(kelbo_settings_a INTERFACE kelbo_personnel)'
expect "CMakeLists.txt:$at: in the build, kelbo_settings_a of settings/ $link"
library settings kelbo_settings_b
append "$tree/settings/CMakeLists.txt" 'set(prin kelbo_personnel)'
append "$tree/settings/CMakeLists.txt" 'target_link_libraries(kelbo_settings_b INTERFACE ${prin})'
expect "settings/CMakeLists.txt:$at: in the build, kelbo_settings_b of settings/ $link"
library timesheet kelbo_timesheet_c
append "$tree/timesheet/CMakeLists.txt" 'add_library(importata STATIC IMPORTED)'
append "$tree/timesheet/CMakeLists.txt" \
  'set_target_properties(importata PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/personnel/libkelbo_personnel.a)'
append "$tree/timesheet/CMakeLists.txt" 'target_link_libraries(kelbo_timesheet_c PRIVATE importata)'
expect "timesheet/CMakeLists.txt:$at: in the build, kelbo_timesheet_c of timesheet/ $link (through importata)"
library timesheet kelbo_timesheet_d
append "$tree/timesheet/CMakeLists.txt" 'add_library(importata_interfata INTERFACE IMPORTED)'
append "$tree/timesheet/CMakeLists.txt" \
  'set_property(TARGET importata_interfata PROPERTY INTERFACE_LINK_LIBRARIES kelbo_personnel)'
append "$tree/timesheet/CMakeLists.txt" 'target_link_libraries(kelbo_timesheet_d PRIVATE importata_interfata)'
expect "timesheet/CMakeLists.txt:$at: in the build, kelbo_timesheet_d of timesheet/ $link (through importata_interfata)"
library timesheet kelbo_timesheet_e
append "$tree/timesheet/CMakeLists.txt" 'cmake_language(DEFER CALL target_link_libraries kelbo_timesheet_e PRIVATE kelbo_personnel)'
expect "timesheet/CMakeLists.txt:$at: in the build, kelbo_timesheet_e of timesheet/ $link"
fisier='build/personnel/libkelbo_personnel.a'
library payitems kelbo_payitems_a
append "$tree/payitems/CMakeLists.txt" \
  'target_link_libraries(kelbo_payitems_a PRIVATE ${CMAKE_BINARY_DIR}/personnel/libkelbo_personnel.a)'
expect "payitems/CMakeLists.txt:$at: in the build, kelbo_payitems_a of payitems/ $link (through $fisier)"
library payitems kelbo_payitems_b
append "$tree/payitems/CMakeLists.txt" 'target_link_libraries(kelbo_payitems_b PRIVATE -lkelbo_personnel)'
expect "payitems/CMakeLists.txt:$at: in the build, kelbo_payitems_b of payitems/ $link (through -lkelbo_personnel)"
library payitems kelbo_payitems_c
append "$tree/payitems/CMakeLists.txt" 'target_link_libraries(kelbo_payitems_c PRIVATE $<TARGET_FILE:kelbo_personnel>)'
expect "payitems/CMakeLists.txt:$at: in the build, kelbo_payitems_c of payitems/ $link (through $fisier)"
append "$tree/personnel/CMakeLists.txt" 'add_library(kelbo_personnel_obiecte OBJECT Obiect.cc)'
printf 'int obiect() { return 7; }\n' >"$tree/personnel/Obiect.cc"
library payitems kelbo_payitems_d
append "$tree/payitems/CMakeLists.txt" 'target_link_libraries(kelbo_payitems_d PRIVATE kelbo_personnel_obiecte)'
expect "payitems/CMakeLists.txt:$at: in the build, kelbo_payitems_d of payitems/ links kelbo_personnel_obiecte of the subsystem folder personnel/"
# Which takes its objects in as the library's own.
expect "payitems/CMakeLists.txt:$at: in the build, kelbo_payitems_d of payitems/ builds from the subsystem folder personnel/ (build/personnel/CMakeFiles/kelbo_personnel_obiecte.dir/Obiect.cc.o)"

# A library named among the link options or flags.
library settings kelbo_settings_c
append "$tree/settings/CMakeLists.txt" \
  'target_link_options(kelbo_settings_c INTERFACE ${CMAKE_BINARY_DIR}/personnel/libkelbo_personnel.a)'
expect "settings/CMakeLists.txt:$at: in the build, kelbo_settings_c of settings/ $link (through $fisier)"
library settings kelbo_settings_d
append "$tree/settings/CMakeLists.txt" 'set_target_properties(kelbo_settings_d PROPERTIES LINK_FLAGS "-s -Wl,-lkelbo_personnel")'
expect "settings/CMakeLists.txt:$at: in the build, kelbo_settings_d of settings/ $link (through -lkelbo_personnel)"
library settings kelbo_settings_e
append "$tree/settings/CMakeLists.txt" \
  'set_property(TARGET kelbo_settings_e APPEND PROPERTY STATIC_LIBRARY_OPTIONS $<TARGET_FILE:kelbo_personnel>)'
expect "settings/CMakeLists.txt:$at: in the build, kelbo_settings_e of settings/ $link (through kelbo_personnel)"
{ printf 'string(APPEND CMAKE_EXE_LINKER_FLAGS " -lkelbo_personnel")\n'; cat "$tree/slipprinter/CMakeLists.txt"; } \
  >"$work/slipprinter.txt"
mv "$work/slipprinter.txt" "$tree/slipprinter/CMakeLists.txt"
expect "slipprinter/CMakeLists.txt:1: in the build, kelbo_slipprinter of slipprinter/ $link (through -lkelbo_personnel)"

# Sources that stand elsewhere built into a library of a floor: each the
# line that names it, or the link that makes it one of the folder's.
compiles() { expect "$1: in the build, $2 of $3/ builds from $4 ($5)"; }
printf 'int sursa_teste() { return 8; }\n' >"$tree/tests/Sursa.cpp"
append "$tree/monthchange/CMakeLists.txt" 'target_sources(kelbo_monthchange PRIVATE ${PROJECT_SOURCE_DIR}/tests/Sursa.cpp)'
compiles "monthchange/CMakeLists.txt:$at" kelbo_monthchange monthchange "tests/, a floor above it" tests/Sursa.cpp
printf 'int sursa_program() { return 9; }\n' >"$tree/app/Sursa.cpp"
append "$tree/payments/CMakeLists.txt" 'target_sources(kelbo_payments PRIVATE ${PROJECT_SOURCE_DIR}/app/Sursa.cpp)'
compiles "payments/CMakeLists.txt:$at" kelbo_payments payments "app/, a floor above it" app/Sursa.cpp
printf 'int radacina() { return 10; }\n' >"$tree/Radacina.cpp"
append "$tree/d112/CMakeLists.txt" 'target_sources(kelbo_d112 PRIVATE ${PROJECT_SOURCE_DIR}/Radacina.cpp)'
compiles "d112/CMakeLists.txt:$at" kelbo_d112 d112 "the tree's root, on no floor" Radacina.cpp
append "$tree/declarations/CMakeLists.txt" 'file(WRITE ${CMAKE_BINARY_DIR}/Generat.cpp "int generat() { return 11; }\n")'
append "$tree/declarations/CMakeLists.txt" 'target_sources(kelbo_declarations PRIVATE ${CMAKE_BINARY_DIR}/Generat.cpp)'
compiles "declarations/CMakeLists.txt:$at" kelbo_declarations declarations "the tree's root, on no floor" build/Generat.cpp
printf 'int strain() { return 12; }\n' >"$tree/personnel/Strain.cc"
append "$tree/fiscal/CMakeLists.txt" 'target_sources(kelbo_fiscal PRIVATE ${PROJECT_SOURCE_DIR}/personnel/Strain.cc)'
compiles "fiscal/CMakeLists.txt:$at" kelbo_fiscal fiscal "the subsystem folder personnel/" personnel/Strain.cc
append "$tree/modules/CMakeLists.txt" 'target_sources(kelbo_modules PRIVATE $<TARGET_OBJECTS:kelbo_personnel_obiecte>)'
compiles "modules/CMakeLists.txt:$at" kelbo_modules modules "the subsystem folder personnel/" \
  build/personnel/CMakeFiles/kelbo_personnel_obiecte.dir/Obiect.cc.o
printf 'int legat() { return 13; }\n' >"$tree/personnel/Legat.cc"
ln -s ../personnel/Legat.cc "$tree/takeover/Leg.cpp"
compiles "takeover/CMakeLists.txt:1" kelbo_takeover takeover "the subsystem folder personnel/" \
  "takeover/Leg.cpp, which is personnel/Legat.cc; by add_library at cmake/Proba.cmake:5"
mkdir "$tree/.ascuns"
printf 'int ascuns() { return 14; }\n' >"$tree/personnel/Ascuns.cc"
printf 'add_library(ascunsa STATIC ${PROJECT_SOURCE_DIR}/personnel/Ascuns.cc)\n' >"$tree/.ascuns/CMakeLists.txt"
append "$tree/CMakeLists.txt" 'add_subdirectory(.ascuns)'
append "$tree/orderprinter/CMakeLists.txt" 'target_link_libraries(kelbo_orderprinter PRIVATE ascunsa)'
compiles ".ascuns/CMakeLists.txt:1" "ascunsa (linked by kelbo_orderprinter)" orderprinter \
  "the subsystem folder personnel/" personnel/Ascuns.cc

# Headers reached in other ways: each read by a source of its own.
reads() {
  printf '#pragma once\n#define %s 15\n' "${3%.h}" >"$tree/personnel/$3"
  printf '%s\n' "$2" >"$tree/$1"
  expect "$1:1: in the build, ${1%%/*}/ reads the subsystem folder personnel/ (personnel/$3)"
}
printf 'inline int inclus() { return 16; }\n' >"$tree/personnel/Inclus.cc"
printf '#include "./personnel/Inclus.cc"\n' >"$tree/slipprinter/Caz.cpp"
expect "slipprinter/Caz.cpp:1: in the build, slipprinter/ reads the subsystem folder personnel/ (personnel/Inclus.cc)"
append "$tree/orderprinter/CMakeLists.txt" \
  'configure_file(${PROJECT_SOURCE_DIR}/personnel/Copiat.h ${CMAKE_CURRENT_BINARY_DIR}/gen/Copiat.h COPYONLY)'
append "$tree/orderprinter/CMakeLists.txt" \
  'file(COPY ${PROJECT_SOURCE_DIR}/personnel/CopiatDir.h DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/gen)'
append "$tree/orderprinter/CMakeLists.txt" 'target_include_directories(kelbo_orderprinter PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/gen)'
reads orderprinter/Caz.cpp '#include "Copiat.h"' Copiat.h
reads orderprinter/Caz2.cpp '#include "CopiatDir.h"' CopiatDir.h
append "$tree/orderprinter/CMakeLists.txt" 'add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/gen/CopiatCmd.h COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/personnel/CopiatCmd.h ${CMAKE_CURRENT_BINARY_DIR}/gen/CopiatCmd.h)'
append "$tree/orderprinter/CMakeLists.txt" 'add_custom_target(copiaza DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/gen/CopiatCmd.h)'
append "$tree/orderprinter/CMakeLists.txt" 'add_dependencies(kelbo_orderprinter copiaza)'
reads orderprinter/Caz3.cpp '#include "CopiatCmd.h"' CopiatCmd.h
append "$tree/payroll/CMakeLists.txt" 'enable_language(ASM)'
append "$tree/payroll/CMakeLists.txt" 'target_sources(kelbo_payroll PRIVATE Asm.S)'
reads payroll/Asm.S '#include "personnel/Macro.h"' Macro.h
append "$tree/settings/CMakeLists.txt" 'target_sources(kelbo_settings PRIVATE Mare.CPP)'
reads settings/Mare.CPP '#include "personnel/Mare.h"' Mare.h
ln -s personnel "$tree/pers"
reads fiscal/Caz.cpp '#include "pers/Legatura.h"' Legatura.h
reads d112/Caz.cpp "#include \"$tree/personnel/Absolut.h\"" Absolut.h
# In a unity batch, a source of app/ that reads the header first.
printf '#pragma once\ninline int unitar() { return 17; }\n' >"$tree/personnel/Unitar.h"
printf '#include "personnel/Unitar.h"\nint primul() { return unitar(); }\n' >"$tree/app/Primul.cpp"
printf '#include "personnel/Unitar.h"\nint unitate() { return unitar(); }\n' >"$tree/documents/Unitate.cc"
append "$tree/documents/CMakeLists.txt" 'add_library(kelbo_documents_a STATIC ${PROJECT_SOURCE_DIR}/app/Primul.cpp Unitate.cc)'
compiles "documents/CMakeLists.txt:$at" kelbo_documents_a documents "app/, a floor above it" app/Primul.cpp
append "$tree/documents/CMakeLists.txt" 'target_include_directories(kelbo_documents_a PRIVATE ${PROJECT_SOURCE_DIR})'
append "$tree/documents/CMakeLists.txt" 'set_target_properties(kelbo_documents_a PROPERTIES UNITY_BUILD ON)'
expect "app/Primul.cpp:1: in the build, documents/ reads the subsystem folder personnel/ (personnel/Unitar.h)"

# What the linker joins, read from the objects after the build: a function
# of personnel/ called from another folder's object, its declaration reached
# in ways that neither the text nor the build's records show as personnel's.
# Each case a library of its own, its source in a folder of its own (not in
# the folder's unity batch).
symbols=()
uses() { symbols+=("$1: in the build, $2/ uses $3(), defined in the subsystem folder personnel/ ($4)"); }
holds() { symbols+=("build/$1/lib$2.a: in the build, the archive of $2 of $1/ holds an object of $3 ($4)"); }
servicii=build/personnel/CMakeFiles/kelbo_personnel.dir/Unity/unity_0_cxx.cxx.o
servicii_build=${servicii#build/}
# serviciu_NAME(): declared in personnel/Servicii.h, defined by personnel's
# objects; a source of FOLDER/simboluri that includes HEADER and calls it.
caz_simbol() {
  local folder=$1 name=$2 header=$3
  mkdir -p "$tree/$folder/simboluri"
  printf '%s\nint %s_%s() { return serviciu_%s(); }\n' "$header" "$folder" "$name" "$name" \
    >"$tree/$folder/simboluri/$name.cpp"
}
# That source, the library kelbo_FOLDER_NAME of FOLDER made of it (with
# more sources, if given), and what the check must say of it.
biblioteca_simbol() {
  local folder=$1 name=$2
  shift 2
  append "$tree/$folder/CMakeLists.txt" "add_library(kelbo_${folder}_$name STATIC simboluri/$name.cpp${*:+ $*})"
  uses "$folder/simboluri/$name.cpp" "$folder" "serviciu_$name" "$servicii"
}
# A header copied into the folder's own sources by cmake -E copy, as the
# build runs.
caz_simbol orderprinter copie '#include "Copiat.h"'
append "$tree/orderprinter/CMakeLists.txt" 'add_custom_command(OUTPUT ${CMAKE_CURRENT_SOURCE_DIR}/simboluri/Copiat.h COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/personnel/Servicii.h ${CMAKE_CURRENT_SOURCE_DIR}/simboluri/Copiat.h)'
biblioteca_simbol orderprinter copie simboluri/Copiat.h
# A hard link made by file(CREATE_LINK) while CMake configures.
caz_simbol timesheet legatura '#include "Legat.h"'
append "$tree/timesheet/CMakeLists.txt" 'file(CREATE_LINK ${PROJECT_SOURCE_DIR}/personnel/Servicii.h ${CMAKE_CURRENT_SOURCE_DIR}/simboluri/Legat.h)'
biblioteca_simbol timesheet legatura
# A copy written by file(READ) and file(WRITE).
caz_simbol payitems citit '#include "Scris.h"'
append "$tree/payitems/CMakeLists.txt" 'file(READ ${PROJECT_SOURCE_DIR}/personnel/Servicii.h continut)'
append "$tree/payitems/CMakeLists.txt" 'file(WRITE ${CMAKE_CURRENT_SOURCE_DIR}/simboluri/Scris.h "${continut}")'
biblioteca_simbol payitems citit
# A hard link among the folder's own files.
caz_simbol monthchange dur '#include "Dur.h"'
ln "$tree/personnel/Servicii.h" "$tree/monthchange/simboluri/Dur.h"
biblioteca_simbol monthchange dur
# Declared by hand: no include, no link.
caz_simbol fiscal mana 'int serviciu_mana();'
biblioteca_simbol fiscal mana
# Another subsystem's objects merged into the library's archive after it
# is made, so that what links it alone finds the function there.
caz_simbol payments arhiva 'int serviciu_arhiva();'
biblioteca_simbol payments arhiva
append "$tree/payments/CMakeLists.txt" 'add_custom_command(TARGET kelbo_payments_arhiva POST_BUILD COMMAND ar q $<TARGET_FILE:kelbo_payments_arhiva> $<TARGET_OBJECTS:kelbo_personnel_obiecte> VERBATIM)'
obiect=build/personnel/CMakeFiles/kelbo_personnel_obiecte.dir/Obiect.cc.o
holds payments kelbo_payments_arhiva "the subsystem folder personnel/" "$obiect"
# A subsystem's source built into a tool of app/ and a library of tests/,
# its header found through their include folders.
caz_simbol d112 unealta '#include "Servicii.h"'
printf 'int main() { return d112_unealta(); }\n' >>"$tree/d112/simboluri/unealta.cpp"
append "$tree/app/CMakeLists.txt" 'add_executable(unealta ${PROJECT_SOURCE_DIR}/d112/simboluri/unealta.cpp)'
append "$tree/app/CMakeLists.txt" 'target_include_directories(unealta PRIVATE ${PROJECT_SOURCE_DIR}/personnel)'
append "$tree/app/CMakeLists.txt" 'target_link_libraries(unealta PRIVATE kelbo_personnel)'
uses d112/simboluri/unealta.cpp d112 serviciu_unealta "$servicii"
caz_simbol declarations ajutor '#include "Servicii.h"'
append "$tree/tests/CMakeLists.txt" 'add_library(ajutor STATIC ${PROJECT_SOURCE_DIR}/declarations/simboluri/ajutor.cpp)'
append "$tree/tests/CMakeLists.txt" 'target_include_directories(ajutor PRIVATE ${PROJECT_SOURCE_DIR}/personnel)'
uses declarations/simboluri/ajutor.cpp declarations serviciu_ajutor "$servicii"
# A source outside the tree, compiled into a library of the folder: its
# object stands for the folder.
mkdir -p "$work/afara"
printf 'int serviciu_afara();\nint afara() { return serviciu_afara(); }\n' >"$work/afara/Afara.cpp"
append "$tree/modules/CMakeLists.txt" "add_library(kelbo_modules_afara STATIC $work/afara/Afara.cpp)"
uses "$work/afara/Afara.cpp" modules serviciu_afara "$servicii"
# What only personnel's objects make, used without being made: the
# template's instance declared by hand and through a hard link to its
# header; the weak function declared by hand; the class, declared by hand,
# built with new, called virtually, cast to by dynamic_cast, caught.
uses_made() { symbols+=("$1: in the build, $2/ uses $3, defined in the subsystem folder personnel/ ($servicii)"); }
vague() {
  local folder=$1 name=$2 code=$3
  mkdir -p "$tree/$folder/simboluri"
  printf '%s\n' "$code" >"$tree/$folder/simboluri/$name.cpp"
  append "$tree/$folder/CMakeLists.txt" "add_library(kelbo_${folder}_$name STATIC simboluri/$name.cpp)"
}
vague settings sablon $'template <class T> T dublu(T x);\nint settings_sablon() { return dublu(3); }'
uses_made settings/simboluri/sablon.cpp settings 'int dublu<int>(int)'
vague payitems sablon $'#include "Sablon.h"\nlong payitems_sablon() { return dublu(3L); }'
ln "$tree/personnel/Sablon.h" "$tree/payitems/simboluri/Sablon.h"
uses_made payitems/simboluri/sablon.cpp payitems 'long dublu<long>(long)'
vague timesheet slab $'int serviciu_slab();\nint timesheet_slab() { return serviciu_slab(); }'
uses_made timesheet/simboluri/slab.cpp timesheet 'serviciu_slab()'
vague monthchange nou "$forma"$'\nForma* monthchange_nou() { return new Forma; }'
uses_made monthchange/simboluri/nou.cpp monthchange 'vtable for Forma'
vague payments virtual "$forma"$'\nint payments_virtual() { Forma f; const Forma& r = f; return r.arie(); }'
uses_made payments/simboluri/virtual.cpp payments 'vtable for Forma'
vague declarations dinamic $'#include <exception>\n'"$forma"$'\nbool declarations_dinamic(std::exception* e) { return dynamic_cast<Forma*>(e) != nullptr; }'
uses_made declarations/simboluri/dinamic.cpp declarations 'typeinfo for Forma'
vague documents prinde "$forma"$'\nvoid arunca();\nint documents_prinde() { try { arunca(); } catch (const Forma&) { return 1; } return 0; }'
uses_made documents/simboluri/prinde.cpp documents 'typeinfo for Forma'
# Personnel's objects prelinked by ld -r, by their path in the build
# folder, into an object that a library of fiscal/ holds beside a source of
# its own that calls them: the object no compile rule made is not fiscal's.
caz_simbol fiscal prelegat 'int serviciu_prelegat();'
append "$tree/fiscal/CMakeLists.txt" "add_custom_command(OUTPUT \${CMAKE_CURRENT_BINARY_DIR}/prelegat.o COMMAND ld -r -o \${CMAKE_CURRENT_BINARY_DIR}/prelegat.o \${CMAKE_BINARY_DIR}/$servicii_build DEPENDS \${CMAKE_BINARY_DIR}/$servicii_build)"
biblioteca_simbol fiscal prelegat '${CMAKE_CURRENT_BINARY_DIR}/prelegat.o'
holds fiscal kelbo_fiscal_prelegat "the subsystem folder personnel/" "$servicii, within build/fiscal/libkelbo_fiscal_prelegat.a(prelegat.o)"
# The archives that the cases above fill with another folder's objects: an
# object library's, a source of another folder compiled in a unity batch
# of the library's own, another library put in by the archiver's options.
unitate() { printf 'build/%s/CMakeFiles/%s.dir/Unity/unity_0_cxx.cxx.o' "$1" "$2"; }
holds payitems kelbo_payitems_d "the subsystem folder personnel/" "$obiect"
holds modules kelbo_modules "the subsystem folder personnel/" "$obiect"
holds settings kelbo_settings_e "the subsystem folder personnel/" "$servicii"
# A rule below shell/ that calls what only shell's objects define, declared
# by hand.
mkdir -p "$tree/rules/simboluri"
printf 'int shell_f();\nint rules_mana() { return shell_f(); }\n' >"$tree/rules/simboluri/mana.cpp"
append "$tree/rules/CMakeLists.txt" 'add_library(kelbo_rules_mana STATIC simboluri/mana.cpp)'
symbols+=("rules/simboluri/mana.cpp: in the build, rules/ uses shell_f(), defined in shell/, a floor above it (build/shell/CMakeFiles/kelbo_shell.dir/Unity/unity_0_cxx.cxx.o)")
holds monthchange kelbo_monthchange "tests/, a floor above it" "$(unitate monthchange kelbo_monthchange)"
holds payments kelbo_payments "app/, a floor above it" "$(unitate payments kelbo_payments)"
holds d112 kelbo_d112 "the tree's root, on no floor" "$(unitate d112 kelbo_d112)"
holds declarations kelbo_declarations "the tree's root, on no floor" "$(unitate declarations kelbo_declarations)"
holds fiscal kelbo_fiscal "the subsystem folder personnel/" "$(unitate fiscal kelbo_fiscal)"
holds takeover kelbo_takeover "the subsystem folder personnel/" "$(unitate takeover kelbo_takeover)"
holds documents kelbo_documents_a "app/, a floor above it" "$(unitate documents kelbo_documents_a)"

if ! build_tree "$tree"; then
  fail "the small project with the wrong includes and links does not build: $(tail -20 "$work/build.log")"
else
  # A pass of the check after the build (--build or --symbols) fails saying
  # each of the lines given, and nothing more.
  says_exactly() {
    local pass=$1 line said
    shift
    out=$("$check" "$pass" "$tree/build" "$tree" 2>&1)
    [ $? != 0 ] || fail "$pass: the build with the wrong includes, links and symbols passes: $out"
    for line in "$@"; do
      grep -qxF -- "$line" <<<"$out" || fail "$pass: the check does not say \"$line\": $out"
    done
    said=$(grep -c ': in the build, ' <<<"$out")
    [ "$said" = $# ] || fail "$pass: the check names $said places, not $#: $out"
  }
  says_exactly --build "${expected[@]}"
  # The objects' symbols: these, and nothing more.
  says_exactly --symbols "${symbols[@]}"
fi

# A build folder that was never configured with the file API's query is
# refused, saying so, rather than passed unread.
rm -rf "$tree/build/.cmake"
out=$("$check" --build "$tree/build" "$tree" 2>&1)
[ $? != 0 ] && grep -qF "write $(realpath "$tree/build")/.cmake/api/v1/query/codemodel-v2 before configuring" <<<"$out" ||
  fail "a build without the file API's reply is not refused: $out"

finish "layout (build)" $((${#expected[@]} + ${#symbols[@]} + 3))
