#!/usr/bin/env bash
# The settings dialog of the real screensaver under Wine on a virtual display: "/c" opens it,
# keyboard input changes a setting, "了解" writes the INI file and the three list files and the
# next "/s" shows the listed picture; "取消" leaves the INI file as it was; "バージョン" opens the
# version dialog. Screenshots go to BUILD_DIR/e2e-shots/dialog.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 1024 768
use_settings
make_work
shots="$BUILD_DIR/e2e-shots/dialog"
mkdir -p "$shots"
title="スライドショーの設定"

fresh_settings() {  # a red picture in the picture file list, centred, effect time 50 %
  stop_wine
  rm -rf "$work/pics"
  mkdir -p "$work/pics"
  convert -size 160x120 xc:'#ff0000' BMP3:"$work/pics/red.bmp"
  write_ini postion=0 KoukaRitu=50 jikan=3
  write_list "$work/pics/red.bmp"
  rm -f "$work/ImgSlst2.lst" "$work/ImgSlst3.lst"
}

open_dialog() {
  start_scr /c
  DIALOG=$(wait_window "$title" 40) || fail "/c showed no settings dialog"
  sleep 1.5
  read -r DX DY WX WY < <(xdotool getwindowgeometry "$DIALOG" | awk '
    /Position/ {split($2, p, ","); x = p[1]; y = p[2]}
    /Geometry/ {split($2, g, "x"); w = g[1]; h = g[2]}
    END {b = int((w - 414) / 2); print b, h - 408 - b, x, y}')
}

# click_client X Y: a click at 96-DPI client coordinates of the dialog.
click_client() {
  xdotool mousemove $((WX + DX + $1)) $((WY + DY + $2)) click 1
  sleep 0.5
}

echo "case: /c opens the dialog on the picture page; keyboard input on the track bar and Enter save"
fresh_settings
open_dialog
screenshot "$shots/opened.png"
echo "screenshot: $shots/opened.png"
click_client 40 12          # the tab "画像表示設定"; its page opens on "効果の設定"
click_client 140 234        # the track bar
xdotool key End             # effect time 100 %, stored as 90
sleep 0.5
screenshot "$shots/effects.png"
echo "screenshot: $shots/effects.png"
xdotool key Return
wait_exit "$SCR_PID" 20 || fail "Enter did not close the dialog"
grep -q '^KoukaRitu=90' "$ini" || fail "KoukaRitu not stored as 90: $(grep KoukaRitu "$ini")"
grep -q '^FontStyle=0' "$ini" || fail "FontStyle not written"
for f in ImgSlst1.lst ImgSlst2.lst ImgSlst3.lst; do [ -f "$work/$f" ] || fail "$f not written"; done
grep -q 'red.bmp' "$work/ImgSlst1.lst" || fail "the picture list lost its entry"

echo "case: the next /s shows the listed picture"
start_scr /s
wait_window "Glimm${BITS} for Windows" 20 >/dev/null || fail "no screensaver window"
wait_pixel "$shots/show.png" 512 384 "255,0,0" 20 || fail "the listed picture is not shown at the centre"
echo "screenshot: $shots/show.png"
xdotool key a
wait_exit "$SCR_PID" 15 || fail "the screensaver did not end"

echo "case: 取消 (Esc) after changes leaves the INI file unchanged"
fresh_settings
before=$(md5sum < "$ini")
open_dialog
click_client 40 12
click_client 140 234
xdotool key Home
xdotool key Escape
wait_exit "$SCR_PID" 20 || fail "Esc did not close the dialog"
[ "$(md5sum < "$ini")" = "$before" ] || fail "Cancel changed the INI file"
[ ! -f "$work/ImgSlst3.lst" ] || fail "Cancel wrote a list file"

echo "case: バージョン opens the version dialog"
fresh_settings
open_dialog
click_client 328 390        # "バージョン" on the bottom panel
ABOUT=$(wait_window "バージョン情報" 15) || fail "no version dialog"
sleep 1
screenshot "$shots/version.png"
echo "screenshot: $shots/version.png"
# Closing the version dialog by its button is left to a person at the screen: without a window
# manager the virtual display gives keyboard focus unreliably. The processes end here.
stop_wine
echo "PASS"
