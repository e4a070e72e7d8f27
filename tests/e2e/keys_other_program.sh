#!/usr/bin/env bash
# Keys while another program had the keyboard when the screensaver started: the show takes the
# keyboard, Right steers it, Ctrl+1 (no character) leaves it running and a character key ends it,
# and the other program receives none of those keys. A Shift held down since before the show (as
# part of a hotkey that started it) comes up during the show: that release goes on to the
# system, so that Shift is not kept down after the show (x typed afterwards is a lower-case x).
# The other program is glimmtool's key catcher, which writes down every key it gets.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 800 600
use_settings
make_work

names=(red lime)
colours=("255,0,0" "0,255,0")
for i in 0 1; do convert -size 400x300 "xc:${names[$i]}" "BMP3:$work/$i.bmp"; done
write_list "$work/0.bmp" "$work/1.bmp"
write_ini $(plain_show) postion=0 jikan=60

# The other program, focused, and shown to receive keys.
"$WINE_RUN" "$BUILD_DIR/glimmtool.exe" key-catcher "$(winpath "$work/keys.log")" --seconds 120 >/dev/null 2>&1 &
E2E_PIDS+=($!)
catcher=$(wait_window "glimm key catcher" 60) || fail "no key catcher window"
xdotool windowfocus --sync "$catcher" 2>/dev/null || xdotool windowfocus "$catcher"
sleep 0.5
xdotool key x
for _ in $(seq 1 40); do grep -q '^keyup 88' "$work/keys.log" 2>/dev/null && break; sleep 0.25; done
grep -q '^char 120' "$work/keys.log" || fail "the key catcher did not receive a key while it had the focus"
grep -q '^keyup 88' "$work/keys.log" || fail "the key catcher did not receive a key's release while it had the focus"
xdotool keydown Shift_L
for _ in $(seq 1 40); do grep -q '^keydown 16' "$work/keys.log" 2>/dev/null && break; sleep 0.25; done
grep -q '^keydown 16' "$work/keys.log" || fail "the key catcher did not receive Shift going down"
baseline=$(wc -l < "$work/keys.log")
echo "the key catcher receives keys while focused ($baseline lines); Shift is held"

echo "case: the screensaver starts while the key catcher has the keyboard and Shift is held"
start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
wait_pixel "$work/shot.png" 400 300 "${colours[0]}" 30 || fail "the first picture did not come"
echo "X focus after the start: window $(xdotool getwindowfocus 2>/dev/null || echo none) (key catcher $catcher)"

xdotool keyup Shift_L
sleep 0.5
xdotool key Right
wait_pixel "$work/shot.png" 400 300 "${colours[1]}" 10 || fail "Right did not reach the show"
is_running "$SCR_PID" || fail "Right ended the show"
echo "Right reached the show"

xdotool key ctrl+1
sleep 1
is_running "$SCR_PID" || fail "Ctrl+1, which types no character, ended the show"
xdotool key Right
wait_pixel "$work/shot.png" 400 300 "${colours[0]}" 10 || fail "the show no longer answered Right after Ctrl+1 (did Ctrl+1 end it?)"
echo "Ctrl+1 left the show running"

xdotool key q
wait_exit "$SCR_PID" 15 || fail "a character key did not end the show"
echo "q ended the show"
sleep 0.5
now=$(wc -l < "$work/keys.log")
[ "$now" -eq "$baseline" ] || fail "the key catcher received $((now - baseline)) key messages meant for the show: $(tail -n +$((baseline + 1)) "$work/keys.log" | tr '\n' ' ')"
echo "the key catcher received none of the show's keys"

echo "case: after the show, Shift is up again for the key catcher"
xdotool windowfocus "$catcher" 2>/dev/null || true
sleep 0.5
xdotool key x
for _ in $(seq 1 40); do tail -n +$((baseline + 1)) "$work/keys.log" | grep -q '^char' && break; sleep 0.25; done
typed=$(tail -n +$((baseline + 1)) "$work/keys.log" | tr -d '\r' | grep '^char' | head -1)
[ "$typed" = "char 120" ] || fail "x typed after the show gave '$typed', not 'char 120': the release of the Shift held before the show was kept from the system"
echo "x typed after the show is a lower-case x"
echo "PASS"
