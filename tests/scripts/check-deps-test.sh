#!/usr/bin/env bash
# The dependency check on small trees made here: a build that asks for one
# package more, a README that names one less, an install script that
# installs one less or one more; each must fail naming the gap, and the
# tree that agrees must pass. Then the real tree, which must pass.
# Usage: check-deps-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/check-deps.sh

# A build asking for Qt's widgets, libpq and zint; a README and an install
# script that agree with it.
make_tree() {
  local t=$1
  mkdir -p "$t/scripts" "$t/shell" "$t/tests"
  printf 'find_package(Qt6 REQUIRED COMPONENTS Core Widgets)\nfind_package(PkgConfig REQUIRED)\npkg_check_modules(LIBPQ REQUIRED libpq>=12)\n' \
    >"$t/CMakeLists.txt"
  printf '# the tests\nfind_package(Qt6 REQUIRED COMPONENTS Test)\n' >"$t/tests/CMakeLists.txt"
  printf 'find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)\nfind_library(ZINT_LIBRARY NAMES zint REQUIRED)\n' \
    >"$t/shell/CMakeLists.txt"
  cat >"$t/README.md" <<'MD'
# proba

## Dependencies

| what | the build asks for | Debian packages |
|---|---|---|
| Qt 6 | `Qt6` (Core, Widgets, Test) | `qt6-base-dev` |
| pkg-config | `PkgConfig` | `pkg-config` |
| libpq | `libpq` | `libpq-dev`, `postgresql` |
| libzint | `zint`, `zint.h` | `libzint-dev` |
| xorriso | | `xorriso` |

## After
MD
  cat >"$t/scripts/install-deps.sh" <<'SH'
PACKAGES=(
  qt6-base-dev pkg-config
  libpq-dev postgresql
)
# the barcodes
PACKAGES+=(libzint-dev)
PACKAGES+=(xorriso)
SH
}


# After the build: a small project built here, whose table installs the
# compilers, CMake and Ninja. Built as it is, it passes; then a header, a
# library of a link option and a tool of a custom command that come from
# packages the table leaves out, and a header no package holds, each named
# with its package; and what the tree uses when it runs: a script's
# interpreter, its Python and Perl modules, programs the code starts and a
# library it loads by name. Named in the table, they pass; what no package
# holds is still named. It runs beside the cases above when the jobs given
# allow.
after_the_build() {
  local proj=$work/proiect line
  mkdir -p "$proj/scripts" "$proj/src" "$work/sistem"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(proiect CXX)\nadd_executable(p src/main.cpp)\n' \
    >"$proj/CMakeLists.txt"
  printf '#include <vector>\nint main() { return static_cast<int>(std::vector<int>{}.size()); }\n' >"$proj/src/main.cpp"
  table() {
    printf '# proiect\n\n## Dependencies\n\n| what | the build asks for | Debian packages |\n|---|---|---|\n'
    printf '| compilers, CMake, Ninja | | `build-essential`, `cmake`, `ninja-build` |\n'
    [ -z "$1" ] || printf '| the rest | | %s |\n' "$(printf '`%s`, ' $1 | sed 's/, $//')"
  }
  installs() { printf 'PACKAGES=(build-essential cmake ninja-build %s)\n' "$1"; }
  built() {
    mkdir -p "$proj/build/.cmake/api/v1/query"
    : >"$proj/build/.cmake/api/v1/query/codemodel-v2"
    cmake -S "$proj" -B "$proj/build" -G Ninja >"$work/proiect.log" 2>&1 &&
      cmake --build "$proj/build" -j "$jobs" >>"$work/proiect.log" 2>&1 ||
      fail "the small project does not build: $(tail -20 "$work/proiect.log")"
  }
  run_built() {
    out=$("$check" --build "$proj/build" "$proj" 2>&1)
    rc=$?
  }
  table '' >"$proj/README.md"
  installs '' >"$proj/scripts/install-deps.sh"
  built
  run_built
  n=$((n + 1))
  [ "$rc" = 0 ] || fail "the small project whose table has all it uses fails: $out"
  # A package of the table that nothing uses.
  table libbz2-dev >"$proj/README.md"
  installs libbz2-dev >"$proj/scripts/install-deps.sh"
  run_built
  n=$((n + 1))
  says='README.md:8: the dependency table names the Debian package libbz2-dev, which nothing the build or the tree uses'
  [ "$rc" != 0 ] && grep -qF "$says" <<<"$out" || fail "a package nothing uses passes: $out"
  table '' >"$proj/README.md"
  installs '' >"$proj/scripts/install-deps.sh"

  printf '#include <zlib.h>\nint z() { return Z_OK; }\n' >"$proj/src/z.cpp"
  printf '#pragma once\n#define STRAIN 1\n' >"$work/sistem/strain.h"
  printf '#include <strain.h>\nint s() { return STRAIN; }\n' >"$proj/src/s.cpp"
  {
    printf 'target_sources(p PRIVATE src/z.cpp src/s.cpp)\n'
    printf 'target_include_directories(p PRIVATE %s/sistem)\n' "$work"
    printf 'target_link_options(p PRIVATE -lbz2)\n'
    printf 'add_custom_command(OUTPUT gen.txt COMMAND xmllint --version > gen.txt 2>&1)\n'
    printf 'add_custom_target(gen ALL DEPENDS gen.txt)\n'
  } >>"$proj/CMakeLists.txt"
  # What runs: not built, read from the tree.
  printf '#!/usr/bin/python3\nimport json\nimport kelbo_modul_lipsa\nfrom . import vecin\n' >"$proj/scripts/citeste.py"
  printf 'use strict;\nuse Kelbo::Lipsa;\n' >"$proj/scripts/verifica.pl"
  printf '#!/bin/sh\n/usr/bin/python3 - "$1" <<'"'"'PY'"'"'\nimport sys\nimport kelbo_alt_modul\nPY\n' >"$proj/scripts/unealta.sh"
  # The modules given on the interpreter's command line, in either quotes.
  {
    printf '#!/bin/sh\npython3 -c "import sys, kelbo_ghilimele; print(\\"$1\\")"\n'
    printf 'perl -MKelbo::Dbi -e 1\nperl -wle '"'"'use Kelbo::Lista; print 1'"'"'\n'
  } >"$proj/scripts/linie.sh"
  {
    printf '// What the program starts and loads when it runs.\n'
    printf 'void porneste(QProcess& p) { p.start(QStringLiteral("pdftotext"), {}); }\n'
    printf 'const char* const kConvertor = "/usr/bin/unrtf";\n'
    printf 'QString lipsa() { return QStandardPaths::findExecutable("kelbo-lipsa"); }\n'
    printf 'void* incarca() { return dlopen("libkelbo_lipsa.so.1", RTLD_NOW); }\n'
  } >"$proj/src/porneste.cpp"
  built
  run_built
  local missing='which scripts/install-deps.sh does not install (nor a package it installs depends on)'
  local none='which no installed Debian package holds' json
  json=$(/usr/bin/python3 -c 'import json; print(json.__file__)')
  local -a absent=("src/s.cpp: the build reads $work/sistem/strain.h, $none"
                   "scripts/citeste.py:3: the script imports kelbo_modul_lipsa, $none"
                   "scripts/verifica.pl:2: the script imports Kelbo::Lipsa, $none"
                   "scripts/unealta.sh:4: the script imports kelbo_alt_modul, $none"
                   "scripts/linie.sh:2: the script imports kelbo_ghilimele, $none"
                   "scripts/linie.sh:3: the script imports Kelbo::Dbi, $none"
                   "scripts/linie.sh:4: the script imports Kelbo::Lista, $none"
                   "src/porneste.cpp:4: the code starts kelbo-lipsa, $none"
                   "src/porneste.cpp:5: the code loads libkelbo_lipsa.so.1, $none")
  for line in "src/z.cpp: the build reads /usr/include/zlib.h, of the Debian package zlib1g-dev, $missing" \
              "CMakeLists.txt (p): the build links /usr/lib/x86_64-linux-gnu/libbz2.so, of the Debian package libbz2-dev, $missing" \
              "build/gen.txt: the build runs /usr/bin/xmllint, of the Debian package libxml2-utils, $missing" \
              "scripts/citeste.py:1: the script runs /usr/bin/python3, of the Debian package $(dpkg -S /usr/bin/python3 | cut -d: -f1), $missing" \
              "scripts/citeste.py:2: the script imports json ($json), of the Debian package $(dpkg -S "$json" | cut -d: -f1), $missing" \
              "src/porneste.cpp:2: the code starts pdftotext (/usr/bin/pdftotext), of the Debian package poppler-utils, $missing" \
              "src/porneste.cpp:3: the code starts /usr/bin/unrtf, of the Debian package unrtf, $missing" \
              "${absent[@]}"; do
    n=$((n + 1))
    [ "$rc" != 0 ] && grep -qxF -- "$line" <<<"$out" || fail "the check does not say \"$line\": $out"
  done
  local named='zlib1g-dev libbz2-dev libxml2-utils python3 poppler-utils unrtf'
  table "$named" >"$proj/README.md"
  installs "$named" >"$proj/scripts/install-deps.sh"
  run_built
  n=$((n + 1))
  [ "$(grep -c '^[^ ]*: the ' <<<"$out")" = ${#absent[@]} ] || fail "the packages named in the table do not pass: $out"
  for line in "${absent[@]}"; do
    grep -qxF -- "$line" <<<"$out" || fail "named in the table, the check no longer says \"$line\": $out"
  done
}
make_tree "$work/base"
run_check "$work/base"
[ "$rc" = 0 ] || fail "the tree that agrees fails: $out"
n=0
in_lane after-the-build after_the_build

# name | what is changed | what the failure says
expect_gap() {
  local name=$1 change=$2 says=$3 tree=$work/$1
  n=$((n + 1))
  cp -r "$work/base" "$tree"
  (cd "$tree" && eval "$change")
  run_check "$tree"
  if [ "$rc" = 0 ]; then
    fail "$name passes"
  elif ! grep -qF -- "$says" <<<"$out"; then
    fail "$name fails without saying \"$says\": $out"
  fi
}
expect_gap package-more 'printf "find_package(OpenSSL REQUIRED COMPONENTS Crypto)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build asks for OpenSSL, which the README'"'"'s dependency table does not name'
expect_gap component-more 'printf "find_package(Qt6 COMPONENTS Sql)\n" >>tests/CMakeLists.txt' \
  'tests/CMakeLists.txt:3: the build asks for Qt6 Sql, which the README'"'"'s row of Qt6 does not name'
expect_gap module-more 'printf "pkg_check_modules(Z REQUIRED IMPORTED_TARGET zxing)\n" >>CMakeLists.txt' \
  'CMakeLists.txt:4: the build asks for zxing'
expect_gap readme-less 'sed -i "/libzint/d" README.md' \
  'shell/CMakeLists.txt:1: the build asks for zint.h, which the README'"'"'s dependency table does not name'
expect_gap install-less 'sed -i "s/PACKAGES+=(libzint-dev)//" scripts/install-deps.sh' \
  'README.md:10: the dependency table names the Debian package libzint-dev, which scripts/install-deps.sh does not install'
expect_gap install-less-run 'sed -i "s/PACKAGES+=(xorriso)//" scripts/install-deps.sh' \
  'README.md:11: the dependency table names the Debian package xorriso, which scripts/install-deps.sh does not install'
expect_gap install-more 'sed -i "s/PACKAGES+=(xorriso)/PACKAGES+=(xorriso unrtf)/" scripts/install-deps.sh' \
  'scripts/install-deps.sh:7: it installs unrtf, which the README'"'"'s dependency table does not name'
expect_gap no-package 'sed -i "s/| \`pkg-config\` |$/| |/" README.md' \
  'README.md:8: the dependency table'"'"'s row "pkg-config" gives no Debian package'
# CMake's commands in any case, and every command that asks for a package.
expect_gap upper-case 'printf "FIND_PACKAGE(OpenSSL REQUIRED)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build asks for OpenSSL, which the README'"'"'s dependency table does not name'
expect_gap search-module 'printf "pkg_search_module(Z REQUIRED zxing>=2)\n" >>CMakeLists.txt' \
  'CMakeLists.txt:4: the build asks for zxing, which'
expect_gap module-quoted 'printf "pkg_check_modules(Z REQUIRED \"libpng >= 1.6\")\n" >>CMakeLists.txt' \
  'CMakeLists.txt:4: the build asks for libpng, which'
expect_gap find-file 'printf "find_file(PNG_H NAMES png.h PATHS /usr/include)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build asks for png.h, which'
expect_gap include-file 'printf "include(CheckIncludeFile)\ncheck_include_file(lzma.h HAVE_LZMA)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:4: the build asks for lzma.h, which'
expect_gap bare-link 'printf "add_library(proba STATIC a.cpp)\ntarget_link_libraries(proba PRIVATE zint png)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:4: the build asks for png, which'
expect_gap flag-link 'printf "link_libraries(-lpng)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build asks for png, which'
expect_gap required-components 'printf "find_package(Qt6 6.2 REQUIRED Sql)\n" >>tests/CMakeLists.txt' \
  'tests/CMakeLists.txt:3: the build asks for Qt6 Sql, which the README'"'"'s row of Qt6 does not name'
expect_gap word-of-a-row 'printf "find_package(Widgets REQUIRED)\n" >>tests/CMakeLists.txt' \
  'tests/CMakeLists.txt:3: the build asks for Widgets, which the README'"'"'s dependency table does not name'
expect_gap included-cmake 'mkdir -p cmake && printf "# a helper\n\nfind_package(BZip2)\n" >cmake/Ajutor.cmake' \
  'cmake/Ajutor.cmake:3: the build asks for BZip2, which'

# What the build would download itself, whatever the table says.
expect_gap fetch-content 'printf "include(FetchContent)\nFetchContent_Declare(json URL https://example.org/json.tar.xz)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:4: the build would download json itself (fetchcontent_declare)'
expect_gap external-project 'printf "include(ExternalProject)\nExternalProject_Add(zint_nou GIT_REPOSITORY x)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:4: the build would download zint_nou itself (externalproject_add)'
expect_gap file-download 'printf "file(DOWNLOAD https://example.org/a.h a.h)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build would download https://example.org/a.h itself (file(DOWNLOAD))'
# A -l flag wherever it stands.
expect_gap link-option 'printf "add_library(proba STATIC a.cpp)\ntarget_link_options(proba PRIVATE -lpng)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:4: the build asks for png, which'
expect_gap linker-flags 'printf "string(APPEND CMAKE_EXE_LINKER_FLAGS \" -Wl,-lpng\")\n" >>CMakeLists.txt' \
  'CMakeLists.txt:4: the build asks for png, which'
expect_gap link-property 'printf "add_library(proba STATIC a.cpp)\nset_target_properties(proba PROPERTIES LINK_FLAGS \"-lpng -s\")\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:4: the build asks for png, which'
# A program the build runs by its name.
expect_gap custom-tool 'printf "add_custom_command(OUTPUT a.txt COMMAND xsltproc b.xsl VERBATIM)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build asks for xsltproc, which the README'"'"'s dependency table does not name'
expect_gap configure-tool 'printf "execute_process(COMMAND git describe OUTPUT_VARIABLE v)\n" >>CMakeLists.txt' \
  'CMakeLists.txt:4: the build asks for git, which the README'"'"'s dependency table does not name'
# A name of the table that the build does not ask for, a component too.
expect_gap name-unused 'sed -i "s/^| xorriso |.*/&\n| libpng | \`PNG\` | \`libpng-dev\` |/" README.md && printf "PACKAGES+=(libpng-dev)\n" >>scripts/install-deps.sh' \
  'README.md:12: the dependency table names PNG, which the build does not ask for'
expect_gap component-unused 'sed -i "s/Widgets, Test)/Widgets, Test, Sql)/" README.md' \
  'README.md:7: the dependency table names Qt6 Sql, which the build does not ask for'
# An install outside install-deps.sh's lists.
expect_gap apt-in-installer 'printf "apt-get install -y --no-install-recommends unrtf\n" >>scripts/install-deps.sh' \
  'scripts/install-deps.sh:8: it installs unrtf, which the README'"'"'s dependency table does not name'
expect_gap apt-elsewhere 'printf "#!/bin/sh\n# apt install altceva\nsudo apt -q install \\\\\n  bzip2 \"\$x\"\n" >scripts/unelte' \
  'scripts/unelte:4: it installs bzip2, which the README'"'"'s dependency table does not name'
# A stray CMakeCache.txt makes no build tree: its folder is still read.
expect_gap stray-cache 'touch shell/CMakeCache.txt && printf "find_package(OpenSSL)\n" >>shell/CMakeLists.txt' \
  'shell/CMakeLists.txt:3: the build asks for OpenSSL, which the README'"'"'s dependency table does not name'

# What CMake does not read as asking, and build trees, pass.
expect_pass() {
  local name=$1 change=$2 tree=$work/$1
  n=$((n + 1))
  cp -r "$work/base" "$tree"
  (cd "$tree" && eval "$change")
  run_check "$tree"
  [ "$rc" = 0 ] || fail "$name fails: $out"
}
expect_pass comments 'printf "# find_package(OpenSSL)\n#[[ find_package(Sql)\n]] message(\"find_package(png)\")\n" >>CMakeLists.txt'
expect_pass own-targets 'printf "add_library(proba STATIC a.cpp)\ntarget_link_libraries(proba PUBLIC zint Qt6::Core \${ZINT_LIBRARY})\nadd_executable(p m.cpp)\nTARGET_LINK_LIBRARIES(p PRIVATE proba)\n" >>shell/CMakeLists.txt'
expect_pass stray-cache-targets 'touch shell/CMakeCache.txt && printf "add_library(proba_shell STATIC a.cpp)\n" >>shell/CMakeLists.txt && printf "add_executable(p m.cpp)\ntarget_link_libraries(p PRIVATE proba_shell)\n" >>CMakeLists.txt'
expect_pass own-tools 'printf "add_executable(gen g.cpp)\nadd_custom_command(OUTPUT a COMMAND gen a COMMAND \${CMAKE_COMMAND} -E touch a)\n" >>shell/CMakeLists.txt'
expect_pass apt-made-by-the-shell 'printf "apt-get install -y \"\${missing[@]}\"\n# apt-get install altceva\n" >>scripts/install-deps.sh'
# What comes with the compiler and the C library needs no row.
expect_pass with-the-compiler 'printf "include(CheckLibraryExists)\nfind_library(M_LIB m)\nfind_package(Threads REQUIRED)\ncheck_library_exists(m sin \"\" HAVE_SIN)\nadd_library(proba STATIC a.cpp)\ntarget_link_libraries(proba PRIVATE m Threads::Threads -lpthread)\n" >>shell/CMakeLists.txt'
expect_pass build-folders 'mkdir -p build/debug/CMakeFiles && touch build/debug/CMakeCache.txt && printf "find_package(Foo)\n" | tee build/debug/CMakeFiles/a.cmake >build/debug/CMakeLists.txt'


# The real tree agrees with itself.
run_check "$source_tree"
[ "$rc" = 0 ] || fail "the real tree fails: $out"

join_lanes
finish dependency $((n + 2))
