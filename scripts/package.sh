#!/usr/bin/env bash
# Builds the Debian package kelvara-buses_<version>_amd64.deb with CPack and
# prints its path as the last line.
# Usage: scripts/package.sh            -- configures and builds build/ first
#        scripts/package.sh BUILD_DIR  -- packages that build as it stands
#                                        (its package_contents target built)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh package

if [ $# -eq 0 ]; then
  build=build
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >&2
  cmake --build "$build" -j "$(nproc)" --target package_contents >&2
else
  build=$1
fi
build=$(cd "$build" && pwd)

# The programs name their installed folders as configured: they must be the
# package's.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ "$prefix" != /usr ]; then
  echo "package.sh: $build was configured for $prefix; a Debian package installs under /usr" \
       "(cmake -DCMAKE_INSTALL_PREFIX=/usr $build)" >&2
  exit 1
fi

out=$build/package
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >&2
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: no package in $out" >&2; exit 1; }
echo "${debs[0]}"
