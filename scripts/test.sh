#!/usr/bin/env bash
# Checks the formatting, builds all presets and runs every test: the native tests (also under AddressSanitizer,
# UBSan and ThreadSanitizer), the Windows tests and end-to-end tests under Wine, and the inspection of the 32-bit
# build. Installs what is missing first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh

# One virtual display for the Wine test programs (the end-to-end tests start their own).
source scripts/xvfb.sh
if ! display_answers; then
  start_virtual_display 20 39 -screen 0 1280x800x24 || { echo "no virtual display could be started" >&2; exit 1; }
  trap 'kill $XVFB_PID 2>/dev/null || true; WINEPREFIX=$PWD/build/wineprefix wineserver -k 2>/dev/null || true' EXIT
fi

status=0
echo "=== format"
bash scripts/check-format.sh || status=1
# Builds use every processor; the native tests too. The Windows tests keep their preset's two at
# a time: the end-to-end tests time what a user sees, and each runs Wine on its own display.
cores=$(nproc 2>/dev/null || echo 2)
for preset in linux linux-asan linux-tsan win64 win32; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$cores"
  case $preset in
    linux*) ctest --preset "$preset" --parallel "$cores" || status=1 ;;
    *) ctest --preset "$preset" || status=1 ;;
  esac
done
exit $status
