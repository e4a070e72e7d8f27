#!/usr/bin/env bash
# A simulated sleep under a running show: the process is stopped for 30 s between the system's
# suspend and resume messages (glimmtool power). After the wake the show goes on from where it
# was: the picture stays, its time continues where it stopped (neither cut short by ticks owed
# for the sleep nor begun again), and the wake is not input that ends the show.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 800 600
use_settings
make_work

convert -size 400x300 xc:red "BMP3:$work/red.bmp"
convert -size 400x300 xc:blue "BMP3:$work/blue.bmp"
write_list "$work/red.bmp" "$work/blue.bmp"
write_ini $(plain_show) postion=0 jikan=12

start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
wait_pixel "$work/shot.png" 400 300 "255,0,0" 30 || fail "the first picture did not come"
shown=$SECONDS
sleep 4
"$WINE_RUN" "$BUILD_DIR/glimmtool.exe" power suspend | tr -d '\r'
pgrep -f 'Glimm64S.scr' >/dev/null || fail "no screensaver process"
pkill -STOP -f 'Glimm64S.scr'
sleep 30
pkill -CONT -f 'Glimm64S.scr'
woke=$SECONDS
"$WINE_RUN" "$BUILD_DIR/glimmtool.exe" power resume | tr -d '\r'
# About 8 of its 12 seconds are left: still red 3 s after the wake, blue within 12 s of it.
sleep 3
screenshot "$work/shot.png"
[ "$(pixel "$work/shot.png" 400 300)" = "255,0,0" ] || fail "3 s after the wake the picture changed: its time did not go on where it stopped"
wait_pixel "$work/shot.png" 400 300 "0,0,255" 12 || fail "the picture's time did not run out after the wake"
echo "the next picture came $((SECONDS - woke)) s after the wake ($((woke - shown - 30)) s shown before the sleep, 12 s a picture)"
is_running "$SCR_PID" || fail "the sleep ended the show"
xdotool key a
wait_exit "$SCR_PID" 15 || fail "a key did not end the show"
echo "PASS"
