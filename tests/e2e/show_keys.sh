#!/usr/bin/env bash
# The keys that steer the real screensaver under Wine without ending it: Right shows the next
# picture, Left the one shown before it again (a beep at the oldest), Pause holds the picture;
# afterwards the screensaver is still running and a character key ends it as always.
# Screenshots after each key go to BUILD_DIR/e2e-shots/show_keys.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 800 600
shots="$BUILD_DIR/e2e-shots/show_keys"
mkdir -p "$shots"
step=0
settings=$(settings_dir)
ini="$settings/Glimm64S.ini"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# Four pictures of one colour each, centred (the middle of the screen is inside every one).
names=(red lime blue yellow)
colours=("255,0,0" "0,255,0" "0,0,255" "255,255,0")
: > "$work/ImgSlst1.lst"
for i in 0 1 2 3; do
  convert -size 400x300 "xc:${names[$i]}" "BMP3:$work/$i.bmp"
  printf '%s\r\n' "$(winpath "$work/$i.bmp")" >> "$work/ImgSlst1.lst"
done

# start_show JIKAN: in-turn order, no effect (each picture is drawn whole on its first tick).
start_show() {
  stop_wine
  rm -rf "$settings"
  mkdir -p "$settings"
  {
    printf '[ImgSaver]\r\nWorkFolder=%s\r\norder=0\r\npostion=0\r\nStartImage=0\r\njikan=%s\r\n' \
      "$(winpath "$work")" "$1"
    for e in $(seq 1 13); do printf 'effect%s=0\r\n' "$e"; done
    printf 'fDispFname=0\r\nfUseBGM=0\r\n'
  } > "$ini"
  start_scr /s
  wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
}

# The colour in the middle of the screen.
middle() {
  screenshot "$work/shot.png"
  pixel "$work/shot.png" 400 300
}

# wait_picture N [SECONDS]: waits until picture N fills the middle; prints the milliseconds taken
# (screenshots included, so an upper bound of the time the picture took to appear).
wait_picture() {
  local want=${colours[$1]} limit=${2:-10} start now
  start=$(date +%s%N)
  while :; do
    [ "$(middle)" = "$want" ] && { echo $((($(date +%s%N) - start) / 1000000)); return 0; }
    now=$(date +%s%N)
    [ $(((now - start) / 1000000000)) -lt "$limit" ] || return 1
  done
}

# press KEY N: the key, then picture N must come.
press() {
  local key=$1 n=$2 ms
  xdotool key "$key"
  ms=$(wait_picture "$n") || fail "after $key the middle shows $(middle), not ${names[$n]}"
  step=$((step + 1))
  cp "$work/shot.png" "$shots/$step-$key-${names[$n]}.png"
  echo "$key -> ${names[$n]} within $ms ms (screenshots included)"
}

echo "case: Right and Left walk through the show and its history"
start_show 60
wait_picture 0 30 >/dev/null || fail "the first picture did not come"
sleep 1
press Right 1
sleep 1  # the next picture is prepared once the picture is on the screen
press Right 2
press Left 1
press Left 0
xdotool key Left  # the oldest picture: a beep, nothing else
sleep 1
[ "$(middle)" = "${colours[0]}" ] || fail "Left at the oldest picture changed the screen"
press Right 1  # forward through the history first ...
press Right 2
press Right 3  # ... then on with the show
press XF86AudioPrev 2
press XF86AudioNext 3
screenshot "$work/after-keys.png"
is_running "$SCR_PID" || fail "the keys ended the screensaver"
xdotool key a
wait_exit "$SCR_PID" 15 || fail "a character key did not end the screensaver after the show keys"

echo "case: Pause holds the picture, Pause again lets the show go on"
start_show 2
wait_picture 0 30 >/dev/null || fail "the first picture did not come"
xdotool key Pause
held=$(middle)
sleep 6  # three pictures' time
[ "$(middle)" = "$held" ] || fail "the picture changed while held"
xdotool key Pause
for _ in $(seq 1 40); do
  [ "$(middle)" != "$held" ] && break
  sleep 0.1
done
[ "$(middle)" != "$held" ] || fail "the show did not go on after the second Pause"
is_running "$SCR_PID" || fail "Pause ended the screensaver"
xdotool key Escape
wait_exit "$SCR_PID" 15 || fail "Esc did not end the screensaver"
stop_wine
echo "show_keys: all cases passed"
