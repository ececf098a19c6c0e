#!/usr/bin/env bash
# Draws buscalc's pictures with ImageMagick: the results form's logo
# (182 x 182 colour JPEG) and the application icon (32 x 32, 16 colours,
# and a 256 x 256 rendering of it for the desktop menu).
# Usage: tools/make_assets.sh [FOLDER]   (writes into FOLDER, default assets/)
set -euo pipefail
mkdir -p "${1:-$(dirname "$0")/../assets}"
cd "${1:-$(dirname "$0")/../assets}"

# Logo: a yellow university bus on a road under a blue sky.
convert -size 182x182 gradient:'#7ec8f0-#e8f6ff' \
  -fill '#5a5a5a' -draw 'rectangle 0,132 181,181' \
  -fill '#f0f0f0' -draw 'rectangle 10,154 40,158 rectangle 70,154 100,158 rectangle 130,154 160,158' \
  -fill '#f2b705' -stroke '#5c4300' -strokewidth 2 \
  -draw 'roundrectangle 14,58 168,138 14,14' \
  -fill '#bfe6ff' -stroke '#2d4a5c' -strokewidth 2 \
  -draw 'rectangle 26,70 52,98 rectangle 60,70 86,98 rectangle 94,70 120,98' \
  -draw 'rectangle 130,70 156,124' \
  -fill '#c0392b' -stroke none -draw 'rectangle 16,104 124,110' \
  -fill '#222222' -stroke '#111111' -strokewidth 1 \
  -draw 'circle 46,138 46,155 circle 136,138 136,155' \
  -fill '#9a9a9a' -draw 'circle 46,138 46,145 circle 136,138 136,145' \
  -fill '#fff7a0' -stroke '#5c4300' -draw 'rectangle 160,116 167,124' \
  -fill '#1b3a6b' -stroke none -font DejaVu-Sans-Bold -pointsize 20 \
  -annotate +52+40 'ВУЗ' \
  -quality 92 -strip logo.jpg

# Icon: the same bus seen from the side, drawn on a 32-unit grid. Scale s
# maps each unit to an s x s block of pixels (unit centres to block centres),
# so every size is a rendering of the one design.
icon() {
  local s=$1 offset
  offset=$(awk "BEGIN { print ($1 - 1) / 2 }")
  local a="affine $s,0,0,$s,$offset,$offset"
  convert -size $((32 * s))x$((32 * s)) xc:'#7ec8f0' \
    -fill '#404040' -draw "$a rectangle -1,26 32,32" \
    -fill '#f2b705' -stroke '#5c4300' -strokewidth 1 -draw "$a roundrectangle 1,9 30,25 3,3" \
    -fill '#bfe6ff' -stroke '#2d4a5c' -draw "$a rectangle 4,12 9,17 rectangle 11,12 16,17 rectangle 18,12 23,17 rectangle 25,12 28,22" \
    -fill '#c0392b' -stroke none -draw "$a rectangle 2,19 23,20" \
    -fill '#101010' -draw "$a circle 8,25 8,28 circle 24,25 24,28" \
    "${@:2}"
}
# The window's icon: 32 x 32, reduced to a 16-colour palette.
icon 1 +dither -colors 16 -type Palette -define png:bit-depth=4 -strip PNG8:buscalc-icon.png
# The menu's larger icon: 256 x 256, full colour.
icon 8 -depth 8 -strip buscalc-icon-256.png
identify logo.jpg buscalc-icon.png buscalc-icon-256.png
