#!/usr/bin/env bash
# Makes the photographs of `glimmtool bench show` (six 24-megapixel JPEGs and one of 50 megapixels,
# drawn by ImageMagick, kept between runs in build/bench-photos) and runs the benchmark on a
# window of the display's size under Wine.
# Usage: DISPLAY=:N [BENCH=keys] tools/bench_show.sh [BUILD_DIR] [glimmtool bench show (or keys) options...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build/win64}
shift || true
photos=$here/build/bench-photos
mkdir -p "$photos"

make_photo() {  # NAME WIDTH HEIGHT SEED: smooth colour fields with fine detail, like a photograph
  local file=$photos/$1.jpg
  [ -f "$file" ] && return 0
  convert -size "$(($2 / 8))x$(($3 / 8))" -seed "$4" plasma:fractal -resize "$2x$3!" \
    -seed "$4" -attenuate 0.4 +noise Gaussian -quality 90 "$file"
}
for i in 1 2 3 4 5 6; do make_photo "photo24mp-$i" 6000 4000 "$i"; done
make_photo photo50mp 8660 5774 7

# 21 entries in turn: every photograph three times, the 50-megapixel one among them.
list=$photos/ImgSlst1.lst
: > "$list"
for round in 1 2 3; do
  for name in photo24mp-1 photo24mp-2 photo50mp photo24mp-3 photo24mp-4 photo24mp-5 photo24mp-6; do
    printf 'Z:%s\r\n' "$(echo "$photos/$name.jpg" | sed 's#/#\\#g')" >> "$list"
  done
done

size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
echo "display $DISPLAY $size; load: $(uptime | sed 's/.*load average/load average/')"
"$here/scripts/wine-run.sh" "$build/glimmtool.exe" bench "${BENCH:-show}" "Z:$(echo "$photos" | sed 's#/#\\#g')" \
  --size "$size" "$@"
echo "load: $(uptime | sed 's/.*load average/load average/')"
