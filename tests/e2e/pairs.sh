#!/usr/bin/env bash
# Portrait pictures in pairs, with the blurred fill, on a 1280x800 landscape monitor and an
# 800x1280 portrait one to its right, the same picture on both (MonitorMode 2): the landscape
# monitor shows the two portrait pictures side by side, the portrait monitor the left one alone,
# the bands beside them filled with their own darkened colours; Right brings the landscape picture
# after the pair to both, Left the pair back. Screenshots go to BUILD_DIR/e2e-shots/pairs.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
shots="$BUILD_DIR/e2e-shots/pairs"
mkdir -p "$shots"
make_work
use_side_by_side_monitors
use_settings

# Two portrait pictures and a landscape one, of one colour each.
convert -size 400x600 xc:red "BMP3:$work/red.bmp"
convert -size 400x600 xc:blue "BMP3:$work/blue.bmp"
convert -size 600x400 xc:lime "BMP3:$work/green.bmp"
printf '%s\r\n' "$(winpath "$work/red.bmp")" "$(winpath "$work/blue.bmp")" "$(winpath "$work/green.bmp")" \
  > "$work/ImgSlst1.lst"

stop_wine
rm -rf "$settings"
mkdir -p "$settings"
{
  printf '[ImgSaver]\r\nWorkFolder=%s\r\norder=0\r\npostion=2\r\nStartImage=0\r\njikan=60\r\n' "$(winpath "$work")"
  for e in $(seq 1 13); do printf 'effect%s=0\r\n' "$e"; done
  printf 'fDispFname=0\r\nfUseBGM=0\r\nfMouseCheck=1\r\nMonitorMode=2\r\nfPairs=1\r\nfBlurFill=1\r\n'
} > "$ini"
xdotool mousemove 640 400
start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"

# The landscape monitor: gap 10, each picture 533 x 800, the pair from x 102 to 1178.
#   red middle, the gap, blue middle, the left band, the right band;
# the portrait monitor: red 800 x 1200 from y 40, its middle and the band above it.
points=(368,400 640,400 911,400 40,400 1240,400 1680,640 1680,15)
# shows NAME EXPECTED...: screenshots (10 s at most) until the points classify as expected.
# Classes: red, blue, green (the picture), dark-red, dark-blue, dark-green (a fill: that colour
# darkened, the others nearly absent), dim (a fill of mixed colours), black.
classify() {
  local r=${1%%,*} rest=${1#*,}
  local g=${rest%%,*} b=${rest#*,}
  if [ "$r" -ge 250 ] && [ "$g" -le 5 ] && [ "$b" -le 5 ]; then echo red
  elif [ "$b" -ge 250 ] && [ "$r" -le 5 ] && [ "$g" -le 5 ]; then echo blue
  elif [ "$g" -ge 250 ] && [ "$r" -le 5 ] && [ "$b" -le 5 ]; then echo green
  elif [ $((r + g + b)) -le 6 ]; then echo black
  elif [ "$r" -ge 40 ] && [ "$r" -le 130 ] && [ "$g" -le 8 ] && [ "$b" -le 8 ]; then echo dark-red
  elif [ "$b" -ge 40 ] && [ "$b" -le 130 ] && [ "$r" -le 8 ] && [ "$g" -le 8 ]; then echo dark-blue
  elif [ "$g" -ge 40 ] && [ "$g" -le 130 ] && [ "$r" -le 8 ] && [ "$b" -le 8 ]; then echo dark-green
  elif [ "$r" -le 130 ] && [ "$g" -le 130 ] && [ "$b" -le 130 ]; then echo dim
  else echo "other($1)"; fi
}
shows() {
  local name=$1 want got start=$SECONDS
  shift
  want="$*"
  while :; do
    screenshot "$shots/$name.png"
    got=""
    for p in "${points[@]}"; do got+="$(classify "$(pixel "$shots/$name.png" "${p%,*}" "${p#*,}")") "; done
    got=${got% }
    [ "$got" = "$want" ] && { echo "$name: $got"; return 0; }
    [ $((SECONDS - start)) -lt 10 ] || fail "$name: $got, expected $want"
    sleep 0.5
  done
}
# The gap lies between the two fills, where they blend.
shows pair red dim blue dark-red dark-blue red dark-red
xdotool key Right
# The landscape picture after the pair: 1200 x 800 from x 40 to 1240 on the landscape monitor, 800 x 533
# from y 373 on the portrait one.
shows after_pair green green green green dark-green green dark-green
xdotool key Left
shows back_to_pair red dim blue dark-red dark-blue red dark-red
xdotool key a
wait_exit "$SCR_PID" 15 || fail "a key did not end the screensaver"
echo "PASS"
