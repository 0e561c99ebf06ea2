#!/usr/bin/env bash
# Draws the toolbar images of the language library with ImageMagick: a normal set of
# 16-pixel images for toolbar 128 and a larger set of 24-pixel images for toolbar 151.
# Each image is drawn on a 16-unit canvas and scaled, so both sets show the same picture.
# Run it from anywhere after changing a drawing; the PNG files it writes are committed.
set -euo pipefail
cd "$(dirname "$0")/toolbar"

# draw SIZE FILE MVG: renders the MVG drawing, given in 16 units, at SIZE pixels.
draw() {
  local size=$1 file=$2 mvg=$3
  local scale
  scale=$(awk -v s="$size" 'BEGIN { printf "%.4f", s / 16 }')
  convert -size "${size}x${size}" xc:none -strokewidth 1 \
    -draw "scale ${scale},${scale} ${mvg}" \
    -define png:exclude-chunks=date,time -strip "PNG32:${file}"
}

# New code page: a sheet with a folded corner and a green plus.
new_page='
  fill white stroke "#505050" stroke-width 1
  path "M 2.5,0.5 L 9.5,0.5 L 13.5,4.5 L 13.5,15.5 L 2.5,15.5 Z"
  fill "#d8d8d8" path "M 9.5,0.5 L 9.5,4.5 L 13.5,4.5 Z"
  stroke "#8090a0" line 4.5,6.5 10.5,6.5 line 4.5,9.5 8.5,9.5
  stroke none fill "#1e9e3e"
  rectangle 10,9 12,16 rectangle 7.5,11.5 14.5,13.5
  fill none stroke "#0f6f27" stroke-width 0.6
  path "M 10,9 L 12,9 L 12,11.5 L 14.5,11.5 L 14.5,13.5 L 12,13.5 L 12,16 L 10,16 L 10,13.5 L 7.5,13.5 L 7.5,11.5 L 10,11.5 Z"'

# Save: a disk with its shutter and label.
save='
  fill "#2f5fa8" stroke "#1c3a6a" stroke-width 1
  path "M 1.5,1.5 L 12.5,1.5 L 14.5,3.5 L 14.5,14.5 L 1.5,14.5 Z"
  fill "#e8eef6" stroke none rectangle 4,2 12,7
  fill "#2f5fa8" rectangle 9,3 11,6
  fill white stroke "#1c3a6a" stroke-width 0.8 rectangle 3.5,9.5 12.5,14.5
  stroke "#9aa6b4" stroke-width 0.8 line 5,11.5 11,11.5 line 5,13 11,13'

# letter_e X: the letter E, 4 units wide, between rows 3 and 12, starting at column X.
letter_e() {
  awk -v x="$1" 'BEGIN { printf "line %.2f,3 %.2f,12.5 line %.2f,3.5 %.2f,3.5 line %.2f,7.75 %.2f,7.75 line %.2f,12 %.2f,12", x, x, x, x+4, x, x+3, x, x+4 }'
}
# letter_a X: the letter A, 5 units wide, starting at column X.
letter_a() {
  local x=$1
  awk -v x="$x" 'BEGIN { printf "line %.2f,12.5 %.2f,3 line %.2f,3 %.2f,12.5 line %.2f,9 %.2f,9", x, x+2.5, x+2.5, x+5, x+1.2, x+3.8 }'
}
arrow='stroke "#404040" stroke-width 1.3 line 6.5,7.75 9.5,7.75
  fill "#404040" stroke none polygon 8.8,5.9 10.8,7.75 8.8,9.6'

# EBCDIC to ANSI: a blue E, an arrow, a red A, over a small table.
e_to_a="
  fill \"#f4f4f4\" stroke \"#9a9a9a\" stroke-width 0.8 rectangle 0.5,14 15.5,15.5
  line 4.5,14 4.5,15.5 line 8,14 8,15.5 line 11.5,14 11.5,15.5
  fill none stroke-linecap square stroke \"#1f5fbf\" stroke-width 1.6 $(letter_e 1.5)
  $arrow
  fill none stroke \"#c0392b\" stroke-width 1.6 $(letter_a 10.5)"

# ANSI to EBCDIC: a red A, an arrow, a blue E.
a_to_e="
  fill \"#f4f4f4\" stroke \"#9a9a9a\" stroke-width 0.8 rectangle 0.5,14 15.5,15.5
  line 4.5,14 4.5,15.5 line 8,14 8,15.5 line 11.5,14 11.5,15.5
  fill none stroke-linecap square stroke \"#c0392b\" stroke-width 1.6 $(letter_a 0.5)
  $arrow
  fill none stroke \"#1f5fbf\" stroke-width 1.6 $(letter_e 11.5)"

# Test text: a line of text, an arrow down to a row of bytes, one of them marked.
test_text='
  fill white stroke "#505050" stroke-width 1 rectangle 0.5,0.5 15.5,15.5
  fill none stroke "#1f5fbf" stroke-width 1.4 line 2.5,3.5 6,3.5 line 7.5,3.5 13.5,3.5
  stroke "#404040" stroke-width 1.2 line 8,5.5 8,8.5
  fill "#404040" stroke none polygon 6.2,7.8 9.8,7.8 8,10
  fill "#f4f4f4" stroke "#9a9a9a" stroke-width 0.8 rectangle 1.5,11 14.5,14.5
  fill "#ffb0b0" stroke "#a01010" stroke-width 0.8 rectangle 5.5,11 9.5,14.5
  fill none stroke "#a01010" stroke-width 0.8 line 6,15 9,15'

for pair in 128:16 151:24; do
  id=${pair%%:*}
  size=${pair##*:}
  mkdir -p "$id"
  draw "$size" "$id/57600.png" "$new_page"
  draw "$size" "$id/57603.png" "$save"
  draw "$size" "$id/32773.png" "$e_to_a"
  draw "$size" "$id/32774.png" "$a_to_e"
  draw "$size" "$id/32810.png" "$test_text"
done
