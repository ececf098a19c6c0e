#!/usr/bin/env bash
# debian/ says what the CMake project says: the version (with a Debian
# revision), the package's name and its maintainer; and debian/control's
# Build-Depends are what scripts/packages.sh installs for building, so a
# library added to the one and not the other fails here, not on a clean
# build machine.
# Usage: debian_agrees.sh SOURCE_DIR VERSION PACKAGE_NAME MAINTAINER
set -uo pipefail
source_dir=$1 version=$2 name=$3 maintainer=$4
debian=$source_dir/debian

changelog() { dpkg-parsechangelog -l "$debian/changelog" -S "$1"; }
# A field of debian/control's source paragraph, or of its only binary package.
control() {
  perl -MDpkg::Control::Info -e '
    my $info = Dpkg::Control::Info->new($ARGV[0]);
    my $para = $ARGV[1] eq "source" ? $info->get_source() : $info->get_pkg_by_idx(1);
    print $para->{$ARGV[2]} // "";' "$debian/control" "$1" "$2"
}
copyright() { sed -n "s/^$1: //p" "$debian/copyright" | head -n 1; }
# The packages Build-Depends names, one a line, sorted; debhelper-compat is
# debhelper's.
build_depends() {
  perl -MDpkg::Control::Info -MDpkg::Deps -e '
    my $deps = Dpkg::Control::Info->new($ARGV[0])->get_source()->{"Build-Depends"};
    deps_iterate(deps_parse($deps), sub { print $_[0]->{package}, "\n"; 1 });' "$debian/control" \
    | sed 's/^debhelper-compat$/debhelper/' | sort -u
}

debian_version=$(changelog Version)
upstream=${debian_version#*:}
revision=
case $upstream in *-*) revision=${upstream##*-} upstream=${upstream%-*} ;; esac

failures=0
# row WHAT ACTUAL EXPECTED
row() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}
row "upstream version in debian/changelog" "$upstream" "$version"
row "Debian revision in debian/changelog ($debian_version)" "${revision:+present}" present
row "source name in debian/changelog" "$(changelog Source)" "$name"
row "maintainer of the newest debian/changelog entry" "$(changelog Maintainer)" "$maintainer"
row "Source in debian/control" "$(control source Source)" "$name"
row "Package in debian/control" "$(control binary Package)" "$name"
row "Maintainer in debian/control" "$(control source Maintainer)" "$maintainer"
row "Upstream-Name in debian/copyright" "$(copyright Upstream-Name)" "$name"
row "Upstream-Contact in debian/copyright" "$(copyright Upstream-Contact)" "$maintainer"
row "debian/control Build-Depends against scripts/packages.sh build" \
  "$(build_depends | tr '\n' ' ')" "$("$source_dir/scripts/packages.sh" build --list | sort -u | tr '\n' ' ')"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "debian/ agrees with the CMake project and scripts/packages.sh"
