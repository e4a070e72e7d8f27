#!/usr/bin/env bash
# Going on where the last show stopped (fResume=1): three shows in turn of five pictures each,
# each ended by a key after its fifth picture, show pictures 1-15 in order; glimmtool render of the
# same settings then goes on with picture 16, and a second render after where the first one ended.
# Screenshots of each show's pictures go to BUILD_DIR/e2e-shots/resume.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 800 600
shots="$BUILD_DIR/e2e-shots/resume"
rm -rf "$shots"
mkdir -p "$shots"
use_settings
make_work

# Twenty pictures of one colour each, every channel 0, 128 or 255 (never all 0: black is the
# screen between pictures).
colours=()
for c in 0,0,255 0,255,0 255,0,0 0,255,255 255,0,255 255,255,0 255,255,255 0,0,128 0,128,0 128,0,0 \
  0,128,128 128,0,128 128,128,0 128,128,128 255,128,0 255,0,128 0,255,128 128,255,0 0,128,255 128,0,255; do
  colours+=("$c")
done
files=()
for i in $(seq 0 19); do
  convert -size 400x300 "xc:rgb(${colours[$i]})" "BMP3:$work/$i.bmp"
  files+=("$work/$i.bmp")
done
write_list "${files[@]}"
write_ini $(plain_show) postion=0 jikan=2 fResume=1

# The number of the picture in the middle of the screen, or nothing (black, or between two).
level() { if [ "$1" -lt 64 ]; then echo 0; elif [ "$1" -lt 192 ]; then echo 128; else echo 255; fi; }
middle_picture() {
  local r g b c i
  screenshot "$work/shot.png"
  IFS=, read -r r g b <<<"$(pixel "$work/shot.png" 400 300)"
  c="$(level "$r"),$(level "$g"),$(level "$b")"
  for i in "${!colours[@]}"; do
    if [ "${colours[$i]}" = "$c" ]; then
      echo "$i"
      return 0
    fi
  done
  return 0
}

seen=()
for show in 1 2 3; do
  stop_wine
  start_scr /s
  wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window in show $show"
  shown=() last="" end=$((SECONDS + 60))
  while [ "${#shown[@]}" -lt 5 ] && [ "$SECONDS" -lt "$end" ]; do
    n=$(middle_picture)
    if [ -n "$n" ] && [ "$n" != "$last" ]; then
      shown+=("$n")
      last=$n
      cp "$work/shot.png" "$shots/show$show-$((${#shown[@]}))-picture$((n + 1)).png"
    fi
  done
  xdotool key a
  wait_exit "$SCR_PID" 15 || fail "a key did not end show $show"
  echo "show $show: pictures $(for n in "${shown[@]}"; do printf '%d ' $((n + 1)); done)"
  seen+=("${shown[@]}")
done
stop_wine
[ "${seen[*]}" = "$(seq -s ' ' 0 14)" ] ||
  fail "three shows of five pictures showed $(for n in "${seen[@]}"; do printf '%d ' $((n + 1)); done)instead of 1-15"

# The render: 16 ticks a picture (jikan 2 s, speed 125 ms), so 40 ticks start three pictures.
render_pictures() {
  "$WINE_RUN" "$BUILD_DIR/glimmtool.exe" render "$(winpath "$ini")" "$(winpath "$work/frames$1")" \
    --ticks 40 --size 800x600 2>/dev/null | tr -d '\r' | awk '/^tick/ && $4 != last { printf "%d ", $4 + 1; last = $4 }'
}
first=$(render_pictures 1)
echo "render 1: pictures $first"
[ "$first" = "16 17 18 " ] || fail "the render after the shows started pictures $first, not 16 17 18"
second=$(render_pictures 2)
echo "render 2: pictures $second"
[ "$second" = "19 20 1 " ] || fail "the second render started pictures $second, not 19 20 1"
stop_wine
echo "resume: all cases passed"
