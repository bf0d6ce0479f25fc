#!/usr/bin/env bash
# The layout rule: the folders stand in floors and no folder includes one
# above it. From the ground up:
#   platform/, db/   nothing of ours, nor each other (db/ holds the SQL built
#                    into the program)
#   components/      platform/
#   rules/           components/ and platform/ (and db/): the rules that need
#                    no window and no data module
#   shell/           rules/, components/ and platform/ (and db/)
#   a subsystem      the four floors, never another subsystem folder
#   app/             anything: the main program, which creates every window
# Tests and benchmarks may reach into any folder. A subsystem reaches the
# start-up windows of shell/ only through shell/Ecrane.h. The libraries keep
# the same rule in the build: a folder's library links none of a floor above
# it, nor a subsystem's another subsystem's. A folder of code that the rule
# does not place is an error too, so that none escapes it.
#
# Lists every include and link that breaks the rule and fails when there is
# one. Read from the text of the tree, before a build, or, with --build,
# from what the build of the tree in BUILD really did, judged by the target
# each object is built for: the files its objects read and the sources it
# builds from, however the path was written or reached, and the libraries
# it links, however the link was asked for (a file read is named by the
# file whose include read it, with its line, from the compiler's line
# markers when it preprocesses that object's source again;
# scripts/layout-build.py; BUILD
# must be configured with the query of CMake's file API,
# BUILD/.cmake/api/v1/query/codemodel-v2, in place, and built with Ninja;
# CMake runs once more on it); or, with --symbols, from what the linker
# joins: the symbols each folder's objects define and use, and the objects
# each library's archive holds (scripts/layout-build.py --symbols; nm runs
# in as many processes as KELBO_JOBS). docs/layout.md says what each
# reading sees.
# Usage: check-layout.sh [--build BUILD | --symbols BUILD] [TREE]   (the source tree; this one by default)
set -euo pipefail
build=
pass=text
if [ "${1:-}" = --build ] || [ "${1:-}" = --symbols ]; then
  pass=${1#--}
  build=$(realpath "$2")
  shift 2
fi
reader=$(realpath "$(dirname "$0")/layout-build.py")
cd "${1:-$(dirname "$0")/..}"

subsystems=(settings personnel timesheet payroll payitems monthchange payments d112 declarations fiscal documents
            modules takeover slipprinter orderprinter)
startup='^shell/(uMain|uSplash|uLogin|uRetea|uMonitor|uSelLunaPrecedenta)\.h$'
# Files of code, in every spelling a compiler takes (C, C++, modules,
# assembler, the usual included pieces), the configured ones (".in")
# included.
code_files=()
code_names=()
for ext in h hh hp hpp hxx h++ H HH HPP HXX tcc tpp txx inl ipp inc c cc cp cpp cxx c++ C CC CP CPP CXX C++ i ii \
           ixx cppm ccm cxxm c++m mpp s S sx asm; do
  code_files+=(--include="*.$ext" --include="*.$ext.in")
  code_names+=(-name "*.$ext" -o -name "*.$ext.in" -o)
done
code_names=(\( "${code_names[@]:0:${#code_names[@]}-1}" \))

# The floor of each folder; tests/ and bench/ stand above everything. The
# subsystems' floor, and app/'s, from which up a folder may reach anything.
subsystem_floor=4
top_floor=5
declare -A floor=([platform]=0 [db]=0 [components]=1 [rules]=2 [shell]=3 [app]=$top_floor [tests]=6 [bench]=6)
for s in "${subsystems[@]}"; do floor[$s]=$subsystem_floor; done
found=0

report() {
  echo "$1: $2" >&2
  found=1
}

# Why folder $1 may not reach folder $2 (nothing when it may): a floor
# above, a subsystem beside it, or the other half of the ground floor.
why_not() {
  local own=${floor[$1]} other=${floor[$2]}
  if [ "$1" = "$2" ]; then
    return
  elif [ "$other" -gt "$own" ]; then
    why="$2/, a floor above it"
  elif [ "$other" -eq "$own" ] && [ "$own" = 0 ]; then
    why="$2/, beside it on the ground floor"
  elif [ "$other" -eq "$own" ]; then
    why="the subsystem folder $2/"
  fi
}

# The path an include names, from the tree's root ("../" and "./" steps
# resolved against the including file's folder, an absolute path into the
# tree made relative, a symbolic link of the tree followed to where it
# leads), left in $target; no subshell for the usual include, as a tree
# holds thousands of them.
resolve() {
  local file=$1 path=$2 dir
  case $path in
    /*) path=$(realpath -m --relative-to=. "$path") ;;
    ../*|./*) path=$(realpath -m --relative-to=. "$(dirname "$file")/$path") ;;
    */../*|*/./*) path=$(realpath -m --relative-to=. "$path") ;;
    *)
      dir=$path
      while [ ${#links[@]} -gt 0 ] && [[ $dir == */* ]]; do
        dir=${dir%/*}
        if [ -n "${links[$dir]+x}" ]; then
          path=$(realpath -m --relative-to=. "$path")
          break
        fi
      done ;;
  esac
  target=$path
}

# What reads another file into a source: the preprocessor's include,
# include_next, import and embed, the assembler's include and incbin.
directive='(#[[:space:]]*(include|include_next|import|embed)|\.(include|incbin))'

# Every include of the checked folders, read in one pass.
check_includes() {
  local file line path target folder to why
  while IFS=: read -r file line path; do
    folder=${file%%/*}
    resolve "$file" "$path"
    to=${target%%/*}
    if [ "${floor[$folder]}" = "$subsystem_floor" ] && [[ $target =~ $startup ]]; then
      report "$file:$line" "a start-up window of shell/ reached past shell/Ecrane.h ($path)"
      continue
    fi
    [ -n "$to" ] && [ -n "${floor[$to]+x}" ] || continue
    why=
    why_not "$folder" "$to"
    [ -z "$why" ] || report "$file:$line" "$folder/ includes $why ($path)"
  done < <(find "$@" "${build_trees[@]}" -type f "${code_names[@]}" -print0 |
           xargs -0r grep -HnoE "^[[:space:]]*$directive[[:space:]]*[\"<][^\">]+[\">]" |
           sed -E "s/:[[:space:]]*$directive[[:space:]]*[\"<]([^\">]+)[\">]\$/:\\4/")
}

# The calls of a build file that make or link a target, one line each:
# "FILE<TAB>LINE<TAB>def<TAB>TARGET" for kelbo_library, add_library and
# add_executable, "FILE<TAB>LINE<TAB>TARGET<TAB>LINKED" for each target
# linked by kelbo_library's DEPS or by target_link_libraries (also when
# deferred). A call may run over several lines; comments are left out.
cmake_calls() {
  perl -e '
    for my $file (@ARGV) {
      open(my $in, "<", $file) or next;
      my ($text, @starts) = ("", ());
      while (my $l = <$in>) { $l =~ s/#.*//; push @starts, length($text); $text .= $l; }
      my $line = sub { my $at = shift; my $n = 0; $n++ while $n < @starts && $starts[$n] <= $at; $n };
      while ($text =~ /\b(kelbo_library|add_library|add_executable|target_link_libraries)\s*\(?\s*([^()]*)/g) {
        my ($call, $args, $at) = ($1, $2, $-[0]);
        my @a = grep { length } split /\s+/, $args;
        next unless @a;
        my $name = shift @a;
        my $n = $line->($at);
        print "$file\t$n\tdef\t$name\n" unless $call eq "target_link_libraries";
        my @deps = $call eq "kelbo_library" ? do { my $d = 0; grep { $d ||= $_ eq "DEPS"; $d && $_ ne "DEPS" } @a }
                 : $call eq "target_link_libraries" ? grep { !/^(PUBLIC|PRIVATE|INTERFACE)$/ } @a : ();
        print "$file\t$n\t$name\t$_\n" for @deps;
      }
    }' "$@"
}

# Every link of the checked folders' libraries to a library of a floor
# above or of another subsystem; the libraries' folders read from every
# build file of the tree.
check_links() {
  local files file line target linked folder to why
  declare -A home=()
  mapfile -t files < <(find "${sources[@]}" "${build_trees[@]}" -name CMakeLists.txt -print | sort)
  while IFS=$'\t' read -r file line target linked; do
    [ "$target" = def ] && home[$linked]=${file%%/*}
  done < <(cmake_calls "${files[@]}")
  while IFS=$'\t' read -r file line target linked; do
    [ "$target" != def ] && [ -n "${home[$target]+x}" ] && [ -n "${home[$linked]+x}" ] || continue
    folder=${home[$target]}
    to=${home[$linked]}
    [ -n "${floor[$folder]+x}" ] && [ -n "${floor[$to]+x}" ] || continue
    why=
    why_not "$folder" "$to"
    [ -z "$why" ] || report "$file:$line" "$target of $folder/ links $linked of $why"
  done < <(cmake_calls "$@")
}

# Why folder $1 may not reach $2, a top folder or "." for a file at the
# tree's root, in the build: as why_not, and a place on no floor.
why_built() {
  why=
  if [ "$2" = . ]; then
    why="the tree's root, on no floor"
  elif [ -z "${floor[$2]+x}" ]; then
    why="$2/, on no floor"
  else
    why_not "$1" "$2"
  fi
}

# What the build did: every file of another top folder that a target's
# objects read, every source it builds from and every library it links.
check_build() {
  local records kind place folder a b c d e to why i by
  local -a read_places=() read_says=() read_files=()
  records=$(/usr/bin/python3 "$reader" . "$build" "${!floor[@]}") || exit 1
  while IFS=$'\t' read -r kind place folder a b c d e; do
    # app/, tests/ and bench/ may include and link anything.
    [ -n "${floor[$folder]+x}" ] && [ "${floor[$folder]}" -lt "$top_floor" ] || continue
    case $kind in
      read)  # a: the file read, b: the object whose compile read it, c: its real path
        why=
        if [ "${floor[$folder]}" = "$subsystem_floor" ] && [[ $a =~ $startup ]]; then
          why="in the build, a start-up window of shell/ read past shell/Ecrane.h ($a)"
        else
          to=${a%%/*}
          [ "$to" != "$a" ] || to=.
          why_built "$folder" "$to"
          [ -z "$why" ] || why="in the build, $folder/ reads $why ($a)"
        fi
        if [ -n "$why" ]; then
          read_places+=("$place")
          read_says+=("$why")
          read_files+=("$b"$'\t'"$c")
        fi ;;
      compile)  # a: the source, b: the target, c: the source as the target names it
        to=${a%%/*}
        [ "$to" != "$a" ] || to=.
        why_built "$folder" "$to"
        [ -z "$why" ] || report "$place" "in the build, $b of $folder/ builds from $why ($c)" ;;
      link)  # a: the target, b: what it links, c: where that stands, d: how, e: by what
        why_built "$folder" "$c"
        [ -z "$why" ] || report "$place" "in the build, $a of $folder/ $d $b of $why${e:+ ($e)}" ;;
    esac
  done <<<"$records"
  # A file read is named with the file whose include read it and the
  # include's line, as the compiler records them when it preprocesses the
  # object's source again; else with the source compiled that reached it.
  if [ ${#read_files[@]} -gt 0 ]; then
    i=0
    while IFS= read -r by; do
      report "${by:-${read_places[$i]}}" "${read_says[$i]}"
      i=$((i + 1))
    done < <(printf '%s\n' "${read_files[@]}" | /usr/bin/python3 "$reader" --includers . "$build")
    [ "$i" = ${#read_files[@]} ] || { echo "layout check: the includers of the files read could not be told" >&2; exit 2; }
  fi
}

# What the linker joins: each object of a folder on a floor that uses a
# symbol only objects of a folder it may not reach define, and each object
# of another folder that a library's archive holds.
check_symbols() {
  local records kind place folder a b c d to why first judged=()
  # app/, tests/ and bench/ may use anything: their objects are not judged.
  for folder in "${!floor[@]}"; do
    [ "${floor[$folder]}" -ge "$top_floor" ] || judged+=("$folder")
  done
  records=$(/usr/bin/python3 "$reader" --symbols . "$build" "${judged[@]}") || exit 1
  while IFS=$'\t' read -r kind place folder a b c d; do
    [ -n "$kind" ] && [ -n "${floor[$folder]+x}" ] && [ "${floor[$folder]}" -lt "$top_floor" ] || continue
    # a: the folders whose objects define the symbols (uses) or made the
    # object (holds); the record stands when none of them may be reached.
    first=
    for to in $a; do
      why_built "$folder" "$to"
      [ -n "$why" ] || continue 2
      first=${first:-$why}
    done
    case $kind in
      uses)  # b: the first symbol, c: how many, d: an object that defines it
        [ "$c" = 1 ] && more= || more=" and $((c - 1)) other symbols"
        report "$place" "in the build, $folder/ uses $b$more, defined in $first ($d)" ;;
      holds)  # b: the library, c: the object
        report "$place" "in the build, the archive of $b of $folder/ holds an object of $first ($c)" ;;
    esac
  done <<<"$records"
}

# A folder CMake built in: its cache, and the CMakeFiles folder it makes
# beside it (a stray CMakeCache.txt alone makes no build tree).
build_tree() {
  [ -f "$1/CMakeCache.txt" ] && [ -d "$1/CMakeFiles" ]
}

if [ "$pass" = build ]; then
  check_build
elif [ "$pass" = symbols ]; then
  check_symbols
else
  # The top folders of the tree, build trees (generated code only) left
  # out; those on no floor. A build tree further
  # down (build/debug) is left out of what its top folder holds.
  # Hidden folders too (Git's own left out); a link to a folder stands for
  # where it leads, so one that leads into a folder on a floor is no
  # folder of its own.
  sources=()
  unplaced=()
  shopt -s nullglob
  for dir in */ .[!.]*/ ..?*/; do
    dir=${dir%/}
    [ "$dir" != .git ] && ! build_tree "$dir" || continue
    if [ -L "$dir" ]; then
      real=$(realpath -m --relative-to=. "$dir")
      [ -z "${floor[${real%%/*}]+x}" ] || continue
    fi
    sources+=("$dir")
    [ -n "${floor[$dir]+x}" ] || unplaced+=("$dir")
  done
  shopt -u nullglob
  # The build trees further down, in any folder (a build configured in
  # payroll/build too), left out of what their folders hold.
  build_trees=()
  if [ ${#sources[@]} -gt 0 ]; then
    while IFS= read -r dir; do build_trees+=(-path "$dir" -prune -o); done \
      < <(find -H "${sources[@]}" -name CMakeCache.txt -printf '%h\n' | while IFS= read -r dir; do
            ! build_tree "$dir" || printf '%s\n' "$dir"; done)
  fi
  # The symbolic links among the folders of code, that an include may pass.
  declare -A links=()
  if [ ${#sources[@]} -gt 0 ]; then
    while IFS= read -r dir; do links[$dir]=1; done \
      < <(find "${sources[@]}" "${build_trees[@]}" -type l -print)
  fi
  for dir in */; do
    [ ! -L "${dir%/}" ] || links[${dir%/}]=1
  done

  # app/, tests/ and bench/ may include and link anything.
  checked=()
  for folder in platform db components rules shell "${subsystems[@]}"; do
    [ -d "$folder" ] && checked+=("$folder")
  done
  if [ ${#checked[@]} -gt 0 ]; then
    check_includes "${checked[@]}"
    mapfile -t checked_builds < <(find "${checked[@]}" "${build_trees[@]}" -name CMakeLists.txt -print | sort)
    [ ${#checked_builds[@]} = 0 ] || check_links "${checked_builds[@]}"
  fi

  # A folder that holds code (sources, or headers alone) but stands on no
  # floor: the rule would never look at it.
  if [ ${#unplaced[@]} -gt 0 ]; then
    while IFS= read -r dir; do
      report "$dir/" "a folder of code that the layout rule does not place on a floor (scripts/check-layout.sh)"
    done < <(find -H "${unplaced[@]}" "${build_trees[@]}" -type f -print0 |
             xargs -0r grep -l "${code_files[@]}" '' | cut -d/ -f1 | sort -u)
  fi
fi

if [ "$found" = 1 ]; then
  echo "layout check: includes or links that look up a floor or across subsystem folders found (see above)" >&2
  exit 1
fi
echo "layout check: no folder includes or links one above it, nor a subsystem folder another"
