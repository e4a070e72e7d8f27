#!/usr/bin/env bash
# The little preview of Windows' screen saver settings, under a stand-in for the settings window
# (glimmtool preview-host) with a 152 x 112 child: the real Glimm64S.scr started with
# "/p <child window>" puts its window inside the child, filling it; mouse and keys do not end it;
# it ends within a few seconds of the settings window's end and writes nothing. Wine shows nothing
# that one process paints into another's window, so the picture is seen on the screen with the
# same preview show run inside the stand-in ("in-process").
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 640 480
use_settings
make_work

# One red portrait photo, larger than the preview in both directions: fitted, it is a narrow
# upright band in the preview's middle; centred or placed at random at its own size, it would
# cover the whole preview.
convert -size 400x1200 xc:'#e02010' -quality 95 "$work/red.jpg"

# start_host SWITCH [in-process]: the stand-in in the background, holding until $work/stop exists;
# waits for the preview's window and sets px py (its middle on the screen).
start_host() {
  rm -f "$work/stop" "$work/host.txt"
  local target
  target=${2:-$(winpath "$BUILD_DIR/Glimm${BITS}S.scr")}
  "$WINE_RUN" "$BUILD_DIR/glimmtool.exe" preview-host "$target" --ini "$(winpath "$ini")" \
    --switch "$1" --stop-file "$(winpath "$work/stop")" --hold 90 > "$work/host.txt" 2>&1 &
  HOST_PID=$!
  E2E_PIDS+=($HOST_PID)
  local line=""
  for _ in $(seq 1 240); do
    line=$(grep -a "preview-host: shown" "$work/host.txt" 2>/dev/null || true)
    [ -n "$line" ] && break
    is_running "$HOST_PID" || break
    sleep 0.25
  done
  [ -n "$line" ] || { cat "$work/host.txt" >&2; fail "$1: no preview window appeared"; }
  local at size
  at=$(echo "$line" | awk '{print $3}') size=$(echo "$line" | awk '{print $4}' | tr -d '\r')
  [ "$size" = 152x112 ] || fail "$1: the preview is $size, not the child's 152x112"
  px=$((${at%,*} + 76)) py=$((${at#*,} + 56))
}

# end_host SWITCH: lets the stand-in destroy its window and checks that the scr ended with it.
end_host() {
  touch "$work/stop"
  wait_exit "$HOST_PID" 30 || fail "$1: the stand-in did not end"
  grep -aq 'preview-host: ended' "$work/host.txt" ||
    { cat "$work/host.txt" >&2; fail "$1: the preview did not end with the settings window"; }
  grep -a 'preview-host: ended' "$work/host.txt"
}

reddish() {  # R,G,B -> true when it is the photo's red
  local r g b
  IFS=, read -r r g b <<< "$1"
  [ "$r" -gt 170 ] && [ "$g" -lt 90 ] && [ "$b" -lt 80 ]
}

# poke: mouse moves over the preview, a click and a character key, which would end a show.
poke() {
  for i in $(seq 1 12); do xdotool mousemove $((px - 40 + i * 5)) $((py - 20 + i * 3)); sleep 0.05; done
  xdotool click 1
  xdotool key a
  sleep 1
  is_running "$HOST_PID" || fail "$1: the stand-in ended early"
  if grep -aq 'ended while its window was there' "$work/host.txt"; then fail "$1: mouse or keys ended the preview"; fi
}

# Centre placement, a start tone, an effect and the information line: the preview fits every
# picture, keeps the effect and the tone and leaves the line out.
stop_wine
write_ini $(plain_show 1) postion=0 StartImage=1 fDispFname=1
write_list "$work/red.jpg"
before=$(md5sum "$ini")

echo "case: the preview show draws the picture inside the child, fitted, until the settings window goes"
start_host /p in-process
# Fitted, the 1:3 photo is about 37x112 pixels: red in the middle and near the top and bottom,
# black a quarter of the width to each side. The effect reveals it over a few ticks: the points
# are read from one screenshot once the band shows.
found=""
for _ in $(seq 1 60); do
  screenshot "$work/shot.png"
  read -r middle top bottom left right <<< \
    "$(pixels "$work/shot.png" $px,$py $px,$((py - 45)) $px,$((py + 45)) $((px - 40)),$py $((px + 40)),$py)"
  if reddish "$middle" && reddish "$top" && reddish "$bottom"; then found=1; break; fi
  sleep 0.25
done
cp "$work/shot.png" "${GLIMM_E2E_SHOTS:-$work}/preview.png" 2>/dev/null || true
[ -n "$found" ] || fail "the preview does not show the picture (middle $middle, top $top, bottom $bottom)"
[ "$left" = 0,0,0 ] && [ "$right" = 0,0,0 ] ||
  fail "the picture is not fitted to the preview: beside it $left and $right, not black"
poke in-process
end_host in-process

echo "case: /p HWND: the scr's window fills the child until the settings window goes"
stop_wine
start_host /p
poke /p
end_host /p
[ "$(md5sum "$ini")" = "$before" ] || fail "/p wrote the INI file"

echo "case: /p:HWND and -p HWND preview as well"
for switch in /p: -p; do
  stop_wine
  start_host "$switch"
  end_host "$switch"
done

echo "case: /p with a handle that is no window ends at once"
stop_wine
start_scr /p 99999
wait_exit "$SCR_PID" 60 || fail "/p 99999 did not end at once"
stop_wine
echo "preview: all cases passed"
