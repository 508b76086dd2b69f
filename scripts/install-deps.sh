#!/usr/bin/env bash
# Installs every package Pelmar needs to build, run and test, from Debian's archive.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6-dev
  qt6-webengine-dev qt6-webengine-dev-tools
  libsqlite3-dev sqlite3
  libzip-dev zlib1g-dev
  mdbtools mdbtools-dev
  pxlib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  # Notes written elsewhere name Arial, Times New Roman and Courier New: fontconfig shows them
  # in these fonts of the same metrics, so their lines break where they did
  fontconfig fonts-liberation fonts-liberation2
  # the kill test of backup and restore checks the data with these; the backup benchmark
  # measures zip and unzip beside Pelmar
  python3 zip unzip
  # the family-file benchmark measures the peak memory of mdb-export and of the reader with GNU time
  time
  # the install test checks the desktop entry and the AppStream metadata with these
  desktop-file-utils appstream
  # the fuzz target of the RTF reader (fuzz/): clang with libFuzzer
  clang libclang-rt-14-dev
  # the report tests read the PDFs they write with pdftotext and pdfinfo
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
