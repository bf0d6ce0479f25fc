#!/usr/bin/env bash
# The pictures' script gives the clerks' locale to the program it starts and
# never takes it in its own shell: install-deps.sh may make the locale after
# that shell started, and the shell would then warn that it cannot set it.
# Run in a copy of the script's tree whose install, build and database steps
# only write down what they were given, with no locale to be found at all
# (LOCPATH on an empty folder), as for a shell that looked before the locale
# was made.
# Usage: capturi-test.sh SOURCE_TREE
source "$(dirname "$0")/cazuri.sh" "$1" scripts/capturi.sh
cases=0

tree=$work/tree
mkdir -p "$tree/scripts" "$work/bin" "$work/no-locales"
cp "$check" "$tree/scripts/capturi.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
# The database step: what it was started with, in its environment and
# arguments, one a line.
cat >"$tree/scripts/with-test-db.sh" <<EOF
#!/bin/sh
{ echo "LANG=\$LANG"; echo "LC_ALL=\$LC_ALL"; echo "KELBO_CAPTURI=\$KELBO_CAPTURI"; printf '%s\n' "\$@"; } >"$work/started"
EOF
chmod +x "$tree/scripts/"*.sh "$work/bin/cmake"

out=$(cd "$work" && env -i PATH="$work/bin:$PATH" HOME="$work" LOCPATH="$work/no-locales" \
  bash "$tree/scripts/capturi.sh" poze --gtest_filter='*Pontaj*' 2>&1)
rc=$?
cases=$((cases + 1))
[ "$rc" -eq 0 ] || fail "capturi.sh: exit $rc: $out"
[ -z "$out" ] || fail "capturi.sh wrote: $out"
expected=$(printf '%s\n' LANG=ro_RO.UTF-8 LC_ALL=ro_RO.UTF-8 "KELBO_CAPTURI=$work/poze" sh -c \
  '"$1" "$2" && shift 2 && exec "$@"' sh "$tree/build/bin/kelbo_test_template" "$tree/build/db/public.sql" \
  "$tree/build/bin/kelbo_capturi" '--gtest_filter=*Pontaj*')
cases=$((cases + 1))
[ "$(cat "$work/started" 2>/dev/null)" = "$expected" ] \
  || fail "the pictures program was started with: $(cat "$work/started" 2>/dev/null)"
cases=$((cases + 1))
[ -d "$work/poze" ] || fail "the pictures' folder was not made"

finish capturi "$cases"
