#!/usr/bin/env bash
# Builds the Debian packages twice with scripts/package.sh (source package,
# the programs and their debug symbols) and checks them without installing
# them: the two builds give the same .deb files, hardening (hardening-check,
# blhc on the build log), debug symbols, file times, file list,
# dependencies, Debian's own checks (lintian --pedantic on source and
# binaries, desktop-file-validate, appstreamcli), and the programs and man
# pages unpacked into a scratch root, compared with this build's programs.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
source_dir=$1 build=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

changelog() { dpkg-parsechangelog -l "$source_dir/debian/changelog" -S "$1"; }
name=$(changelog Source)
debian_version=$(changelog Version)
arch=$(dpkg --print-architecture)

# build TOP: scripts/package.sh into TOP/package; prints the binary package's path.
build() {
  local deb
  if ! deb=$("$source_dir/scripts/package.sh" "$1" 2>"$scratch/package.log" | tail -n 1) || [ ! -f "$deb" ]; then
    tail -n 60 "$scratch/package.log" >&2
    echo "FAIL: scripts/package.sh produced no package in $1" >&2
    return 1
  fi
  echo "$deb"
}

# --- The packages, built twice: here, and in another folder with another
# umask (file modes of the copied sources), at another time. ---
deb=$(build "$build") || exit 1
out=$(dirname "$deb")
echo "package: $deb"
check "package file name" [ "$(basename "$deb")" = "${name}_${debian_version}_$arch.deb" ]
again=$(umask 0077 && build "$scratch/again") || exit 1
again=$(dirname "$again")
echo "checksums of the two builds:"
(cd "$out" && sha256sum -- *.deb) | tee "$scratch/first.sums"
(cd "$again" && sha256sum -- *.deb) | tee "$scratch/second.sums"
if ! cmp -s "$scratch/first.sums" "$scratch/second.sums"; then
  fail "the two builds' .deb files differ"
  for package in "$out"/*.deb; do
    base=$(basename "$package")
    cmp -s "$package" "$again/$base" && continue
    mkdir -p "$scratch/diff/1/$base" "$scratch/diff/2/$base"
    dpkg-deb -R "$package" "$scratch/diff/1/$base"
    dpkg-deb -R "$again/$base" "$scratch/diff/2/$base"
    diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$again/$base")
    diff -r "$scratch/diff/1/$base" "$scratch/diff/2/$base"
  done
fi

# --- What package.sh leaves: the source package, both binary packages and
# one .changes of them all. ---
ls "$out" | sort >"$scratch/results"
sort >"$scratch/expected" <<LIST
${name}-dbgsym_${debian_version}_$arch.deb
${name}_${debian_version}.debian.tar.xz
${name}_${debian_version}.dsc
${name}_${debian_version}_$arch.build
${name}_${debian_version}_$arch.buildinfo
${name}_${debian_version}_$arch.changes
${name}_${debian_version}_$arch.deb
${name}_${debian_version}_multi.changes
${name}_${debian_version}_source.buildinfo
${name}_${debian_version}_source.changes
${name}_${version}.orig.tar.xz
LIST
check "results of package.sh differ: $(diff "$scratch/expected" "$scratch/results" | tr '\n' ' ')" \
  cmp -s "$scratch/expected" "$scratch/results"
changes=$out/${name}_${debian_version}_multi.changes
check "one .changes of source and binaries" \
  [ "$(sed -n 's/^Architecture: //p' "$changes" | tr ' ' '\n' | sort | xargs)" = "$(printf '%s\n' source "$arch" | sort | xargs)" ]

# --- Debian's checks on source and binaries: no error and no warning. ---
echo "lintian --pedantic:"
check "lintian reports errors or warnings" \
  lintian --pedantic --display-info --fail-on error,warning "$changes"
echo "blhc:"
check "blhc: compiler or linker calls without the hardening flags" \
  blhc --all --debian --line-numbers "$out/${name}_${debian_version}_$arch.build"

# --- Every file time is the changelog's date. ---
epoch=$(changelog Timestamp)
stamp=$(TZ=UTC date -d "@$epoch" '+%F %T')
for package in "$out"/*.deb; do
  times=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
  check "$(basename "$package"): file times $(echo $times), not the changelog's $stamp" [ "$times" = "$stamp" ]
done

# --- File list: exactly these files, owned by root. ---
dpkg-deb -c "$deb" >"$scratch/contents"
grep -v '^d' "$scratch/contents" | awk '{ print $6 }' | sed 's|^\./|/|' | sort >"$scratch/files"
sort >"$scratch/expected" <<'LIST'
/usr/bin/buscalc
/usr/bin/routemap
/usr/libexec/kelvara-buses/buscalc-menu
/usr/share/applications/ru.kelvara.buscalc.desktop
/usr/share/doc/kelvara-buses/changelog.Debian.gz
/usr/share/doc/kelvara-buses/changelog.gz
/usr/share/doc/kelvara-buses/copyright
/usr/share/icons/hicolor/256x256/apps/ru.kelvara.buscalc.png
/usr/share/icons/hicolor/32x32/apps/ru.kelvara.buscalc.png
/usr/share/kelvara-buses/buscalc.hlp
/usr/share/kelvara-buses/mars.dat
/usr/share/kelvara-buses/town.fig
/usr/share/lintian/overrides/kelvara-buses
/usr/share/man/man1/buscalc.1.gz
/usr/share/man/man1/routemap.1.gz
/usr/share/metainfo/ru.kelvara.buscalc.metainfo.xml
LIST
check "file list (dpkg-deb -c) differs: $(diff "$scratch/expected" "$scratch/files" | tr '\n' ' ')" \
  cmp -s "$scratch/expected" "$scratch/files"
for package in "$out"/*.deb; do
  check "$(basename "$package"): files not owned by root/root" \
    [ -z "$(dpkg-deb -c "$package" | awk '$2 != "root/root"')" ]
done

# --- Dependencies, as dpkg-shlibdeps found them. ---
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libglut3 libglu1 libc6 libstdc++6 fonts-dejavu-core; do
  check "Depends lacks $package" grep -q "\b$package\b" <<<"$depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
programs=("$root/usr/bin/buscalc" "$root/usr/bin/routemap" "$root/usr/libexec/kelvara-buses/buscalc-menu")

# --- Hardening, debug symbols: each program hardened and stripped, its
# debug information in the -dbgsym package under its build id. ---
# Control-flow protection is marked in a program only when every object it
# is linked from is marked; a program of this toolchain shows whether its C
# start files are.
cf_protection=()
echo 'int main(void) { return 0; }' | gcc -x c -fcf-protection -o "$scratch/probe" -
if ! readelf -n "$scratch/probe" | grep -q 'x86 feature: IBT, SHSTK'; then
  echo "control-flow protection cannot apply: this toolchain's C start files (Scrt1.o, crti.o," \
       "crtn.o) lack the IBT and SHSTK marks, so the linker drops them from every program"
  cf_protection=(--nocfprotection)
fi
dbgsym=$out/${name}-dbgsym_${debian_version}_$arch.deb
dpkg-deb -c "$dbgsym" | awk '{ print $6 }' | sed 's|^\./|/|' >"$scratch/dbgsym.files"
for program in "${programs[@]}"; do
  program_name=${program#"$root"}
  check "hardening-check $program_name" hardening-check "${cf_protection[@]}" "$program"
  sections=$(readelf -S -W "$program")
  for section in .comment .debug_info .symtab; do
    check "$program_name keeps the section $section" [ -z "$(grep -F " $section " <<<"$sections")" ]
  done
  id=$(readelf -n "$program" | sed -n 's/^ *Build ID: //p')
  check "$program_name: no debug file for build id '$id' in the -dbgsym package" \
    grep -qx "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" "$scratch/dbgsym.files"
done

# --- The menu entry, icons and metainfo: Debian's checks. ---
desktop=$root/usr/share/applications/ru.kelvara.buscalc.desktop
# Hints count too: one of them is an entry that shows up in two menus.
validation=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$validation" ] \
  || fail "desktop-file-validate: $validation"
# A key of the entry itself, not of one of its actions.
entry() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$desktop"; }
check "menu entry categories" [ "$(entry Categories)" = "Education;Economy;" ]
check "menu entry has no English name" [ -n "$(entry Name)" ]
check "menu entry has no Russian name" [ -n "$(entry 'Name\[ru\]')" ]
check "menu entry starts the packaged launcher" [ -x "$root$(entry Exec)" ]
check "menu action opens the route planner" \
  [ "$(sed -n '/^\[Desktop Action routes\]/,/^\[/s/^Exec=//p' "$desktop")" = "$(entry Exec) --routes" ]
check "menu action opens the variants window" \
  [ "$(sed -n '/^\[Desktop Action variants\]/,/^\[/s/^Exec=//p' "$desktop")" = "$(entry Exec) --variants" ]
check "menu entry's icon is not named after the application id" \
  [ "$(entry Icon)" = "$(basename "$desktop" .desktop)" ]
for size in 32 256; do
  check "${size}x$size icon of the menu entry" grep -q "PNG image data, $size x $size" \
    <<<"$(file "$root/usr/share/icons/hicolor/${size}x$size/apps/$(entry Icon).png")"
done
check "appstreamcli validate" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml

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
