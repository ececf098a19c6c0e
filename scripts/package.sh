#!/usr/bin/env bash
# Builds the Debian source package and the binary packages (the programs and
# their debug symbols) with dpkg-buildpackage, and prints the binary
# package's path as the last line.
# Usage: scripts/package.sh            -- results in build/package/
#        scripts/package.sh OUT_DIR    -- results in OUT_DIR/package/
# The build runs in a copy of the checkout's files (tracked ones and new ones
# git does not ignore, as they stand), so the checkout stays as it is. The
# results: the .orig.tar.xz, .debian.tar.xz and .dsc, both .deb files, their
# .buildinfo, and one .changes of all of them (<name>_<version>_multi.changes).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh package >&2

top=${1:-build}
mkdir -p "$top"
top=$(cd "$top" && pwd)
name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
arch=$(dpkg --print-architecture)
# File times in the packages: the date of the newest changelog entry.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
export SOURCE_DATE_EPOCH

git rev-parse --is-inside-work-tree >/dev/null 2>&1 \
  || { echo "package.sh: $(pwd) is not a git checkout; the package is made of its files" >&2; exit 1; }
out=$top/package
tree=$out/$name-$upstream
rm -rf "$out"
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard \
  | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
  | tar --null -T - -cf - | tar -xf - -C "$tree"
# The upstream tarball: the same files without debian/, in a stable order,
# owner and time.
tar -C "$out" --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --exclude="$name-$upstream/debian" \
    -cJf "$out/${name}_$upstream.orig.tar.xz" "$name-$upstream"

log=$out/${name}_${version}_$arch.build
# The log (kept for blhc, which checks each compiler call's flags) also goes
# to standard error.
(
  cd "$tree"
  dpkg-buildpackage -us -uc -S
  dpkg-buildpackage -us -uc -b -J"$(nproc)"
) 2>&1 | tee "$log" >&2 || { echo "package.sh: dpkg-buildpackage failed (log: $log)" >&2; exit 1; }
rm -rf "$tree"
(cd "$out" && mergechanges -f "${name}_${version}_source.changes" "${name}_${version}_$arch.changes" >&2)

deb=$out/${name}_${version}_$arch.deb
[ -f "$deb" ] || { echo "package.sh: no package $deb" >&2; exit 1; }
echo "$deb"
