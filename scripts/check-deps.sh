#!/usr/bin/env bash
# Every package the build asks for (find_package, pkg_check_modules, and the
# find_library, find_path and find_program of a library or tool) is named in
# the README's dependency table, and the Debian package that table gives for
# it is installed by scripts/install-deps.sh; and every package
# install-deps.sh installs is in that table, so that a person can install by
# hand what the scripts install.
#
# The README's table ("## Dependencies"): one row per package, its second
# column the names the build asks for (`Qt6` with its components, `libpq`,
# ...; empty for what only runs), its third the Debian packages.
#
# Lists every gap and fails when there is one.
# Usage: check-deps.sh [TREE]   (the source tree; this one by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
found=0

report() {
  echo "$1" >&2
  found=1
}

# What the build asks for, one a line: "FILE:LINE NAME [COMPONENT...]". The
# name of find_package is the package's, of pkg_check_modules each module's,
# of find_library and find_program what they look for by NAMES or first,
# of find_path the header's.
asks() {
  local files
  mapfile -t files < <(for d in */; do [ -f "$d/CMakeCache.txt" ] || find "${d%/}" -name '*.cmake' -o -name CMakeLists.txt; done
                       ls CMakeLists.txt 2>/dev/null)
  [ ${#files[@]} -gt 0 ] || return 0
  perl -e '
    my %options = map { $_ => 1 } qw(REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH_CACHE CONFIG MODULE
                                     NO_DEFAULT_PATH OPTIONAL_COMPONENTS);
    for my $file (@ARGV) {
      open(my $in, "<", $file) or next;
      my ($text, @starts) = ("", ());
      while (my $l = <$in>) { $l =~ s/#.*//; push @starts, length($text); $text .= $l; }
      while ($text =~ /\b(find_package|pkg_check_modules|find_library|find_path|find_program)\s*\(([^()]*)\)/g) {
        my ($call, $at) = ($1, $-[0]);
        my @a = grep { length } split /\s+/, $2;
        my $n = 0; $n++ while $n < @starts && $starts[$n] <= $at;
        my @names;
        if ($call eq "find_package") {
          my $name = shift @a;
          my ($in_components, @components) = (0);
          for (@a) {
            if ($_ eq "COMPONENTS") { $in_components = 1; next }
            push @components, $_ if $in_components && !$options{$_};
          }
          @names = (join " ", $name, @components);
        } elsif ($call eq "pkg_check_modules") {
          shift @a;
          @names = grep { !$options{$_} && !/^[A-Z_]+$/ } @a;
        } else {
          shift @a;
          my $i = 0;
          for (my $k = 0; $k < @a; $k++) { if ($a[$k] eq "NAMES") { $i = $k + 1; last } }
          @names = ($a[$i]);
        }
        s/[<>=].*// for @names;
        print "$file:$n $_\n" for grep { length } @names;
      }
    }' "${files[@]}"
}

# The README's dependency table, one row a line: "ASKS<TAB>PACKAGES", the
# code marks left out.
readme_rows() {
  [ -f README.md ] || return 0
  awk '/^## Dependencies/ { on = 1; next } /^## / { on = 0 } on && /^\|/' README.md |
    awk -F'|' 'NR > 2 { gsub(/`/, "", $3); gsub(/`/, "", $4); print $3 "\t" $4 }'
}

# The packages install-deps.sh installs: the words of its PACKAGES lists.
installed() {
  [ -f scripts/install-deps.sh ] || return 0
  perl -0ne 'while (/PACKAGES\+?=\(([^)]*)\)/g) { my $l = $1; $l =~ s/#.*//g; print "$_\n" for split " ", $l }' \
    scripts/install-deps.sh
}

declare -A to_install=() named=()
while IFS= read -r p; do to_install[$p]=1; done < <(installed)
rows=$(readme_rows)
while IFS=$'\t' read -r _ packages; do
  for p in ${packages//,/ }; do named[$p]=1; done
done <<<"$rows"

# Each thing the build asks for: a row that names it (and each of its
# components), whose Debian packages install-deps.sh installs.
while read -r place name components; do
  row=$(awk -F'\t' -v n="$name" '{ split($1, w, /[ ,;:()]+/); for (i in w) if (w[i] == n) { print; exit } }' <<<"$rows")
  if [ -z "$row" ]; then
    report "$place: the build asks for $name, which the README's dependency table does not name"
    continue
  fi
  for c in $components; do
    grep -qw -- "$c" <<<"${row%%$'\t'*}" ||
      report "$place: the build asks for $name $c, which the README's row of $name does not name"
  done
  packages=${row#*$'\t'}
  [ -n "${packages//[ ,]/}" ] || report "$place: the README gives no Debian package for $name"
  for p in ${packages//,/ }; do
    [ -n "${to_install[$p]+x}" ] ||
      report "$place: $name comes from the Debian package $p, which scripts/install-deps.sh does not install"
  done
done < <(asks)

# Each package install-deps.sh installs is in the README's table.
for p in "${!to_install[@]}"; do
  [ -n "${named[$p]+x}" ] ||
    report "scripts/install-deps.sh: it installs $p, which the README's dependency table does not name"
done

if [ "$found" = 1 ]; then
  echo "dependency check: the build, the README and scripts/install-deps.sh disagree (see above)" >&2
  exit 1
fi
echo "dependency check: every package the build asks for is in the README and installed by scripts/install-deps.sh"
