#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not yet on the machine.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6 libgl-dev
  libpq-dev postgresql postgresql-client
  libbz2-dev bzip2 zlib1g-dev
  libshp-dev libzint-dev libxlsxwriter-dev mdbtools-dev
  googletest libgtest-dev libbenchmark-dev
)
# Tools the tests and the manual checks use; the tests also run under the
# clerks' locale, ro_RO.UTF-8, which `locales` generates.
PACKAGES+=(poppler-utils fonts-dejavu-core locales)
# The reports name Arial, Times New Roman and Courier New: their
# metric-compatible fonts keep the printed layout the same on every machine.
PACKAGES+=(fonts-liberation)
# The CD writer of declaration 112 (its path is a setting; the tests write an
# ISO image to a file with it).
PACKAGES+=(xorriso)
# dbfdump, the independent reader the bank-file tests check the dBase files with.
PACKAGES+=(shapelib)
# xmllint, a second independent reader of the declarations' XML.
PACKAGES+=(libxml2-utils)
# The printers' tests read their PDF417 barcodes back with zxing-cpp.
PACKAGES+=(libzxing-dev)
# A downloaded update is started only when its Ed25519 signature verifies
# (OpenSSL).
PACKAGES+=(libssl-dev)
# The employee documents and the health-insurance contract: RTF to HTML for
# their preview, and the desktop's opener for editing a work copy or a
# template in the word processor (both paths are settings).
PACKAGES+=(unrtf xdg-utils)
# The layout and dependency checks read the build's records and CMake's
# files with Python.
PACKAGES+=(python3)
# The test cluster's password verifier (scripts/scram-verifier.pl) needs
# Perl's Digest::SHA, which perl-base alone lacks.
PACKAGES+=(perl)
# The backup bench's floor: pg_dump's text compressed as the backup
# compresses it, on every processor.
PACKAGES+=(lbzip2)
# Locales that must be generated on the machine.
LOCALES=(ro_RO.UTF-8)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# "ro_RO.UTF-8" is listed by `locale -a` as "ro_RO.utf8".
locale_present() {
  local want
  want=$(printf '%s' "$1" | tr 'A-Z' 'a-z' | sed 's/utf-8$/utf8/')
  locale -a 2>/dev/null | tr 'A-Z' 'a-z' | grep -qx "$want"
}
missing_locales=()
for l in "${LOCALES[@]}"; do
  locale_present "$l" || missing_locales+=("$l")
done

[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Missing and no sudo to install them: ${missing[*]} ${missing_locales[*]}" >&2
    exit 1
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    line="$l ${l##*.}"
    pattern="^[#[:space:]]*(${line//./\\.})[[:space:]]*$"
    # Uncomment the line of /etc/locale.gen, or add it when there is none.
    if grep -Eq "$pattern" /etc/locale.gen 2>/dev/null; then
      $SUDO sed -i -E "s/$pattern/\\1/" /etc/locale.gen
    else
      echo "$line" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  done
  $SUDO locale-gen >/dev/null
  for l in "${missing_locales[@]}"; do
    locale_present "$l" || { echo "Locale $l could not be generated" >&2; exit 1; }
  done
fi
