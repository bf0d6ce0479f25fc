# What the tests of the tree's checks share, sourced by each: the check
# given by its path in the source tree, a work folder removed at the end,
# the failures counted, and a run of the check on a tree.
#   source cazuri.sh SOURCE_TREE scripts/check-....sh
set -uo pipefail
source_tree=$(realpath "$1")
check=$source_tree/$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# How many processes the test may run at once: the jobs ./test.sh was
# given (KELBO_JOBS), one when none were given; CTest counts the test's
# processors as two (tests/scripts/CMakeLists.txt), so no more than two.
jobs=${KELBO_JOBS:-1}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
[ "$jobs" -le 2 ] || jobs=2
lanes=()

# Runs a function of independent cases beside the rest when the jobs allow
# (in the background, its failures and cases counted in $failures and $n
# when join_lanes waits for it), at once otherwise.
#   in_lane NAME FUNCTION
in_lane() {
  if [ "$jobs" -gt 1 ]; then
    (failures=0; n=0; "$2"; echo "$failures $n" >"$work/lane-$1") &
    lanes+=("$1:$!")
  else
    "$2"
  fi
}
join_lanes() {
  local lane f c
  for lane in "${lanes[@]}"; do
    wait "${lane#*:}"
    if read -r f c <"$work/lane-${lane%%:*}"; then
      failures=$((failures + f))
      n=$((${n:-0} + c))
    else
      fail "the cases of ${lane%%:*} did not finish"
    fi
  done
  lanes=()
}

# Runs the check on a tree; the exit code in $rc, what it wrote in $out.
run_check() {
  out=$("$check" "$1" 2>&1)
  rc=$?
}

# The end of a test: its failures, or how many cases went as expected.
finish() {
  if [ "$failures" != 0 ]; then
    echo "$failures of the $1 check's cases failed" >&2
    exit 1
  fi
  echo "$1 check: $2 cases as expected"
}
