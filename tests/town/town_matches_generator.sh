#!/bin/sh
# The shipped town is what its generator draws: regenerates it into a scratch
# folder and compares. Usage: town_matches_generator.sh PYTHON SOURCE_DIR
set -u
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1" "$2/tools/make_town.py" "$out" >/dev/null || exit 1
cmp "$out/town.fig" "$2/data/town.fig" && cmp "$out/mars.dat" "$2/data/mars.dat"
