#!/usr/bin/env bash
# Builds all presets and runs every test: the native tests (also under AddressSanitizer and
# UBSan), the Windows tests and end-to-end tests under Wine, and the inspection of the 32-bit
# build. Installs what is missing first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh

# One virtual display for the Wine test programs (the end-to-end tests start their own).
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 20 39); do
    if [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      trap 'kill $xvfb_pid 2>/dev/null || true; WINEPREFIX=$PWD/build/wineprefix wineserver -k 2>/dev/null || true' EXIT
      export DISPLAY=":$n"
      break
    fi
  done
fi

status=0
for preset in linux linux-asan win64 win32; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" || status=1
done
exit $status
