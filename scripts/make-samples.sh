#!/usr/bin/env bash
# make-samples.sh DIR: draws the demo's sample pictures with ImageMagick (no third-party
# pictures): a JPEG, a PNG, a palette BMP, a GIF and a TIFF of various sizes.
set -euo pipefail
dir=$1
mkdir -p "$dir"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
text() {  # text POINTSIZE TEXT: ImageMagick arguments that write TEXT in the middle
  [ -f "$font" ] || return 0
  printf '%s\n' -font "$font" -pointsize "$1" -fill white -gravity center -annotate +0+0 "$2"
}
mapfile -t t1 < <(text 90 'Glimm 夕焼け')
mapfile -t t2 < <(text 60 '三角形')
mapfile -t t3 < <(text 70 'プラズマ')
mapfile -t t5 < <(text 110 'TIFF')
convert -size 1600x1000 -define gradient:angle=135 gradient:'#12306a-#f2a33a' \
  -fill '#ffffff40' -draw 'circle 800,500 800,180' "${t1[@]}" -quality 90 "$dir/01_sunset.jpg"
convert -size 900x900 radial-gradient:'#2a9d8f-#264653' -fill '#e9c46a' -draw 'polygon 450,80 820,820 80,820' \
  "${t2[@]}" "$dir/02_triangle.png"
convert -seed 7 -size 1200x800 plasma:'#ffdddd-#2255aa' "${t3[@]}" -colors 200 -type Palette "BMP3:$dir/03_plasma.bmp"
convert -size 640x480 xc:'#0b3d2e' -fill '#9be564' -draw 'roundrectangle 60,60 580,420 40,40' \
  -fill '#0b3d2e' -draw 'circle 320,240 320,140' "$dir/04_badge.gif"
convert -size 2000x1200 -define gradient:angle=45 gradient:'#6a0572-#ab83a1' \
  -fill '#ffffff30' -draw 'rectangle 200,200 1800,1000' "${t5[@]}" -compress lzw "$dir/05_large.tif"
