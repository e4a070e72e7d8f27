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
use_settings
make_work

# Four pictures of one colour each, centred (the middle of the screen is inside every one).
names=(red lime blue yellow)
colours=("255,0,0" "0,255,0" "0,0,255" "255,255,0")
for i in 0 1 2 3; do convert -size 400x300 "xc:${names[$i]}" "BMP3:$work/$i.bmp"; done
write_list "$work"/{0,1,2,3}.bmp

# start_show JIKAN [EFFECT]: in-turn order, black start, no effect (each picture is drawn whole on
# its first tick) or only EFFECT.
start_show() {
  stop_wine
  write_ini $(plain_show "${2:-}") postion=0 "jikan=$1"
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

echo "case: Left, then Right within 0.3 s: the show goes forward again"
start_show 60
wait_picture 0 30 >/dev/null || fail "the first picture did not come"
sleep 1
press Right 1
sleep 1
press Right 2
sleep 1
xdotool key Left
sleep 0.25
xdotool key Right
sleep 1.5
[ "$(middle)" = "${colours[2]}" ] || fail "after Left and Right the middle shows $(middle), not ${names[2]}"
echo "Left then Right -> ${names[2]}"

echo "case: Right in the middle of a fade shows the next picture"
start_show 20 7  # effect 7 only: each picture fades in from black over about 13 s
sleep 4
IFS=, read -r r g b <<<"$(middle)"
[ "$r" -gt 0 ] && [ "$r" -lt 255 ] || fail "the first picture is not fading in (middle $r,$g,$b)"
xdotool key Right
ok=""
for _ in $(seq 1 20); do
  IFS=, read -r r g b <<<"$(middle)"
  # Lime fading in over black: no red, some green.
  if [ "$r" -eq 0 ] && [ "$g" -gt 0 ] && [ "$b" -eq 0 ]; then ok=1; break; fi
  sleep 0.1
done
[ -n "$ok" ] || fail "Right in the middle of the fade did not bring the next picture (middle $(middle))"
echo "Right mid-fade -> ${names[1]} fading in"

echo "case: a held Right shows every picture it passes, never a black screen"
start_show 20 2  # effect 2 only, from black
wait_picture 0 30 >/dev/null || fail "the first picture did not come"
sleep 2
xdotool keydown Right
# The key's first press is an ordinary Right: the next picture comes with its reveal from the
# black start, which takes as long as the reveal takes. The repeats that follow show each
# picture at once, so from the first picture on the middle must never stay black.
black=0 worst=0 seen="" revealed=""
end=$(($(date +%s) + 4))
while [ "$(date +%s)" -lt "$end" ]; do
  colour=$(middle)
  seen="$seen $colour"
  [ "$colour" = "0,0,0" ] || revealed=1
  [ -n "$revealed" ] || continue
  if [ "$colour" = "0,0,0" ]; then black=$((black + 1)); else black=0; fi
  [ "$black" -gt "$worst" ] && worst=$black
done
xdotool keyup Right
echo "middle while Right was held:$seen"
[ -n "$revealed" ] || fail "a held Right never showed a picture"
# One screenshot takes longer than a tick: two black ones in a row mean black for over a tick.
[ "$worst" -lt 2 ] || fail "a held Right left the screen black for over a tick"
[ "$(echo "$seen" | tr ' ' '\n' | sort -u | grep -vc '^0,0,0$')" -ge 3 ] || fail "a held Right did not move through the pictures"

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
