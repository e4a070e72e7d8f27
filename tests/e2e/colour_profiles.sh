#!/usr/bin/env bash
# Colour profiles under Wine, through the program's own loader (glimmtool load): a real photo saved
# in sRGB, Adobe RGB and ProPhoto RGB (converted with the standard profiles of Debian's colord-data)
# must come out of the loader in the sRGB original's colours; a CMYK JPEG in its sRGB rendering;
# an sRGB photo loaded for an Adobe RGB display in that display's numbers. Each case also shows
# that without the conversion the numbers would be far off, so the test cannot pass by accident.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 640 480
make_work

icc=/usr/share/color/icc/colord
cmyk_icc=/usr/share/color/icc/ghostscript/default_cmyk.icc
photo=/usr/share/backgrounds/mate/nature/GreenMeadow.jpg
for f in "$icc/sRGB.icc" "$icc/AdobeRGB1998.icc" "$icc/ProPhotoRGB.icc" "$cmyk_icc" /usr/share/color/icc/ghostscript/srgb.icc "$photo"; do
  [ -f "$f" ] || fail "missing $f (scripts/install-deps.sh installs it)"
done

# The sRGB original: the photo at 1200 pixels wide, without any profile.
convert "$photo" -resize 1200x -strip "$work/original.png"
convert "$work/original.png" -quality 97 "$work/srgb.jpg"
convert "$work/original.png" -profile "$icc/sRGB.icc" -profile "$icc/AdobeRGB1998.icc" -quality 97 "$work/adobe.jpg"
convert "$work/original.png" -profile "$icc/sRGB.icc" -profile "$icc/ProPhotoRGB.icc" -quality 97 "$work/prophoto.jpg"
convert "$work/original.png" -profile "$icc/sRGB.icc" -profile "$icc/ProPhotoRGB.icc" "$work/prophoto.png"
# Adobe RGB said only by Exif: uncalibrated colour space with the interoperability index R03.
convert "$work/adobe.jpg" -strip "$work/adobe_exif.jpg"
exiftool -q -overwrite_original -ExifIFD:ColorSpace#=65535 -InteropIndex=R03 "$work/adobe_exif.jpg"
convert "$work/original.png" -profile "$icc/sRGB.icc" -profile "$cmyk_icc" -quality 97 "$work/cmyk.jpg"
# Its sRGB rendering: through its profile to a version 2 sRGB profile, as the program's own sRGB
# profile is (with a version 4 one, LittleCMS also compensates the black point in perceptual
# rendering, which the Windows colour system does not).
convert "$work/cmyk.jpg" -profile /usr/share/color/icc/ghostscript/srgb.icc "$work/cmyk_srgb.png"

# mean_difference A B: the mean absolute difference of two pictures in 1/255 steps.
mean_difference() {
  local measured
  measured=$(compare -metric MAE "$1" "$2" null: 2>&1 || true)  # compare exits 1 when they differ
  sed -E 's/.*\(([0-9.e+-]+)\).*/\1/' <<<"$measured" | awk '{printf "%.2f", $1 * 255}'
}

# load NAME [ARGS...]: loads $work/NAME through glimmtool, writes $work/NAME.bmp, prints its report.
load() {
  local name=$1
  shift
  "$WINE_RUN" "$BUILD_DIR/glimmtool.exe" load "$(winpath "$work/$name")" --out "$(winpath "$work/$name.bmp")" "$@" |
    tr -d '\r'
}

# check NAME REFERENCE LIMIT RAW_FLOOR: the converted picture lies within LIMIT of the reference,
# and the numbers as stored lie at least RAW_FLOOR away from it.
check() {
  local name=$1 reference=$2 limit=$3 raw_floor=$4 report converted raw
  report=$(load "$name")
  echo "$name: $report"
  grep -q "^ok " <<<"$report" || fail "$name did not load"
  grep -q "converted to sRGB" <<<"$report" || fail "$name was not converted: $report"
  converted=$(mean_difference "$work/$name.bmp" "$reference")
  raw=$(mean_difference "$work/$name" "$reference")
  echo "  mean difference from the reference: $converted (as stored: $raw)"
  awk -v d="$converted" -v l="$limit" 'BEGIN { exit !(d <= l) }' || fail "$name differs by $converted > $limit"
  awk -v d="$raw" -v f="$raw_floor" 'BEGIN { exit !(d >= f) }' || fail "$name as stored is already close ($raw)"
}

echo "case: an untagged sRGB photo on an sRGB display is left alone"
report=$(load srgb.jpg)
echo "srgb.jpg: $report"
grep -q "not converted (sRGB already)" <<<"$report" || fail "untagged photo: $report"

echo "case: wide-gamut photos show as the sRGB original"
check adobe.jpg "$work/srgb.jpg.bmp" 2 2.5
check prophoto.jpg "$work/srgb.jpg.bmp" 2 6
check prophoto.png "$work/original.png" 2 6
check adobe_exif.jpg "$work/srgb.jpg.bmp" 2 2.5

echo "case: a CMYK JPEG shows as its sRGB rendering"
report=$(load cmyk.jpg)
echo "cmyk.jpg: $report"
grep -q "^ok .* 24 24$" <<<"$report" || fail "CMYK photo not 24 bits: $report"
grep -q "converted to sRGB" <<<"$report" || fail "CMYK photo not converted: $report"
d=$(mean_difference "$work/cmyk.jpg.bmp" "$work/cmyk_srgb.png")
echo "  mean difference from its sRGB rendering: $d"
awk -v d="$d" 'BEGIN { exit !(d <= 6) }' || fail "CMYK photo differs by $d > 6"

echo "case: an sRGB photo for an Adobe RGB display takes that display's numbers"
cp "$work/srgb.jpg" "$work/for_adobe.jpg"
report=$(load for_adobe.jpg --display-profile "$(winpath "$icc/AdobeRGB1998.icc")")
echo "srgb.jpg for Adobe RGB: $report"
grep -q "converted to" <<<"$report" || fail "not converted for the display: $report"
convert "$work/adobe.jpg" -strip "$work/adobe_numbers.png"
d=$(mean_difference "$work/for_adobe.jpg.bmp" "$work/adobe_numbers.png")
echo "  mean difference from the Adobe RGB numbers: $d"
awk -v d="$d" 'BEGIN { exit !(d <= 2) }' || fail "display conversion differs by $d > 2"

echo "case: a damaged profile leaves the photo as decoded, with the reason"
python3 - "$work/adobe.jpg" "$work/damaged.jpg" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(b"ICC_PROFILE\0")
assert at > 0
# The profile's tag count (at 128 after its start, which follows the chunk's 14 bytes) made huge.
start = at + 14
data[start + 128:start + 132] = b"\x7f\xff\xff\xff"
open(sys.argv[2], "wb").write(data)
PY
report=$(load damaged.jpg)
echo "damaged.jpg: $report"
grep -q "^ok " <<<"$report" || fail "damaged profile: the photo did not load"
grep -q "its profile is unusable); not converted (embedded ICC profile unusable: tag table" <<<"$report" ||
  fail "damaged profile: $report"
echo "case: the screensaver shows an sRGB picture on a monitor with an Adobe RGB profile in that profile's numbers"
# The monitor's profile, as Windows associates one: a file of the colour folder named under the
# ICM key's "mntr".
colour_dir="$GLIMM_WINEPREFIX/drive_c/windows/system32/spool/drivers/color"
mkdir -p "$colour_dir"
cp "$icc/AdobeRGB1998.icc" "$colour_dir/glimm-e2e-wide.icc"
mntr='HKLM\Software\Microsoft\Windows NT\CurrentVersion\ICM\mntr'
"$WINE_RUN" reg add "$mntr" /v glimm-e2e-wide.icc /t REG_BINARY /d 00 /f >/dev/null 2>&1
trap '"$WINE_RUN" reg delete "$mntr" /f >/dev/null 2>&1; rm -f "$colour_dir/glimm-e2e-wide.icc"; e2e_cleanup' EXIT
convert -size 400x300 "xc:rgb(200,60,40)" "$work/solid.png"
want=$(echo "200 60 40" | transicc -i "$icc/sRGB.icc" -o "$icc/AdobeRGB1998.icc" -t 1 -n 2>/dev/null | tail -1 |
  awk '{printf "%d,%d,%d", $1 + 0.5, $2 + 0.5, $3 + 0.5}')
echo "  sRGB 200,60,40 in Adobe RGB: $want"
use_settings
write_list "$work/solid.png"
write_ini $(plain_show) postion=0 jikan=30
start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
seen=""
for _ in $(seq 1 40); do
  screenshot "$work/shot.png"
  seen=$(pixel "$work/shot.png" 320 240)
  [ "$seen" != "0,0,0" ] && break
  sleep 0.25
done
echo "  the screen shows: $seen"
close_to() {  # close_to A,B,C X,Y,Z LIMIT
  awk -v a="$1" -v b="$2" -v l="$3" 'BEGIN { split(a, p, ","); split(b, q, ",");
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < 0) d = -d; if (d > l) exit 1 } }'
}
close_to "$seen" "$want" 3 || fail "the screen shows $seen, not the Adobe RGB numbers $want"
close_to "$seen" "200,60,40" 3 && fail "the screen shows the sRGB numbers unconverted"
echo "PASS"
