#!/usr/bin/env bash
# The library index under Wine: the second start of a show of 100,000 pictures in 400 folders
# reaches its first picture as soon as a show of 10 pictures does, since it starts from the index
# and scans behind the show; a start whose index is gone (a full scan before the first picture)
# is clearly later, so the comparison would catch an index that is not used. Times are from the
# launch until a screenshot shows the picture in the middle of the screen, the best of three.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 320 240
use_settings
make_work

# How much later the large show may come than the small one: the middle pixel is read some 20 ms
# apart, and Wine's start varies by some tens of ms; a start that scans first comes later by the
# scan, which must exceed it for the comparison to tell. The show starts the moment its lists are
# known, so the scan of the start that has no index overlaps Wine's start of the window: 20,000
# pictures came only some 40 ms later than 10; 100,000 come some 500 ms later.
tolerance_ms=${GLIMM_E2E_INDEX_TOLERANCE_MS:-60}

# Every file a hard link to one small green picture (never black: black is the screen before it).
convert -size 64x48 "xc:rgb(0,200,0)" "BMP3:$work/picture.bmp"
# A file system takes some 65,000 links to one file: every 200 folders the files are copied anew.
make_library() {  # FOLDER FOLDERS FILES_PER_FOLDER
  local f i from=f1
  mkdir -p "$1/f1"
  for i in $(seq 1 "$3"); do ln "$work/picture.bmp" "$1/f1/p$i.bmp"; done
  for f in $(seq 2 "$2"); do
    if [ $(((f - 1) % 200)) -eq 0 ]; then
      cp -r "$1/f1" "$1/f$f"
      from=f$f
    else
      cp -al "$1/$from" "$1/f$f"
    fi
  done
}
make_library "$work/large" 400 250
make_library "$work/small" 1 10
for show in large small; do
  mkdir -p "$work/$show-work"
  printf '%s\r\n' "$(winpath "$work/$show")" > "$work/$show-work/ImgSlst2.lst"
done

library="$(dirname "$(appdata_dir)")/Local/Zelvan/Glimm${BITS}S/Library"
rm -rf "$library"

# The colour in the middle of the screen as #RRGGBB (nothing while there is no screen to read).
middle() { import -window root -crop 1x1+160+120 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1; }

# first_picture SHOW: starts the screensaver on that show's folder list and prints the time in ms
# from the launch until the middle of the screen is no longer black; ends it.
first_picture() {
  local start now colour
  (work=$work/$1-work && write_ini $(plain_show) howtosel=1 postion=0 jikan=5)
  stop_wine
  start=$(date +%s%N)
  start_scr /s
  while :; do
    colour=$(middle || true)
    now=$(date +%s%N)
    [ -n "$colour" ] && [ "$colour" != "#000000" ] && break
    [ $(((now - start) / 1000000)) -lt 30000 ] || fail "no picture of the $1 show within 30 s"
  done
  [ "$colour" = "#00C800" ] || fail "the $1 show showed $colour, not the green picture"
  echo $(((now - start) / 1000000))
}

# The first starts scan and write each show's index (a moment after the first picture).
# This start is not timed; a Wine start that hangs on its way up (seen once in several runs, with
# the screen black for 30 s) is tried once more, so that only the timed starts decide.
if ! (first_picture large >/dev/null); then
  echo "the first start of the large show showed nothing; once more" >&2
  first_picture large >/dev/null
fi
for _ in $(seq 1 100); do ls "$library"/*.idx >/dev/null 2>&1 && break; sleep 0.1; done
large_index=$(ls "$library"/*.idx 2>/dev/null) || fail "the first start of the large show wrote no index"
first_picture small >/dev/null
sleep 1

best() { printf '%s\n' "$@" | sort -n | head -n1; }
small=() large=()
for _ in 1 2 3; do
  small+=("$(first_picture small)")
  large+=("$(first_picture large)")
done
best_small=$(best "${small[@]}") best_large=$(best "${large[@]}")
echo "first picture, best of 3: 10 pictures $best_small ms (${small[*]}), 100,000 from the index $best_large ms (${large[*]})"

# The same start without its index: the scan comes before the first picture.
scanned=()
for _ in 1 2; do
  rm -f "$large_index"
  scanned+=("$(first_picture large)")
done
best_scanned=$(best "${scanned[@]}")
stop_wine
echo "100,000 without the index (scanned first): $best_scanned ms (${scanned[*]})"

[ $((best_scanned - best_small)) -gt "$tolerance_ms" ] ||
  fail "a scan of 100,000 pictures is not clearly later ($best_scanned ms) than 10 pictures ($best_small ms): the comparison could not tell"
[ $((best_large - best_small)) -le "$tolerance_ms" ] ||
  fail "the second start of 100,000 pictures ($best_large ms) is more than $tolerance_ms ms later than 10 pictures ($best_small ms)"
echo "library_index: all cases passed"
