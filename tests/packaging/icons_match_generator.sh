#!/bin/sh
# The shipped icons are what tools/make_assets.sh draws, the larger one
# included: redraws them into a scratch folder and compares.
# Usage: icons_match_generator.sh SOURCE_DIR
set -u
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1/tools/make_assets.sh" "$out" >/dev/null || exit 1
status=0
for icon in buscalc-icon.png buscalc-icon-256.png; do
  cmp "$out/$icon" "$1/assets/$icon" || status=1
done
exit $status
