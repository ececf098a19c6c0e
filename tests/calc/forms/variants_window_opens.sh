#!/usr/bin/env bash
# End to end on an X display: the ways the variants window opens. buscalc
# from the shipping folder, in a folder that holds the town:
#   - Ctrl+B on the input form opens it beside the form;
#   - "--variants" opens it instead of the input form;
#   - "--variants FILE.json" opens it with the file, and a file that does
#     not read is told in a message box.
# Usage: variants_window_opens.sh SHIP_DIR   (run under with-xvfb.sh)
set -u
ship=$(cd "$1" && pwd) || exit 1
work=$(mktemp -d)
calc_pid=
stop() {
  [ -n "$calc_pid" ] && kill "$calc_pid" 2>/dev/null && wait "$calc_pid" 2>/dev/null
  calc_pid=
}
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  cat "$work/buscalc.out" >&2
  failures=$((failures + 1))
}

# window_named TITLE: waits for the window and prints its id.
. "$(dirname "$0")/../../support/x_windows.sh"

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

start() {
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" QT_QPA_PLATFORM=xcb \
    "$ship/buscalc" "$@" >"$work/buscalc.out" 2>&1 &
  calc_pid=$!
}

cp "$ship/town.fig" "$ship/mars.dat" "$work/"
cd "$work" || exit 1
printf '{"variants": [{"name": "10 автобусов", "inputs": {"bus-count": "10"}}]}\n' >good.json
printf '{"variants": [{"name": "a", "inputs": {"bus-cout": "10"}}]}\n' >bad.json

# From the input form's shortcut, the form staying open.
start
if input=$(window_named "^Экономическая задача$"); then
  xdotool windowfocus --sync "$input" key ctrl+b
  window_named "^Варианты$" >/dev/null || fail "Ctrl+B on the input form opened no variants window"
  shown "^Экономическая задача$" || fail "the input form closed when the variants window opened"
else
  fail "the input form did not show"
fi
stop

# name | arguments | a message box is expected
while IFS='|' read -r name arguments box; do
  # shellcheck disable=SC2086
  start $arguments
  window_named "^Варианты( — .*)?$" >/dev/null || { fail "$name: no variants window"; stop; continue; }
  shown "^Экономическая задача$" && fail "$name: the input form showed as well"
  if [ "$box" = yes ]; then
    window_named "^Kelvara$" >/dev/null || fail "$name: no message box"
  else
    sleep 1
    shown "^Kelvara$" && fail "$name: a message box showed"
  fi
  stop
done <<'ROWS'
no file|--variants|no
a file that reads|--variants good.json|no
a file with an unknown key|--variants bad.json|yes
a file that is not there|--variants none.json|yes
ROWS

[ "$failures" -eq 0 ] || exit 1
echo "the variants window opens from the form, alone and with a file"
