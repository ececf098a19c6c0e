#!/usr/bin/env bash
# The OPTIONS section of each man page against the rows that make the
# program's usage text: every option and mode word the usage names has an
# entry of its own in OPTIONS, and OPTIONS has no entry the usage lacks.
# Usage: man_options.sh BUSCALC ROUTEMAP BUSCALC_PAGE ROUTEMAP_PAGE
set -uo pipefail
buscalc=$1 routemap=$2 buscalc_page=$3 routemap_page=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The option words of a usage text, one a line.
usage_words() { grep -o -- '--[a-z][a-z-]*' | sort -u; }

# The tags of the entries of a rendered page's OPTIONS section: a tag line
# stands 7 columns in; its first word is the option.
option_tags() {
  MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$1" 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' |
    awk '/^[A-Z]/ { section = $0; next }
         section == "OPTIONS" && /^       --/ { print $1 }' |
    sed 's/=.*//' | sort -u
}

compare() {  # program page usage-file
  local program=$1 page=$2 usage=$3
  usage_words <"$usage" >"$scratch/$program.usage"
  option_tags "$page" >"$scratch/$program.man"
  [ -s "$scratch/$program.usage" ] || fail "$program: no option words in its usage text"
  while read -r word; do fail "$program(1) has no OPTIONS entry for $word"; done \
    < <(comm -23 "$scratch/$program.usage" "$scratch/$program.man")
  while read -r word; do fail "$program(1) describes $word, which its usage text does not name"; done \
    < <(comm -13 "$scratch/$program.usage" "$scratch/$program.man")
}

# buscalc's usage is its --help; routemap prints its usage for a mode word
# with a wrong word after it.
QT_QPA_PLATFORM=offscreen "$buscalc" --help >"$scratch/buscalc.help" || fail "buscalc --help"
"$routemap" --check extra-word 2>"$scratch/routemap.help" >/dev/null
[ $? -eq 2 ] || fail "routemap --check extra-word: exit status is not 2"

compare buscalc "$buscalc_page" "$scratch/buscalc.help"
compare routemap "$routemap_page" "$scratch/routemap.help"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every option of both usage texts has its man page entry"
