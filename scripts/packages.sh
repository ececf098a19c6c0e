#!/usr/bin/env bash
# The Debian packages the project needs, in one place.
# Usage: scripts/packages.sh run|package|test   -- installs what is missing for that use.
set -euo pipefail

RUN_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-charts-dev
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev
  libegl-dev libegl-mesa0 libpng-dev
  libxlsxwriter-dev
  fonts-dejavu-core qt6-translations-l10n
)
# scripts/package.sh: CPack's DEB generator finds the programs with `file`
# and their library dependencies with dpkg-shlibdeps.
PACKAGE_PACKAGES=(
  "${RUN_PACKAGES[@]}"
  dpkg-dev file debhelper devscripts
)
TEST_PACKAGES=(
  "${PACKAGE_PACKAGES[@]}"
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  fig2dev python3
  poppler-utils
  librsvg2-bin libxml2-utils w3c-sgml-lib
  clang libclang-rt-14-dev
  hyperfine
  lintian desktop-file-utils appstream man-db
  clang-format python3-openpyxl
)

case "${1:-}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  package) wanted=("${PACKAGE_PACKAGES[@]}") ;;
  test) wanted=("${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
