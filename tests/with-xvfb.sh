#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, so window tests can run
# side by side and without a desktop. Usage: with-xvfb.sh COMMAND [ARGS...]
set -u
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
if ! [ -s "$tmp/display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$tmp/xvfb.log" >&2
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
  exit 1
fi
export DISPLAY=":$(cat "$tmp/display")"
unset WAYLAND_DISPLAY
# Window names are Cyrillic, and xprop and xdotool read and write them in the
# locale's encoding: a UTF-8 locale, whatever the caller's environment had.
export LC_ALL=C.UTF-8
"$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -rf "$tmp"
exit $status
