#!/usr/bin/env bash
# Measures the viewer window under Xvfb with Mesa's software GL, against the
# bare freeglut program next to this script:
#  (a) start to first frame (hyperfine; the preloaded frame counter ends each
#      run at its first glutSwapBuffers);
#  (b) frames drawn in 5 s while the left button spins the drawing.
# Usage: bench/window/run.sh [BUILD_DIR]   (default: build; needs BUSES_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${BENCH_WINDOW_DISPLAY_READY:-}" ]; then
  exec env BENCH_WINDOW_DISPLAY_READY=1 "$root/tests/with-xvfb.sh" "$0" "$build"
fi

routemap=$build/bin/routemap
bare=$build/bench/window/bare_window
shim=$build/bench/window/libframe_counter.so
for f in "$routemap" "$bare" "$shim"; do
  [ -e "$f" ] || { echo "missing $f: build the targets routemap, bare_window and frame_counter" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bin/town.fig" "$build/bin/mars.dat" "$work/"
cd "$work"

echo "== (a) start to first frame"
hyperfine --style basic --warmup 3 --runs 30 --export-csv first.csv \
  -n routemap "env LD_PRELOAD=$shim FRAME_COUNTER_MODE=first $routemap" \
  -n bare "env LD_PRELOAD=$shim FRAME_COUNTER_MODE=first $bare"
awk -F, 'NR > 1 { mean[$1] = $2 } END {
  printf "routemap / bare start-to-first-frame: %.2f (target <= 1.30)\n", mean["routemap"] / mean["bare"] }' first.csv

# Starts a program with the frame counter, holds the left button on its window
# once it shows, and prints the number of frames of a 5 s span.
count_frames() {
  local name=$1 title=$2 program=$3
  env LD_PRELOAD="$shim" FRAME_COUNTER_MODE=count FRAME_COUNTER_SKIP_MS=1500 FRAME_COUNTER_SECONDS=5 \
    FRAME_COUNTER_OUT="$work/$name.count" "$program" >/dev/null &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  xdotool mousemove --window "$window" 320 240 mousedown 1
  wait "$pid" || true
  xdotool mouseup 1 || true
  local frames
  frames=$(awk '{ print $1 }' "$work/$name.count")
  echo "$name: $(cat "$work/$name.count"), $((frames / 5)) frames per second"
}

echo "== (b) frames in 5 s, left button held (spinning)"
count_frames routemap "Маршруты" "$routemap"
count_frames bare "bare" "$bare"
