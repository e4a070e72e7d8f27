#!/usr/bin/env bash
# glimmtool dialog-shot pictures the settings dialog and the version dialog as a user at that DPI
# sees them: at 192 DPI it runs at the system DPI of 192 (so check boxes and arrows scale too), the
# version dialog shows the screensaver's version texts, and the user's DPI setting is left as it was.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 1600 1200
make_work
mkdir -p "$work/ini"

dpi_setting() { "$WINE_RUN" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null | tr -d '\r' | grep LogPixels || true; }
before=$(dpi_setting)

# The blue of the version texts, counted in a picture.
blue_pixels() { convert "$1" -fill white +opaque 'rgb(0,0,255)' -fill black -opaque 'rgb(0,0,255)' -negate -format '%[fx:int(mean*w*h+0.5)]' info:; }

for dpi in 96 192; do
  out=$("$WINE_RUN" "$BUILD_DIR/glimmtool.exe" dialog-shot "$(winpath "$work/ini")" "$(winpath "$work/$dpi")" --dpi $dpi 2>&1 | tr -d '\r')
  echo "$out" | grep -q "FAILED" && fail "dialog-shot at $dpi DPI: $out"
  echo "$out" | grep -q "keep that size" && fail "dialog-shot at $dpi DPI did not run at that system DPI: $out"
  for f in settings_display settings_effects settings_files settings_folders settings_bgm version; do
    [ -s "$work/$dpi/$f.bmp" ] || fail "no $f.bmp at $dpi DPI"
  done
  width[$dpi]=$(identify -format '%w' "$work/$dpi/settings_display.bmp")
  blue[$dpi]=$(blue_pixels "$work/$dpi/version.bmp")
  echo "$dpi DPI: dialog ${width[$dpi]} px wide, version texts ${blue[$dpi]} blue pixels"
  [ "${blue[$dpi]}" -gt 300 ] || fail "the version dialog at $dpi DPI shows no version texts"
done
[ $((width[192] * 10)) -ge $((width[96] * 19)) ] || fail "the dialog at 192 DPI is not twice as wide as at 96"
[ $((blue[192] * 2)) -gt $((blue[96] * 3)) ] || fail "the version texts did not grow with the DPI"
[ "$(dpi_setting)" = "$before" ] || fail "the user's DPI setting changed: '$before' -> '$(dpi_setting)'"
echo "PASS"
