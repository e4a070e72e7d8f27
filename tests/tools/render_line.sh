#!/usr/bin/env bash
# glimmtool render ends each picture's first tick line with the information line as drawn: a photo
# tagged by exiftool shows when, with what and where it was taken; one without Exif shows its file's
# last write in brackets.
#   render_line.sh GLIMMTOOL
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 600x400 gradient:red-blue photo.jpg
exiftool -q -q -overwrite_original '-DateTimeOriginal=2008:01:22 03:28:22' -Make=Canon '-Model=Canon EOS 350D' \
  -GPSLatitude=35.0116 -GPSLatitudeRef=N -GPSLongitude=135.7681 -GPSLongitudeRef=E photo.jpg
convert -size 300x200 xc:green plain.jpg
touch -d '2021-11-03 09:05:00' plain.jpg
printf '[ImgSaver]\r\nWorkFolder=%s/\r\norder=0\r\npostion=2\r\nfDispFname=1\r\nfNowTime=0\r\nfDispSize=1\r\nfDispTaken=1\r\nfDispCamera=1\r\nfDispPlace=1\r\njikan=1\r\nspeed=125\r\n' \
  "$work" >show.ini
printf '%s\r\n%s\r\n' "$work/photo.jpg" "$work/plain.jpg" >ImgSlst1.lst
"$tool" render show.ini frames --ticks 16 --size 800x600 >out.txt
cat out.txt
expected=(
  "tick 0 picture 0 effect "*" line: 2008/01/22 03:28:22 Canon EOS 350D 京都市, 日本 photo.jpg(600\*400\*24)"
  "tick 8 picture 1 effect "*" line: \[2021/11/03 09:05:00\] plain.jpg(300\*200\*24)"
)
for pattern in "${expected[@]}"; do
  found=0
  while IFS= read -r line; do
    # shellcheck disable=SC2053
    [[ $line == $pattern ]] && found=1
  done <out.txt
  if [[ $found != 1 ]]; then
    echo "FAIL: no line like: $pattern"
    exit 1
  fi
done
# (Patterns: * stands for the effect; \* and \[ are the characters themselves.)
# Only a picture's first tick carries the line.
if [[ $(grep -c ' line: ' out.txt) != 2 ]]; then
  echo "FAIL: a line on a tick other than a picture's first"
  exit 1
fi
echo ok
