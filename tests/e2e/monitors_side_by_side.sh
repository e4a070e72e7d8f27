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
make_work
use_side_by_side_monitors
use_settings

# Two 3:2 pictures of one colour each.
convert -size 600x400 xc:red "BMP3:$work/red.bmp"
convert -size 600x400 xc:blue "BMP3:$work/blue.bmp"
write_list "$work/red.bmp" "$work/blue.bmp"

# run_case NAME MODE POINTER_X POINTER_Y: the screensaver in that mode (no key for mode 1, the
# default), fitted pictures in turn, no effect, no overlay, a long interval; a screenshot after
# the pictures came.
run_case() {
  start_case "$@"
  # Until a monitor shows a picture (a loaded machine may take longer than usual), then until
  # both do, three seconds at most (in mode 0 one stays black), then a second more for anything
  # that would still change.
  local end=$((SECONDS + 30)) landscape portrait
  while [ "$SECONDS" -lt "$end" ]; do
    screenshot "$shots/$1.png"
    landscape=$(pixel "$shots/$1.png" 640 400) portrait=$(pixel "$shots/$1.png" 1680 640)
    is_colour "$landscape" && is_colour "$portrait" && break
    if is_colour "$landscape" || is_colour "$portrait"; then
      [ "$end" -le $((SECONDS + 3)) ] || end=$((SECONDS + 3))
    fi
    sleep 0.5
  done
  sleep 1
  screenshot "$shots/$1.png"
  echo "$1: landscape middle $(pixel "$shots/$1.png" 640 400), portrait middle $(pixel "$shots/$1.png" 1680 640)"
}
start_case() {
  local name=$1 mode=$2
  stop_wine
  write_ini $(plain_show) postion=2 jikan=60 fMouseCheck=1 ${mode:+MonitorMode=$mode}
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

echo "case: mode 1, the portrait monitor goes and comes back while the show runs"
start_case comego "" 100 100
wait_pixel "$work/comego.png" 640 400 "255,0,0" 30 || fail "comego: no picture on the landscape monitor"
wait_pixel "$work/comego.png" 1680 640 "0,0,255" 30 || fail "comego: no picture on the portrait monitor"
# Setting the current mode again makes Wine list the monitors anew and tell every window.
relist() {
  echo "$1" > "$GLIMM_FAKE_MONITORS_FILE"
  "$WINE_RUN" "$BUILD_DIR/glimmtool.exe" display-mode 1280x800 | tr -d '\r' | grep -q changed ||
    fail "comego: the monitors were not listed anew"
}
relist "0,0,1280,800"
for i in 1 2 3 4; do
  screenshot "$work/gone.png"
  [ "$(pixel "$work/gone.png" 640 400)" = "255,0,0" ] || fail "comego: the landscape show was interrupted when the other monitor went"
done
[ "$(pixel "$work/gone.png" 1680 640)" = "0,0,0" ] || fail "comego: the show of the monitor that went is still there"
cp "$work/gone.png" "$shots/comego-gone.png"
relist "0,0,1280,800;1280,0,800,1280"
wait_pixel "$work/back.png" 1680 640 "0,0,255" 15 || fail "comego: the monitor that came back got no show"
[ "$(pixel "$work/back.png" 640 400)" = "255,0,0" ] || fail "comego: the landscape show was interrupted when the other monitor came back"
cp "$work/back.png" "$shots/comego-back.png"
echo "comego: the landscape show went on untouched; the portrait monitor's show went with it and came back with it"
end_case comego
echo "0,0,1280,800;1280,0,800,1280" > "$GLIMM_FAKE_MONITORS_FILE"

echo "case: mode 0, the main show's monitor goes: the show moves to the one left"
start_case moved 0 1700 1000
wait_pixel "$work/moved.png" 1680 640 "255,0,0" 30 || fail "moved: no picture on the portrait monitor"
relist "0,0,1280,800"
wait_pixel "$work/moved.png" 640 400 "255,0,0" 15 || fail "moved: the show did not move to the landscape monitor"
# Laid out for it: 1200 x 800 from x = 40. The window may come to the monitor a tick before its
# show is laid out anew, so the layout is given a few seconds too.
fitted=""
for _ in $(seq 1 25); do
  if [ "$(pixel "$work/moved.png" 20 400)" = "0,0,0" ] && [ "$(pixel "$work/moved.png" 60 400)" = "255,0,0" ]; then
    fitted=1
    break
  fi
  sleep 0.2
  screenshot "$work/moved.png"
done
[ -n "$fitted" ] || fail "moved: the picture is not fitted to the landscape monitor"
cp "$work/moved.png" "$shots/moved.png"
echo "moved: the main show went on on the landscape monitor, fitted to it"
end_case moved
echo "0,0,1280,800;1280,0,800,1280" > "$GLIMM_FAKE_MONITORS_FILE"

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
