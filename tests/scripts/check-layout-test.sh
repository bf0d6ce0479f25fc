#!/usr/bin/env bash
# The layout check on small trees made here: one include added per case, and
# whether the check must pass, or fail naming the file and line; then an
# include that looks up put into a copy of the real tree, and the real tree
# itself, which must pass.
# Usage: check-layout-test.sh SOURCE_TREE
set -uo pipefail
source_tree=$(realpath "$1")
check=$source_tree/scripts/check-layout.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# One file per floor, every include pointing down or into its own folder.
make_tree() {
  local t=$1
  mkdir -p "$t"/{platform/core,db,components,shell/dialogs,payroll,personnel,app,tests/payroll,bench}
  printf '#pragma once\n#include <QString>\n' >"$t/platform/core/Baza.h"
  printf '#pragma once\n' >"$t/db/Script.h"
  printf '#include "platform/core/Baza.h"\n' >"$t/components/Buton.h"
  printf '#include "components/Buton.h"\n#include "db/Script.h"\n' >"$t/shell/udm.h"
  printf '#pragma once\n' >"$t/shell/uMain.h"
  printf '#include "shell/udm.h"\n#include "components/Buton.h"\n' >"$t/shell/dialogs/uCere.h"
  printf '#include "shell/dialogs/uCere.h"\n#include "payroll/Stat.h"\n' >"$t/payroll/Stat.h"
  printf '#include "shell/udm.h"\n' >"$t/personnel/Fisa.h"
  printf '#include "payroll/Stat.h"\n#include "personnel/Fisa.h"\n' >"$t/app/Ferestre.h"
  printf '#include "app/Ferestre.h"\n' >"$t/tests/payroll/Db.h"
  printf '#include "app/Ferestre.h"\n' >"$t/bench/Bench.cpp"
}

# Runs the check on a tree; the exit code in $rc, what it wrote in $out.
run_check() {
  out=$("$check" "$1" 2>&1)
  rc=$?
}

make_tree "$work/base"
run_check "$work/base"
[ "$rc" = 0 ] || fail "the tree whose includes all point down fails: $out"

# expect | file the include goes into | what it includes
cases='
fail|platform/core/Sus.h|components/Buton.h
fail|platform/core/Sus.h|db/Script.h
fail|db/Sus.h|platform/core/Baza.h
fail|components/Sus.h|shell/udm.h
fail|components/Sus.cpp|../shell/dialogs/uCere.h
fail|components/Sus.cpp|payroll/Stat.h
fail|shell/Sus.cpp|payroll/Stat.h
fail|shell/dialogs/Sus.cpp|app/Ferestre.h
fail|shell/Sus.h|tests/payroll/Db.h
fail|payroll/Sus.cpp|personnel/Fisa.h
fail|payroll/Sus.cpp|../personnel/Fisa.h
fail|payroll/Sus.cpp|app/Ferestre.h
fail|payroll/Sus.cpp|shell/uMain.h
pass|components/Jos.cpp|platform/core/Baza.h
pass|shell/Jos.cpp|db/Script.h
pass|shell/dialogs/Jos.cpp|shell/udm.h
pass|payroll/Jos.cpp|shell/dialogs/uCere.h
pass|payroll/Jos.cpp|./Stat.h
pass|app/Jos.cpp|payroll/Stat.h
pass|tests/payroll/Jos.cpp|personnel/Fisa.h
pass|bench/Jos.cpp|payroll/Stat.h
pass|platform/core/Jos.cpp|QWidget
'
n=0
while IFS='|' read -r expect file include; do
  [ -n "$expect" ] || continue
  n=$((n + 1))
  tree=$work/case$n
  cp -r "$work/base" "$tree"
  # The include goes on the file's third line, after two of its own.
  printf '#pragma once\n// case %d\n#include "%s"\n' "$n" "$include" >"$tree/$file"
  run_check "$tree"
  if [ "$expect" = fail ]; then
    if [ "$rc" = 0 ]; then
      fail "$file including $include passes"
    elif ! grep -qF "$file:3: " <<<"$out"; then
      fail "$file including $include fails without naming $file:3: $out"
    elif [ "$(grep -c ':[0-9]*: ' <<<"$out")" != 1 ]; then
      fail "$file including $include names other files too: $out"
    fi
  elif [ "$rc" != 0 ]; then
    fail "$file including $include fails: $out"
  fi
done <<<"$cases"

# A folder of code that stands on no floor is not let through unchecked.
tree=$work/unplaced
cp -r "$work/base" "$tree"
mkdir "$tree/unelte"
printf 'add_library(unelte Unealta.cpp)\n' >"$tree/unelte/CMakeLists.txt"
printf '#include "app/Ferestre.h"\n' >"$tree/unelte/Unealta.cpp"
run_check "$tree"
if [ "$rc" = 0 ] || ! grep -qF 'unelte/' <<<"$out"; then
  fail "a folder of code on no floor passes: $out"
fi

# The real tree passes; a copy of it with one include that looks up, put
# into a component, fails naming that file.
run_check "$source_tree"
[ "$rc" = 0 ] || fail "the real tree fails: $out"
copy=$work/real
mkdir "$copy"
for folder in platform db components shell app; do cp -r "$source_tree/$folder" "$copy/"; done
target=components/uQuenorButton.cpp
lines=$(wc -l <"$copy/$target")
echo '#include "shell/udm.h"' >>"$copy/$target"
run_check "$copy"
if [ "$rc" = 0 ] || ! grep -qF "$target:$((lines + 1)): components/ includes shell/" <<<"$out"; then
  fail "the real components with an include of shell/udm.h pass or name another place: $out"
fi

if [ "$failures" != 0 ]; then
  echo "$failures of the layout check's cases failed" >&2
  exit 1
fi
echo "layout check: $((n + 3)) cases as expected"
