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


make_tree "$work/base"
run_check "$work/base"
[ "$rc" = 0 ] || fail "the tree that agrees fails: $out"

# name | what is changed | what the failure says
n=0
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
expect_pass build-folders 'mkdir -p build/debug/CMakeFiles && touch build/debug/CMakeCache.txt && printf "find_package(Foo)\n" | tee build/debug/CMakeFiles/a.cmake >build/debug/CMakeLists.txt'

# The real tree agrees with itself.
run_check "$source_tree"
[ "$rc" = 0 ] || fail "the real tree fails: $out"

finish dependency $((n + 2))
