#!/usr/bin/env bash
# Builds the Debian package from this build with scripts/package.sh and checks
# it without installing it: file list, dependencies, Debian's own checks
# (desktop-file-validate, appstreamcli, lintian), and the programs and man
# pages unpacked into a scratch root.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
source_dir=$1 build=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

# --- The package, built once from this build. ---
if ! deb=$("$source_dir/scripts/package.sh" "$build" 2>"$scratch/package.log" | tail -n 1) || [ ! -f "$deb" ]; then
  cat "$scratch/package.log"
  echo "FAIL: scripts/package.sh produced no package"
  exit 1
fi
echo "package: $deb"
check "package file name" [ "$(basename "$deb")" = "kelvara-buses_${version}_amd64.deb" ]

# --- File list: exactly these files, owned by root. ---
dpkg-deb -c "$deb" >"$scratch/contents"
grep -v '^d' "$scratch/contents" | awk '{ print $6 }' | sed 's|^\./|/|' | sort >"$scratch/files"
sort >"$scratch/expected" <<'LIST'
/usr/bin/buscalc
/usr/bin/routemap
/usr/libexec/kelvara-buses/buscalc-menu
/usr/share/applications/ru.kelvara.buscalc.desktop
/usr/share/doc/kelvara-buses/changelog.gz
/usr/share/doc/kelvara-buses/copyright
/usr/share/icons/hicolor/256x256/apps/buscalc.png
/usr/share/icons/hicolor/32x32/apps/buscalc.png
/usr/share/kelvara-buses/buscalc.hlp
/usr/share/kelvara-buses/mars.dat
/usr/share/kelvara-buses/town.fig
/usr/share/man/man1/buscalc.1.gz
/usr/share/man/man1/routemap.1.gz
/usr/share/metainfo/ru.kelvara.buscalc.metainfo.xml
LIST
check "file list (dpkg-deb -c) differs: $(diff "$scratch/expected" "$scratch/files" | tr '\n' ' ')" \
  cmp -s "$scratch/expected" "$scratch/files"
check "files not owned by root/root" [ -z "$(awk '$2 != "root/root"' "$scratch/contents")" ]

# --- Dependencies, as dpkg-shlibdeps found them. ---
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libglut3 libglu1 libc6 libstdc++6 fonts-dejavu-core; do
  check "Depends lacks $package" grep -q "\b$package\b" <<<"$depends"
done

# --- Debian's checks. ---
root=$scratch/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/ru.kelvara.buscalc.desktop
check "desktop-file-validate" desktop-file-validate "$desktop"
# A key of the entry itself, not of one of its actions.
entry() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$desktop"; }
check "menu entry categories" [ "$(entry Categories)" = "Education;Office;" ]
check "menu entry has no English name" [ -n "$(entry Name)" ]
check "menu entry has no Russian name" [ -n "$(entry 'Name\[ru\]')" ]
check "menu entry starts the packaged launcher" [ -x "$root$(entry Exec)" ]
check "menu action opens the route planner" \
  [ "$(sed -n '/^\[Desktop Action routes\]/,/^\[/s/^Exec=//p' "$desktop")" = "$(entry Exec) --routes" ]
check "menu entry's icon is in the package" [ -f "$root/usr/share/icons/hicolor/32x32/apps/$(entry Icon).png" ]
for size in 32 256; do
  check "${size}x$size icon" grep -q "PNG image data, $size x $size" \
    <<<"$(file "$root/usr/share/icons/hicolor/${size}x$size/apps/buscalc.png")"
done
check "appstreamcli validate" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml
echo "lintian:"
check "lintian reports errors" lintian --fail-on error --display-info "$deb"

# --- The programs, run from the unpacked root. ---
bin=$root/usr/bin
check "buscalc --version" [ "$(QT_QPA_PLATFORM= DISPLAY= "$bin/buscalc" --version)" = "buscalc $version" ]
check "routemap --version" [ "$(DISPLAY= "$bin/routemap" --version)" = "routemap $version" ]
for format in --json ""; do
  packaged=$(DISPLAY= "$bin/buscalc" --batch $format --students 500 --class-start 07:45)
  check "buscalc --batch $format exit status" [ $? -eq 0 ]
  built=$("$build/bin/buscalc" --batch $format --students 500 --class-start 07:45)
  check "buscalc --batch $format report differs from the build's" [ "$packaged" = "$built" ]
done
mkdir -p "$scratch/packaged" "$scratch/built"
cp "$root/usr/share/kelvara-buses/town.fig" "$root/usr/share/kelvara-buses/mars.dat" "$scratch/packaged/"
cp "$build/bin/town.fig" "$build/bin/mars.dat" "$scratch/built/"
(cd "$scratch/packaged" && DISPLAY= "$bin/routemap" --export >stdout) || fail "routemap --export exit status"
(cd "$scratch/built" && "$build/bin/routemap" --export >stdout) || fail "build's routemap --export"
for file in len.txt mat.csv stdout; do
  check "routemap --export: $file missing or differs from the build's" \
    cmp -s "$scratch/built/$file" "$scratch/packaged/$file"
done
check "routemap --export wrote nothing" [ -s "$scratch/packaged/mat.csv" ]

# --- Man pages: render without warnings and cover every option. ---
render() { MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/man1/$1.1.gz" 2>"$scratch/$1.warnings"; }
for page in buscalc routemap; do
  render "$page" >"$scratch/$page.txt" || fail "man -l $page.1.gz"
  check "$page(1) renders with warnings: $(cat "$scratch/$page.warnings")" [ ! -s "$scratch/$page.warnings" ]
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES; do
    check "$page(1) lacks the section $section" grep -q "^$section" "$scratch/$page.txt"
  done
done
# Rendering may hyphenate a long option at a line end; join such words first.
manText() { sed -e ':a' -e '/‐$/{N;s/‐\n *//;ba' -e '}' "$scratch/$1.txt"; }
for option in $("$bin/buscalc" --help | grep -o -- '--[a-z-]*' | sort -u) --version; do
  check "buscalc(1) does not cover $option" grep -q -- "$option\b" <<<"$(manText buscalc)"
done
for option in --export --version; do
  check "routemap(1) does not cover $option" grep -q -- "$option\b" <<<"$(manText routemap)"
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all package checks passed"
