#!/usr/bin/env bash
# End to end on an X display: buscalc from the shipping folder, started in a
# folder that holds the town, calculates with its default fields; its results
# window's "Визуализировать маршруты" opens the route viewer, which draws the
# town of that folder and writes its export files there.
# Usage: calculator_opens_viewer.sh SHIP_DIR   (run under with-xvfb.sh)
set -u
ship=$(cd "$1" && pwd) || exit 1
work=$(mktemp -d)
calc_pid=
cleanup() {
  [ -n "$calc_pid" ] && kill "$calc_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "buscalc and viewer output:" >&2
  cat "$work/buscalc.out" >&2
  exit 1
}

# window_named TITLE: waits for the window and prints its id.
. "$(dirname "$0")/../../support/x_windows.sh"

# The UTF-8 title that desktops show (xdotool's search reads only WM_NAME).
utf8_title() {
  xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Clicks the middle of a control given by its left, top, width and height
# within the window's client area.
click_control() {
  xdotool mousemove --window "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1
}

cp "$ship/town.fig" "$ship/mars.dat" "$work/"
cd "$work"
# On a real X display Qt's keyboard set-up (libxkbcommon-x11) hands strndup
# a buffer without a terminating NUL, which strict string checking of the
# sanitizer build reports although strndup stops at its length.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" QT_QPA_PLATFORM=xcb "$ship/buscalc" >"$work/buscalc.out" 2>&1 &
calc_pid=$!

input=$(window_named "^Экономическая задача$") || fail "the input form did not show"
[ "$(utf8_title "$input")" = "Экономическая задача" ] || fail "the input form's title is \"$(utf8_title "$input")\""
click_control "$input" 160 408 233 25 # "Рассчитать"
results=$(window_named "^Результаты расчета$") || fail "the results form did not show"
[ "$(utf8_title "$results")" = "Результаты расчета" ] || fail "the results form's title is \"$(utf8_title "$results")\""
click_control "$results" 216 458 233 25 # "Визуализировать маршруты"
viewer=$(window_named "^Маршруты$") || fail "the viewer window did not show"

# The viewer draws the town: yellow block numbers on black.
yellow=0
for _ in $(seq 1 100); do
  import -window "$viewer" "$work/viewer.png" 2>/dev/null
  yellow=$(convert "$work/viewer.png" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0)
  [ "${yellow:-0}" -gt 50 ] && break
  sleep 0.1
done
[ "${yellow:-0}" -gt 50 ] || fail "the viewer shows no block numbers"

# ... from the calculator's working folder, where it also writes its files.
for _ in $(seq 1 100); do
  [ -s len.txt ] && [ -s mat.csv ] && break
  sleep 0.1
done
[ "$(wc -l <len.txt)" -eq 6 ] || fail "len.txt was not written in the working folder"
[ -s mat.csv ] || fail "mat.csv was not written in the working folder"

# The viewer ends on Esc, independently of the calculator, which keeps running.
xdotool windowfocus --sync "$viewer" key Escape
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Маршруты$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Маршруты$' >/dev/null 2>&1 && fail "the viewer did not end on Esc"
kill -0 "$calc_pid" 2>/dev/null || fail "buscalc ended with the viewer"
echo "buscalc opened the viewer on the town of its working folder ($yellow yellow pixels)"
