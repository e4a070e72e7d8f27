#!/usr/bin/env bash
# The screensaver on two monitors: a black, top-most window without a pointer on the monitor that
# does not show the pictures, whose input ends the show by the same rules as the show's window.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
# Xvfb puts both screens at 0,0 and Wine reports a monitor for each. The second is the larger one,
# so its right and bottom edges lie outside the first: there only its cover can be seen and hit.
start_two_screen_display 1024 768 1280 800
use_settings
make_work
convert -size 320x240 xc:orange "$work/one.bmp"  # 255,165,0
# A grey desktop, so that black on the screen can only come from the screensaver's windows.
convert -size 1280x800 xc:'#808080' "$work/desktop.png"
display -window root "$work/desktop.png" || true  # the check below tells whether it took
GLIMMTOOL="$BUILD_DIR/glimmtool.exe"

fresh_settings() {  # one picture, centred, shown for a long time; the other monitor black (MonitorMode 0)
  stop_wine
  write_ini postion=0 jikan=90 KoukaRitu=10 MonitorMode=0
  write_list "$work/one.bmp"
}

start_show() {
  start_scr /s
  wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
  sleep 4
}

echo "case: one black top-most window on each monitor's rectangle"
fresh_settings
screenshot "$work/before.png"
[ "$(pixel "$work/before.png" 1150 400)" = "128,128,128" ] || fail "the desktop is not grey; the black checks would prove nothing"
start_show
"$WINE_RUN" "$GLIMMTOOL" screens | tr -d '\r' > "$work/screens.txt"
cat "$work/screens.txt"
[ "$(grep -c '^monitor ' "$work/screens.txt")" = 2 ] || fail "Wine does not report two monitors"
ours=$(grep -E '^window (TGlimmMainForm|TGlimmCoverForm) ' "$work/screens.txt" || true)
[ "$(echo "$ours" | grep -c .)" = 2 ] || fail "expected two windows of the screensaver, got: $ours"
while read -r _ left top right bottom flag; do
  rect="$left $top $right $bottom"
  n=$(echo "$ours" | awk -v r="$rect" '{ if ($3" "$4" "$5" "$6 == r) print }' | grep -c . || true)
  [ "$n" = 1 ] || fail "monitor $rect has $n windows of the screensaver"
  echo "$ours" | awk -v r="$rect" '$3" "$4" "$5" "$6 == r' | grep -q ' topmost ' || fail "the window on $rect is not top-most"
  if [ "$flag" = primary ]; then
    echo "$ours" | awk -v r="$rect" '$3" "$4" "$5" "$6 == r' | grep -q '^window TGlimmMainForm ' ||
      fail "the show is not on the primary monitor"
  fi
done < <(grep '^monitor ' "$work/screens.txt")
# The reveal of a 90 s picture takes a tenth of it, and the effect drawn may reach the centre last.
wait_pixel "$work/show.png" 512 384 "255,165,0" 20 || fail "the picture is hidden: the cover lies above the show"
for xy in "1150 400" "1270 790" "600 790"; do
  [ "$(pixel "$work/show.png" $xy)" = "0,0,0" ] || fail "pixel $xy of the second monitor is not black"
done

echo "case: a click on the second monitor ends the show"
xdotool mousemove 1150 400 click 1
wait_exit "$SCR_PID" 15 || fail "a click on the second monitor did not end the show"
grep -q '^\[Parm1\]' "$ini" || fail "the close did not write the shared parameters back"

echo "case: mouse moves over both monitors count together"
fresh_settings
start_show
for i in $(seq 1 5); do xdotool mousemove $((100 + i * 40)) $((100 + i * 30)); sleep 0.2; done
for i in $(seq 1 5); do xdotool mousemove $((1100 + i * 20)) $((100 + i * 60)); sleep 0.2; done
sleep 1
is_running "$SCR_PID" || fail "ten mouse moves ended the show"
xdotool mousemove 1200 700
wait_exit "$SCR_PID" 15 || fail "the eleventh move, over the second monitor, did not end the show"
stop_wine
echo "monitors: all cases passed"
