#!/usr/bin/env bash
# The layout rule: the folders stand in floors and no folder includes one
# above it. From the ground up:
#   platform/, db/   nothing of ours (db/ holds the SQL built into the program)
#   components/      platform/
#   shell/           components/ and platform/ (and db/)
#   a subsystem      the three floors, never another subsystem folder
#   app/             anything: the main program, which creates every window
# Tests and benchmarks may reach into any folder. A subsystem reaches the
# start-up windows of shell/ only through shell/Ecrane.h. A folder of code
# that the rule does not place is an error too, so that none escapes it.
#
# Lists every include that breaks the rule and fails when there is one.
# Usage: check-layout.sh [TREE]   (the source tree; this one by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

subsystems=(settings personnel timesheet payroll payitems monthchange payments d112 declarations fiscal documents
            modules takeover slipprinter orderprinter)
startup='shell/(uMain|uSplash|uLogin|uRetea|uMonitor|uSelLunaPrecedenta)\.h'

# The floor of each folder; tests/ and bench/ stand above everything.
declare -A floor=([platform]=0 [db]=0 [components]=1 [shell]=2 [app]=4 [tests]=5 [bench]=5)
for s in "${subsystems[@]}"; do floor[$s]=3; done
found=0

# The folder an include names ("../" steps resolved against the including
# file's folder), left in $target; no subshell for the usual include, as a
# tree holds thousands of them.
target_folder() {
  local file=$1 path=$2
  case $path in
    ../*|./*) path=$(realpath -m --relative-to=. "$(dirname "$file")/$path") ;;
  esac
  target=${path%%/*}
}

report() {
  echo "$1: $2" >&2
  found=1
}

sources() {
  grep -rnoE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' "$@"
}

# Every include of the checked folders, read in one pass: a tree holds
# thousands of them.
check_includes() {
  local file line path target folder own
  while IFS=: read -r file line path; do
    folder=${file%%/*}
    own=${floor[$folder]}
    target_folder "$file" "$path"
    [ "$target" != "$folder" ] && [ -n "${floor[$target]+x}" ] || continue
    if [ "${floor[$target]}" -gt "$own" ]; then
      report "$file:$line" "$folder/ includes $target/, a floor above it ($path)"
    elif [ "${floor[$target]}" -eq "$own" ]; then
      report "$file:$line" "$folder/ includes the subsystem folder $target/ ($path)"
    fi
  done < <(sources '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$@" |
           sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]$/:\1/')
}

check_startup_windows() {
  local file line text
  while IFS=: read -r file line text; do
    report "$file:$line" "a start-up window of shell/ reached past shell/Ecrane.h (${text//[[:space:]]/})"
  done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' \
             "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$startup[\">]" "$@" || true)
}

# app/, tests/ and bench/ may include anything.
checked=()
checked_subsystems=()
for folder in platform db components shell "${subsystems[@]}"; do
  [ -d "$folder" ] || continue
  checked+=("$folder")
  [ "${floor[$folder]}" != 3 ] || checked_subsystems+=("$folder")
done
[ ${#checked[@]} = 0 ] || check_includes "${checked[@]}"
[ ${#checked_subsystems[@]} = 0 ] || check_startup_windows "${checked_subsystems[@]}"

# A folder the build knows (it has a CMakeLists.txt) that holds code but
# stands on no floor: the rule would never look at it.
for dir in */; do
  dir=${dir%/}
  [ -f "$dir/CMakeLists.txt" ] && [ -z "${floor[$dir]+x}" ] || continue
  if grep -rlq --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' '' "$dir"; then
    report "$dir/" "a folder of code that the layout rule does not place on a floor (scripts/check-layout.sh)"
  fi
done

if [ "$found" = 1 ]; then
  echo "layout check: includes that look up a floor or across subsystem folders found (see above)" >&2
  exit 1
fi
echo "layout check: no folder includes one above it, nor a subsystem folder another"
