#!/usr/bin/env bash
# The screen changes under a running show: in Wine's virtual desktop (which, unlike Xvfb, can
# change its size) the resolution goes from 1920x1080 to 1280x720 and back. After each change the
# picture on the screen is fitted to the new size at once (within a second here; the test allows
# two, for its own screenshots on a busy machine); the show goes on with the picture that would
# have come, and the change is not input that ends it.
# Screenshots go to BUILD_DIR/e2e-shots/screen_change.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
shots="$BUILD_DIR/e2e-shots/screen_change"
mkdir -p "$shots"
make_work
export GLIMM_WINEPREFIX="$SRC_DIR/build/wineprefix-e2e-desktop"
start_display 1920 1080
use_settings

# Two 1600x1000 pictures, fitted: 1728x1080 from x = 96 on 1920x1080, 1152x720 from x = 64 on
# 1280x720.
convert -size 1600x1000 xc:red "BMP3:$work/red.bmp"
convert -size 1600x1000 xc:blue "BMP3:$work/blue.bmp"
write_list "$work/red.bmp" "$work/blue.bmp"
write_ini $(plain_show) postion=2 jikan=60

desktop() { "$WINE_RUN" explorer /desktop=glimm,1920x1080 "$@"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# laid_out NAME COLOUR LEFT RIGHT HEIGHT: the picture of COLOUR covers x from LEFT to RIGHT (exclusive)
# and y from 0 to HEIGHT, black beside it and below it.
laid_out() {
  local below="$2"
  [ "$5" -lt 1080 ] && below=0,0,0
  [ "$(pixels "$work/$1.ppm" $(($3 + 2)),10 $(($4 - 3)),$(($5 - 3)) $(($3 - 3)),10 $(($4 + 2)),10 \
    $(($3 + 10)),$(($5 < 1080 ? $5 + 2 : 1077)))" = "$2 $2 0,0,0 0,0,0 $below" ]
}
# wait_laid_out NAME COLOUR LEFT RIGHT HEIGHT MS: screenshots until one taken within MS shows it
# laid out so; prints when that screenshot was taken, in milliseconds from the call.
wait_laid_out() {
  local start taken
  start=$(now_ms)
  while :; do
    taken=$(($(now_ms) - start))
    [ "$taken" -lt "$6" ] || return 1
    screenshot "$work/$1.ppm"  # no compression: a screenshot every few hundred milliseconds
    laid_out "$@" && { convert "$work/$1.ppm" "$shots/$1.png"; echo "$taken"; return 0; }
  done
}

desktop "$BUILD_DIR/Glimm64S.scr" /s >/dev/null 2>&1 &
SCR_PID=$!
E2E_PIDS+=($SCR_PID)
wait_laid_out start 255,0,0 96 1824 1080 30000 >/dev/null || fail "the first picture is not fitted to 1920x1080"
echo "the first picture fills 1920x1080"

desktop "$BUILD_DIR/glimmtool.exe" display-mode 1280x720 | tr -d '\r' | grep -q changed || fail "the resolution did not change"
ms=$(wait_laid_out small 255,0,0 64 1216 720 2000) || fail "2 s after the change to 1280x720 the picture is not fitted to it"
echo "fitted to 1280x720 in a screenshot taken $ms ms after the change"

desktop "$BUILD_DIR/glimmtool.exe" display-mode 1920x1080 | tr -d '\r' | grep -q changed || fail "the resolution did not change back"
ms=$(wait_laid_out large 255,0,0 96 1824 1080 2000) || fail "2 s after the change back the picture is not fitted to 1920x1080"
echo "fitted to 1920x1080 again in a screenshot taken $ms ms after the change"
is_running "$SCR_PID" || fail "a change of the screen ended the show"

xdotool key Right
wait_laid_out next 0,0,255 96 1824 1080 5000 >/dev/null || fail "Right did not bring the next picture, fitted"
echo "the show goes on with the next picture"
xdotool key a
wait_exit "$SCR_PID" 15 || fail "a key did not end the show"
echo "PASS"
