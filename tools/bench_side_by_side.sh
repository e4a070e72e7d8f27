#!/usr/bin/env bash
# Runs the show, key and effect benchmarks of two builds side by side in one run, one build after
# the other round by round, so that both see the same load: a change's figures beside the figures
# of the build before it.
# Usage: tools/bench_side_by_side.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [WxH]
#   OLD_BUILD_DIR, NEW_BUILD_DIR: win64 build folders, each with its glimmtool.exe.
#   ROUNDS: rounds of the three benchmarks (2 by default); WxH: the screen (1920x1080).
# Starts its own virtual display. Each line names the build, the benchmark and its figures; the
# load average comes before and after every round.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old=$(readlink -f "$1")
new=$(readlink -f "$2")
rounds=${3:-2}
size=${4:-1920x1080}
source "$here/scripts/xvfb.sh"
start_virtual_display 70 89 -screen 0 "${size}x24" || { echo "no virtual display" >&2; exit 1; }
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT

load() { uptime | sed 's/.*load average/load average/'; }
source "$here/tools/bench_photos.sh"
folder="Z:$(make_bench_photos "$here" | sed 's#/#\\#g')"

run() {  # NAME BUILD BENCH ARGS...: the benchmark's last lines, each prefixed with the build's name
  local name=$1 build=$2 bench=$3
  shift 3
  "$here/scripts/wine-run.sh" "$build/glimmtool.exe" bench "$bench" "$@" 2>&1 |
    sed "s/^/$name $bench: /"
}

for round in $(seq 1 "$rounds"); do
  echo "=== round $round, $(load)"
  for pair in "old:$old" "new:$new"; do
    name=${pair%%:*}
    build=${pair#*:}
    run "$name" "$build" show "$folder" --size "$size" --pictures 12
    run "$name" "$build" keys "$folder" --size "$size" --presses 10
    run "$name" "$build" effects --size "$size"
  done
done
echo "=== end, $(load)"
