#!/usr/bin/env bash
# The real Glimm64S.scr under Wine on a virtual display: run modes, the black full-screen window,
# the exit rules and the INI written back on close.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 800 600
use_settings
make_work

fresh_settings() {  # no INI; an empty picture list in a work folder of our own
  stop_wine
  write_ini "$@"
  write_list
}

# Starts "/s", dismisses the empty-list warning if it comes, and waits for the black window.
start_show() {
  start_scr /s
  local warn
  if warn=$(wait_window "警告" 10); then dismiss_window "$warn" || fail "the empty-list warning stayed"; fi
  wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
  sleep 1.5
}

echo "case: /s shows a black window over the whole screen; a character key ends it"
fresh_settings
start_show
screenshot "$work/shot.png"
for xy in "400 300" "5 5" "795 595"; do
  [ "$(pixel "$work/shot.png" $xy)" = "0,0,0" ] || fail "pixel $xy is not black"
done
id=$(wait_window "Glimm64 for Windows" 5)
read -r w h < <(xdotool getwindowgeometry "$id" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}')
[ "$w" = 800 ] && [ "$h" = 600 ] || fail "window is ${w}x${h}, not the whole screen"
xdotool key shift; xdotool key F1; sleep 1
is_running "$SCR_PID" || fail "Shift or F1 ended the screensaver"
xdotool key a
wait_exit "$SCR_PID" 15 || fail "a character key did not end the screensaver"
grep -q '^\[Parm1\]' "$ini" && grep -q '^\[CapParm\]' "$ini" || fail "Parm1/CapParm not written back"
grep -q '^JpgQuality=90' "$ini" && grep -q '^SaveBaseFile=img' "$ini" || fail "defaults not written back"
grep -q '^ChgMode=1' "$ini" || fail "ChgMode not written back"
if grep -q '^fHideMouse2' "$ini"; then fail "fHideMouse2 must never be written"; fi

echo "case: ten mouse moves keep it, the eleventh ends it"
fresh_settings
start_show
for i in $(seq 1 10); do xdotool mousemove $((100 + i * 20)) $((100 + i * 10)); sleep 0.2; done
sleep 1
is_running "$SCR_PID" || fail "ten mouse moves ended the screensaver"
xdotool mousemove 600 500
wait_exit "$SCR_PID" 15 || fail "the eleventh mouse move did not end it"

echo "case: with fMouseCheck=1 movement never ends it, a click does"
fresh_settings fMouseCheck=1
start_show
for i in $(seq 1 20); do xdotool mousemove $((50 + i * 30)) $((80 + i * 20)); sleep 0.1; done
sleep 1
is_running "$SCR_PID" || fail "movement ended the screensaver although fMouseCheck=1"
xdotool click 1
wait_exit "$SCR_PID" 15 || fail "a click did not end it"

echo "case: with fKeyCheck=1 keys do not end it"
fresh_settings fKeyCheck=1
start_show
xdotool key a; xdotool key Escape; sleep 1
is_running "$SCR_PID" || fail "a key ended the screensaver although fKeyCheck=1"
xdotool click 3
wait_exit "$SCR_PID" 15 || fail "a right click did not end it"

echo "case: /p 1234 ends at once and writes nothing"
fresh_settings
before=$(md5sum "$ini")
start_scr /p 1234
wait_exit "$SCR_PID" 60 || fail "/p did not end at once"
[ "$(md5sum "$ini")" = "$before" ] || fail "/p wrote the INI file"

echo "case: /a shows the black window and ends on a click"
fresh_settings
start_scr /a
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no window for /a"
sleep 1
xdotool click 1
wait_exit "$SCR_PID" 15 || fail "/a did not end on a click"
stop_wine
echo "runmodes: all cases passed"
