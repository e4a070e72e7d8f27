#!/usr/bin/env bash
# run.sh [SECONDS]: builds Glimm64S.scr and shows its slideshow under Wine on sample pictures the
# project draws itself. Uses the current X display when there is one (end the show with a key or
# a click), else a virtual display that is photographed once a picture stands still after its
# reveal (waiting at most SECONDS, default 40) and then closed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
seconds=${1:-40}
bash scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target glimm_scr

demo=$root/build/demo
rm -rf "$demo/pictures"
bash scripts/make-samples.sh "$demo/pictures"

export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all
scripts/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
settings="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Zelvan/Glimm64S"
mkdir -p "$settings"
winpath() { echo "Z:$(echo "$1" | sed 's#/#\\#g')"; }
# Settings of the demo: the picture file list, fitted, random start tone, overlay with the time in
# a font large enough to read on the photograph; each picture is revealed in its first second of ten.
printf '[ImgSaver]\r\nWorkFolder=%s\r\nhowtosel=0\r\norder=0\r\npostion=2\r\nStartImage=5\r\njikan=10\r\nKoukaRitu=10\r\nfDispFname=1\r\nfDispSize=1\r\nfNowTime=1\r\nFontSize=16\r\n' \
  "$(winpath "$demo")" > "$settings/Glimm64S.ini"
: > "$demo/ImgSlst1.lst"
for f in "$demo"/pictures/*; do printf '%s\r\n' "$(winpath "$f")" >> "$demo/ImgSlst1.lst"; done

virtual=0
source "$root/scripts/xvfb.sh"
if ! display_answers; then
  start_virtual_display 60 79 -screen 0 1280x800x24 || { echo "no virtual display could be started" >&2; exit 1; }
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  virtual=1
fi

scripts/wine-run.sh "$root/build/win64/Glimm64S.scr" /s &
scr=$!
shot=$demo/screenshot.png
# Photographs the screen every half second until two photographs in a row show the same picture:
# a reveal changes the screen on every tick, a picture whose reveal has ended (overlay drawn) does
# not. A black screen (before the first picture) does not count.
photograph_still_picture() {
  local previous=$demo/previous.png current=$demo/current.png deadline=$((SECONDS + seconds))
  rm -f "$previous"
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.5
    import -window root "$current" 2>/dev/null || continue
    if [ -f "$previous" ]; then
      local changed mean
      changed=$(compare -metric AE "$previous" "$current" null: 2>&1 || true)
      mean=$(convert "$current" -colorspace gray -format '%[fx:int(mean*1000)]' info:)
      if [ "${changed%% *}" = 0 ] && [ "$mean" -gt 20 ]; then
        mv "$current" "$shot"
        rm -f "$previous"
        return 0
      fi
    fi
    mv "$current" "$previous"
  done
  mv "$previous" "$shot" 2>/dev/null || import -window root "$shot"
  echo "no still picture within $seconds seconds: the last photograph is kept" >&2
}

if [ $virtual = 1 ]; then
  photograph_still_picture
  echo "Screenshot of the slideshow: $shot"
  xdotool key a || true
  wait $scr || true
  WINEPREFIX=$WINEPREFIX wineserver -w || true
else
  sleep 8
  import -window root "$shot" || true
  echo "Screenshot of the slideshow: $shot (press a key or click to end the screensaver)"
  wait $scr || true
fi
