#!/usr/bin/env bash
# The show on monitors side by side: a 1280x800 landscape monitor with an 800x1280 portrait one to
# its right. Wine learns the monitors from a stand-in Xinerama library (fake_xinerama.c) on one
# Xvfb screen as large as the desktop. Each MonitorMode, and the pointer on either monitor when
# the screensaver starts: the main show goes where the pointer is, laid out for that monitor.
# Screenshots go to BUILD_DIR/e2e-shots/monitors_side_by_side.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
shots="$BUILD_DIR/e2e-shots/monitors_side_by_side"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/libXinerama.so.1" "$SRC_DIR/tests/e2e/fake_xinerama.c" ||
  fail "cannot build the stand-in Xinerama library"
export LD_LIBRARY_PATH="$work${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export GLIMM_FAKE_MONITORS="0,0,1280,800;1280,0,800,1280"
# A prefix of its own: Wine keeps the monitors it found in the prefix's registry.
export GLIMM_WINEPREFIX="$SRC_DIR/build/wineprefix-e2e-monitors"
start_xvfb -screen 0 2080x1280x24 -extension RANDR -noreset
settings=$(settings_dir)
ini="$settings/Glimm64S.ini"

# Two 3:2 pictures of one colour each.
convert -size 600x400 xc:red "BMP3:$work/red.bmp"
convert -size 600x400 xc:blue "BMP3:$work/blue.bmp"
printf '%s\r\n%s\r\n' "$(winpath "$work/red.bmp")" "$(winpath "$work/blue.bmp")" > "$work/ImgSlst1.lst"

# run_case NAME MODE POINTER_X POINTER_Y: the screensaver in that mode (no key for mode 1, the
# default), fitted pictures in turn, no effect, no overlay, a long interval; a screenshot after
# the pictures came.
run_case() {
  start_case "$@"
  sleep 5
  screenshot "$shots/$1.png"
  echo "$1: landscape middle $(pixel "$shots/$1.png" 640 400), portrait middle $(pixel "$shots/$1.png" 1680 640)"
}
start_case() {
  local name=$1 mode=$2
  stop_wine
  rm -rf "$settings"
  mkdir -p "$settings"
  {
    printf '[ImgSaver]\r\nWorkFolder=%s\r\norder=0\r\npostion=2\r\nStartImage=0\r\njikan=60\r\n' "$(winpath "$work")"
    for e in $(seq 1 13); do printf 'effect%s=0\r\n' "$e"; done
    printf 'fDispFname=0\r\nfUseBGM=0\r\nfMouseCheck=1\r\n'
    [ -n "$mode" ] && printf 'MonitorMode=%s\r\n' "$mode"
  } > "$ini"
  xdotool mousemove "$3" "$4"
  start_scr /s
  wait_window "Glimm64 for Windows" 60 >/dev/null || fail "$name: no screensaver window"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# both_show COLOUR: screenshots until the landscape (main) monitor shows COLOUR (10 s at most);
# the portrait one must show it in the same screenshot or the next (a screenshot may fall between
# two draws). Prints the milliseconds the main monitor took (screenshots included).
both_show() {
  local start waited=0
  start=$(now_ms)
  while [ "$(screenshot "$work/both.png"; pixel "$work/both.png" 640 400)" != "$1" ]; do
    [ $(($(now_ms) - start)) -lt 10000 ] || return 1
  done
  waited=$(($(now_ms) - start))
  [ "$(pixel "$work/both.png" 1680 640)" = "$1" ] && { echo "$waited"; return 0; }
  screenshot "$work/both.png"
  [ "$(pixel "$work/both.png" 1680 640)" = "$1" ] && { echo "$waited"; return 0; }
  return 1
}
at() { pixel "$shots/$1.png" "$2" "$3"; }
is_colour() { [ "$1" = "255,0,0" ] || [ "$1" = "0,0,255" ]; }
end_case() {
  xdotool key a
  wait_exit "$SCR_PID" 15 || fail "$1: a key did not end the screensaver"
}

echo "case: Wine lists the two monitors side by side"
stop_wine
"$WINE_RUN" "$BUILD_DIR/glimmtool.exe" screens | tr -d '\r' > "$work/screens.txt"
cat "$work/screens.txt"
grep -q '^monitor 0 0 1280 800' "$work/screens.txt" || fail "no landscape monitor at 0,0"
grep -q '^monitor 1280 0 2080 1280' "$work/screens.txt" || fail "no portrait monitor to its right"

echo "case: mode 1, every monitor shows its own picture, fitted to it"
run_case own "" 100 100
is_colour "$(at own 640 400)" || fail "the landscape monitor shows no picture"
is_colour "$(at own 1680 640)" || fail "the portrait monitor shows no picture"
[ "$(at own 640 400)" != "$(at own 1680 640)" ] || fail "both monitors show the same picture"
# Fitted to the portrait monitor: 800 wide, 533 high, centred from y = 373.
[ "$(at own 1285 640)" != "0,0,0" ] && [ "$(at own 2075 640)" != "0,0,0" ] || fail "the portrait picture is not as wide as its monitor"
[ "$(at own 1680 300)" = "0,0,0" ] && [ "$(at own 1680 980)" = "0,0,0" ] || fail "the portrait picture is not centred on its monitor"
# Fitted to the landscape monitor: 1200 x 800, from x = 40.
[ "$(at own 20 400)" = "0,0,0" ] && [ "$(at own 60 400)" != "0,0,0" ] || fail "the landscape picture is not fitted to its monitor"
end_case own

echo "case: mode 2, every monitor shows the same picture"
run_case same 2 100 100
is_colour "$(at same 640 400)" || fail "the landscape monitor shows no picture"
[ "$(at same 640 400)" = "$(at same 1680 640)" ] || fail "the monitors show different pictures"
end_case same

echo "case: mode 2, the monitors start together and follow Right and Left at once"
start_case together 2 100 100
ms=$(both_show "255,0,0") || fail "together: the portrait monitor's first picture came later than the main one's"
echo "together: the first picture on both monitors together (the main one's after $ms ms)"
sleep 2  # the next picture is prepared once the picture is on the screen
xdotool key Right
ms=$(both_show "0,0,255") || fail "together: after Right the monitors disagree"
echo "together: Right on both within $ms ms (screenshots included)"
sleep 2
xdotool key Left
ms=$(both_show "255,0,0") || fail "together: after Left the monitors disagree"
echo "together: Left on both within $ms ms (screenshots included)"
end_case together

echo "case: mode 0, the other monitor is black"
run_case main 0 100 100
is_colour "$(at main 640 400)" || fail "the landscape monitor shows no picture"
[ "$(at main 1680 640)" = "0,0,0" ] || fail "the portrait monitor is not black"
end_case main

echo "case: the pointer on the portrait monitor: the main show is there, its picture whole"
run_case pointer 0 1700 1000
[ "$(at pointer 640 400)" = "0,0,0" ] || fail "the landscape monitor is not black"
is_colour "$(at pointer 1680 380)" && is_colour "$(at pointer 1680 900)" || fail "the picture on the portrait monitor is not whole"
[ "$(at pointer 1680 360)" = "0,0,0" ] && [ "$(at pointer 1680 915)" = "0,0,0" ] || fail "the picture is not laid out for the portrait monitor"
end_case pointer
stop_wine
echo "monitors_side_by_side: all cases passed"
