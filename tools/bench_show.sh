#!/usr/bin/env bash
# Makes the photographs of `glimmtool bench show` (six 24-megapixel JPEGs and one of 50 megapixels,
# drawn by ImageMagick, kept between runs in build/bench-photos) and runs the benchmark on a
# window of the display's size under Wine.
# Usage: DISPLAY=:N [BENCH=keys] tools/bench_show.sh [BUILD_DIR] [glimmtool bench show (or keys) options...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build/win64}
shift || true
source "$here/tools/bench_photos.sh"
photos=$(make_bench_photos "$here")

size=$(xdpyinfo | awk '/dimensions:/ {print $2}')
echo "display $DISPLAY $size; load: $(uptime | sed 's/.*load average/load average/')"
"$here/scripts/wine-run.sh" "$build/glimmtool.exe" bench "${BENCH:-show}" "Z:$(echo "$photos" | sed 's#/#\\#g')" \
  --size "$size" "$@"
echo "load: $(uptime | sed 's/.*load average/load average/')"
