#!/usr/bin/env bash
# `routemap --picture` draws what the window shows in its first frame: the
# window is captured on the display this runs on and compared pixel by pixel
# with the offscreen picture of the same size, which may differ from it on at
# most MOST_DIFFERING pixels (0 for a picture of one band).
# Usage: picture_matches_window.sh ROUTEMAP DATA_DIR WIDTH HEIGHT MOST_DIFFERING
set -u
routemap=$1 data=$2 width=$3 height=$4 most_differing=$5
work=$(mktemp -d)
viewer=
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null && wait "$viewer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/window" "$work/picture"
for d in window picture; do cp "$data/town.fig" "$data/mars.dat" "$work/$d/"; done

(cd "$work/window" && exec "$routemap" >stdout.txt) &
viewer=$!
window=
for _ in $(seq 1 150); do
  window=$(xdotool search --name '^Маршруты$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no viewer window appeared"; exit 1; }
# The window opens at 640 x 480; another size comes through a reshape, after
# which every frame is drawn as a first frame of that size would be.
if [ "${width}x${height}" != 640x480 ]; then
  xdotool windowsize "$window" "$width" "$height" || exit 1
fi

# Without input every frame equals the first: wait for a picture that is not
# black and that two captures agree on.
previous=
for _ in $(seq 1 100); do
  import -window "$window" "$work/shot.png" 2>/dev/null || { sleep 0.2; continue; }
  colours=$(convert "$work/shot.png" -format %k info:)
  sum=$(md5sum <"$work/shot.png")
  [ "$colours" -gt 1 ] && [ "$sum" = "$previous" ] && break
  previous=$sum
  sleep 0.2
done

(cd "$work/picture" && "$routemap" --picture frame.png --size "${width}x${height}" >stdout.txt) \
  || { echo "routemap --picture failed:"; cat "$work/picture/stdout.txt"; exit 1; }
size=$(identify -format '%wx%h' "$work/picture/frame.png")
[ "$size" = "${width}x${height}" ] || { echo "picture is $size, not ${width}x${height}"; exit 1; }

different=$(compare -metric AE "$work/shot.png" "$work/picture/frame.png" null: 2>&1)
echo "pixels that differ between window and picture: $different of $((width * height))," \
  "at most $most_differing allowed"
[[ "$different" =~ ^[0-9]+$ ]] && [ "$different" -le "$most_differing" ] || exit 1

# The picture's set-up writes what the window's writes, and prints the same
# lines but the drawing's bounding box, which belongs to the window.
for f in len.txt mat.csv; do
  cmp -s "$work/window/$f" "$work/picture/$f" || { echo "$f differs between window and picture"; exit 1; }
done
box='^-?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2}$'
grep -Eq "$box" "$work/window/stdout.txt" || { echo "the window printed no bounding box"; exit 1; }
grep -Ev "$box" "$work/window/stdout.txt" | cmp -s - "$work/picture/stdout.txt" \
  || { echo "stdout.txt differs between window and picture beyond the bounding box"; exit 1; }
echo "the same picture"
