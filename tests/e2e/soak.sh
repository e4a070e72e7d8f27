#!/usr/bin/env bash
# A short soak of the slideshow through the real GDI canvas under Wine (glimmtool soak): good
# pictures of every format and bad ones, every effect, random order and start tone, the overlay
# on. The run must end with the GDI and COM objects it began with and a flat working set.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
WINE_RUN="$SRC_DIR/scripts/wine-run.sh"
tool="$BUILD_DIR/glimmtool.exe"
[ -f "$tool" ] || fail "no $tool"
make_work
start_display 1024 768

bash "$SRC_DIR/tools/soak_corpus.sh" "$work/pictures" >/dev/null
{
  for f in "$work"/pictures/*; do printf '%s\r\n' "$(winpath "$f")"; done
  printf '%s\r\n' "$(winpath "$work/pictures/missing.jpg")"
} > "$work/ImgSlst1.lst"
# One second per picture at 50 ms ticks: 20 ticks a picture, so 400 ticks show each entry
# about once or twice in random order.
printf '[ImgSaver]\r\nWorkFolder=%s\r\norder=1\r\nStartImage=5\r\npostion=3\r\nfDispFname=1\r\nfDispSize=1\r\nfNowTime=1\r\njikan=1\r\nspeed=50\r\nKoukaRitu=66\r\n' \
  "$(winpath "$work")" > "$work/soak.ini"

# Once with the pictures prepared inside the tick, once on the worker thread as the screensaver
# prepares them.
for prepare in inline worker; do
  echo "--prepare $prepare"
  out=$("$WINE_RUN" "$tool" soak "$(winpath "$work/soak.ini")" --ticks 400 --size 1024x768 --seed 7 --prepare "$prepare" 2>&1) || {
    echo "$out"
    fail "glimmtool soak reported a leak or failed"
  }
  echo "$out"
  line=$(echo "$out" | grep '^soak ticks:' | tr -d '\r') || fail "no soak line"
  [[ $line =~ gdi:\ ([0-9]+)-\>([0-9]+)\ com:\ ([0-9]+)-\>([0-9]+) ]] || fail "unreadable soak line: $line"
  [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || fail "GDI objects ${BASH_REMATCH[1]} -> ${BASH_REMATCH[2]}"
  [ "${BASH_REMATCH[3]}" = "${BASH_REMATCH[4]}" ] || fail "COM objects ${BASH_REMATCH[3]} -> ${BASH_REMATCH[4]}"
  [ "${BASH_REMATCH[1]}" -gt 0 ] || fail "the GDI surface was not counted: the soak did not draw through GDI"
  shown=$(echo "$out" | sed -n 's/^pictures shown \([0-9]*\), skipped \([0-9]*\).*/\1 \2/p' | tr -d '\r')
  read -r loaded skipped <<< "$shown"
  [ "${loaded:-0}" -gt 0 ] && [ "${skipped:-0}" -gt 0 ] || fail "expected both shown and skipped pictures, got '$shown'"
done
echo "ok"
