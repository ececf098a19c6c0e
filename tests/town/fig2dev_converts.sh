#!/bin/sh
# Converts an XFig drawing to PNG and fails on any complaint of fig2dev.
# Usage: fig2dev_converts.sh FIG2DEV DRAWING.fig
set -u
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1" -L png "$2" "$out/drawing.png" 2>"$out/complaints"
status=$?
if [ $status -ne 0 ] || [ -s "$out/complaints" ] || [ ! -s "$out/drawing.png" ]; then
  echo "fig2dev exit status $status"
  cat "$out/complaints"
  exit 1
fi
