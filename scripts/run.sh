#!/usr/bin/env bash
# run.sh [SECONDS]: builds Glimm64S.scr and shows its slideshow under Wine on sample pictures the
# project draws itself. Uses the current X display when there is one (end the show with a key or
# a click), else a virtual display that is photographed and closed after SECONDS (default 15).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
seconds=${1:-15}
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
# Settings of the demo: the picture file list, fitted, random start tone, overlay with the time.
printf '[ImgSaver]\r\nWorkFolder=%s\r\nhowtosel=0\r\norder=0\r\npostion=2\r\nStartImage=5\r\njikan=4\r\nfDispFname=1\r\nfDispSize=1\r\nfNowTime=1\r\n' \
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
if [ $virtual = 1 ]; then
  sleep "$seconds"
  import -window root "$shot"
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
