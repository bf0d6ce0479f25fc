#!/usr/bin/env bash
# The layout rule: a subsystem folder stands on the floor (platform/,
# components/, shell/) and includes no other subsystem folder; the floor
# includes no subsystem folder at all, but for the program's main
# (shell/main), which creates every window. A subsystem reaches the
# start-up windows of shell/ only through shell/Ecrane.h.
#
# Lists every include that breaks the rule and fails when there is one.
# Tests and benchmarks may reach into any folder.
set -euo pipefail
cd "$(dirname "$0")/.."

subsystems=(settings personnel timesheet payroll payitems monthchange payments d112 declarations fiscal documents
            modules takeover slipprinter orderprinter)
floor=(platform components shell)
startup='shell/(uMain|uSplash|uLogin|uRetea|uMonitor|uSelLunaPrecedenta)\.h'

alternation=$(IFS='|'; echo "${subsystems[*]}")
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

check_folder() {
  local folder=$1 kind=$2 file line path target
  [ -d "$folder" ] || return 0
  while IFS=: read -r file line path; do
    case $file in shell/main/*) continue ;; esac
    target_folder "$file" "$path"
    [[ $target =~ ^($alternation)$ ]] || continue
    if [ "$kind" = floor ]; then
      report "$file:$line" "the floor includes the subsystem folder $target/ ($path)"
    elif [ "$target" != "$folder" ]; then
      report "$file:$line" "$folder/ includes the subsystem folder $target/ ($path)"
    fi
  done < <(grep -rnoE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$folder" |
           sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]$/:\1/')
  if [ "$kind" = subsystem ]; then
    while IFS=: read -r file line text; do
      report "$file:$line" "a start-up window of shell/ reached past shell/Ecrane.h (${text//[[:space:]]/})"
    done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' \
               "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$startup[\">]" "$folder" || true)
  fi
}

for f in "${floor[@]}"; do check_folder "$f" floor; done
for s in "${subsystems[@]}"; do check_folder "$s" subsystem; done

if [ "$found" = 1 ]; then
  echo "layout check: includes across subsystem folders found (see above)" >&2
  exit 1
fi
echo "layout check: no subsystem folder includes another"
