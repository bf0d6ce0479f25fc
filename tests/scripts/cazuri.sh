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
