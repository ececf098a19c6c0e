#!/usr/bin/env bash
# The Debian packages the project needs, in one place.
# Usage: scripts/packages.sh run|package|test           -- installs what is missing for that use.
#        scripts/packages.sh run|package|test|build --list -- prints the names, one a line.
set -euo pipefail

# What building the programs needs besides g++ and make: exactly the
# Build-Depends of debian/control (tests/packaging/debian_agrees.sh checks).
BUILD_PACKAGES=(
  cmake pkg-config
  qt6-base-dev qt6-charts-dev
  freeglut3-dev libglu1-mesa-dev libx11-dev
  libegl-dev libpng-dev
  libxlsxwriter-dev libtbb-dev nlohmann-json3-dev
  libacl1-dev libattr1-dev
  libglpk-dev
  debhelper
)
RUN_PACKAGES=(
  g++ make
  "${BUILD_PACKAGES[@]}"
  libgl1-mesa-dri libegl-mesa0
  fonts-dejavu-core qt6-translations-l10n
)
# scripts/package.sh: dpkg-buildpackage and debhelper, git for the files of
# the checkout, mergechanges (devscripts) for one .changes of source and
# binaries.
PACKAGE_PACKAGES=(
  "${RUN_PACKAGES[@]}"
  dpkg-dev file devscripts git
)
# scripts/test.sh builds with Ninja and links with lld.
TEST_PACKAGES=(
  "${PACKAGE_PACKAGES[@]}"
  ninja-build lld
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  fig2dev python3
  poppler-utils
  librsvg2-bin libxml2-utils w3c-sgml-lib
  clang libclang-rt-14-dev
  hyperfine
  lintian desktop-file-utils appstream man-db blhc
  clang-format python3-openpyxl
  acl attr
)

case "${1:-}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  package) wanted=("${PACKAGE_PACKAGES[@]}") ;;
  test) wanted=("${TEST_PACKAGES[@]}") ;;
  build) wanted=("${BUILD_PACKAGES[@]}") ;;
  *) echo "usage: $0 run|package|test [--list]" >&2; exit 2 ;;
esac
if [ "${2:-}" = --list ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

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
