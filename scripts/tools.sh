# Finding the programs the scripts run. Sourced, not run.
#
# A root shell opened with `su` (without "-") keeps a PATH without the
# system folders, where Debian puts runuser, useradd and userdel: a tool is
# looked for on PATH first, then in those folders.

tool_path() {
  local name=$1 d
  if command -v "$name" 2>/dev/null; then
    return 0
  fi
  for d in /usr/local/sbin /usr/sbin /sbin; do
    if [ -x "$d/$name" ]; then
      printf '%s\n' "$d/$name"
      return 0
    fi
  done
  return 1
}

# The PostgreSQL server's programs (pg_ctl, initdb): the newest installed.
pg_server_bin() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] && [ -x "$d/pg_ctl" ] && [ -x "$d/initdb" ] || return 1
  printf '%s\n' "$d"
}

# Prints one line for each tool that cannot be found, with the Debian
# package that brings it, and fails when any is missing.
#   missing_tools TOOL[:PACKAGE] ...
# The tool "pg-server" stands for the server's own programs.
missing_tools() {
  local spec name pkg missing=0
  for spec in "$@"; do
    name=${spec%%:*}
    pkg=${spec#*:}
    [ "$pkg" = "$spec" ] && pkg=$name
    if [ "$name" = pg-server ]; then
      pg_server_bin >/dev/null && continue
      name="pg_ctl and initdb (/usr/lib/postgresql/*/bin)"
    elif tool_path "$name" >/dev/null; then
      continue
    fi
    printf '  %s (Debian package %s)\n' "$name" "$pkg"
    missing=1
  done
  return "$missing"
}

# The data folder of ./run.sh: KELBO_DATA_DIR, else /var/lib/kelbo for root,
# else the user's data folder's kelbo.
kelbo_data_dir() {
  if [ -n "${KELBO_DATA_DIR:-}" ]; then
    printf '%s\n' "$KELBO_DATA_DIR"
  elif [ "$(id -u)" -eq 0 ]; then
    printf '%s\n' /var/lib/kelbo
  else
    printf '%s\n' "${XDG_DATA_HOME:-$HOME/.local/share}/kelbo"
  fi
}

# A port of 127.0.0.1 that nothing listens on (another may take it before
# its caller does: the caller tries again).
free_port() {
  local p
  for _ in $(seq 1 100); do
    p=$(( 20000 + RANDOM % 40000 ))
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then
      echo "$p"; return 0
    fi
  done
  return 1
}
