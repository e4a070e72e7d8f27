#!/usr/bin/env bash
# The real screensaver under Wine for a long run (ten minutes by default) at speed 20 over the
# soak pictures (tools/soak_corpus.sh), every effect on, random order and start tone, the
# overlay on. Samples the resident memory of the screensaver's process from the host's /proc
# every SAMPLE seconds, then checks that it still runs and still ends on a key.
#   tools/long_run.sh BUILD_DIR [SECONDS] [SAMPLE]
# Not a test (it takes minutes); its figures go into the reliability notes.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SECONDS_TOTAL=${2:-600}
SAMPLE=${3:-30}
SRC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BITS=64
source "$SRC_DIR/tests/e2e/lib.sh"
WINE_RUN="$SRC_DIR/scripts/wine-run.sh"
work=$(mktemp -d)
trap 'e2e_cleanup; stop_wine; rm -rf "$work"' EXIT
start_display 1280 800
settings=$(settings_dir)
stop_wine
rm -rf "$settings"
mkdir -p "$settings"
bash "$SRC_DIR/tools/soak_corpus.sh" "$work/pictures" >/dev/null
for f in "$work"/pictures/*; do printf '%s\r\n' "$(winpath "$f")"; done > "$work/ImgSlst1.lst"
printf '[ImgSaver]\r\nWorkFolder=%s\r\norder=1\r\nStartImage=5\r\npostion=3\r\nfDispFname=1\r\nfDispSize=1\r\nfNowTime=1\r\njikan=2\r\nspeed=20\r\nKoukaRitu=66\r\n' \
  "$(winpath "$work")" > "$settings/Glimm64S.ini"

start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
# The process that runs the .scr (the wine launcher hands over to it).
pid=""
for _ in $(seq 1 50); do
  pid=$(pgrep -f 'Glimm64S\.scr' | while read -r p; do
          grep -q 'Glimm64S' "/proc/$p/cmdline" 2>/dev/null && [ "$(awk '/VmRSS/ {print $2}' "/proc/$p/status")" -gt 20000 ] && echo "$p"
        done | head -n1 || true)
  [ -n "$pid" ] && break
  sleep 0.2
done
[ -n "$pid" ] || fail "cannot find the screensaver's process"
rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
echo "elapsed_s rss_mb"
start_rss=$(rss)
echo "0 $start_rss"
for ((t = SAMPLE; t <= SECONDS_TOTAL; t += SAMPLE)); do
  sleep "$SAMPLE"
  is_running "$SCR_PID" || fail "the screensaver ended by itself after about $t s"
  echo "$t $(rss)"
done
end_rss=$(rss)
xdotool key a
wait_exit "$SCR_PID" 30 || fail "the screensaver did not end on a key after the long run"
echo "long run: ${SECONDS_TOTAL} s, rss MB ${start_rss} -> ${end_rss}, still running at the end, ended on a key"
