#!/usr/bin/env bash
# A key pressed while a 50-megapixel photograph is being decoded ends the real screensaver at
# once: the window's thread never waits for the decode, and leaving does not wait for it either.
# The bound is generous (the benchmark holds the tight figure); the decode itself takes seconds.
# Centre placement shows the photograph at its own size, so it is decoded whole whatever the scale
# rule for shrunk photos; a first run without the key measures how long the picture takes to reach
# the screen, and the key must come well before that.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
start_display 1024 768
use_settings
make_work

# 8660 x 5774 pixels with detail everywhere, so that the decoder has work on every block.
convert -size ${GLIMM_E2E_PANORAMA_SIZE:-1083x722} -seed 3 plasma:fractal -resize "${GLIMM_E2E_PANORAMA:-8660x5774}!" -seed 3 -attenuate 0.5 +noise Gaussian \
  -quality 95 "$work/panorama.jpg"
write_list "$work/panorama.jpg"

stop_wine
# Without a window manager on the virtual display, Wine waits two seconds for one to withdraw a
# managed window that is destroyed; windows Wine does not hand to a manager close at once, as on
# Windows. Set for this test only.
x11_key='HKCU\Software\Wine\X11 Driver'
"$WINE_RUN" reg add "$x11_key" /v Managed /d N /f >/dev/null 2>&1 || fail "cannot set the X11 driver's Managed key"
trap '"$WINE_RUN" reg delete "$x11_key" /v Managed /f >/dev/null 2>&1 || true; e2e_cleanup' EXIT
stop_wine
# Centre placement (0), a grey start tone: the screen's centre stays black until the photograph is
# decoded, then turns grey at once.
fresh_settings() { write_ini order=0 postion=0 StartImage=1; }
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# How long the picture takes to reach the screen here, now (the machine may be busy).
fresh_settings
start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window (first run)"
window_at=$(date +%s%N)
load_ms=""
for _ in $(seq 1 600); do
  screenshot "$work/loading.png"
  if [ "$(pixel "$work/loading.png" 512 384)" != "0,0,0" ]; then
    load_ms=$(ms_since "$window_at")
    break
  fi
  sleep 0.05
done
[ -n "$load_ms" ] || fail "the picture did not reach the screen within a minute (first run)"
echo "the picture reached the screen $load_ms ms after the window (first run)"
xdotool key a
wait_exit "$SCR_PID" 10 || fail "the first run did not end after its key"
stop_wine

fresh_settings
start_scr /s
wait_window "Glimm64 for Windows" 60 >/dev/null || fail "no screensaver window"
window_at=$(date +%s%N)
# The first tick (125 ms after the window shows) has asked for the picture; its decode is under
# way and takes seconds under Wine.
sleep 0.3
screenshot "$work/before.png"
[ "$(pixel "$work/before.png" 512 384)" = "0,0,0" ] || fail "the picture was already shown: nothing was loading"
key_ms=$(ms_since "$window_at")
# Half of the first run's time is left at the key: the decode was still under way.
[ $((2 * key_ms)) -le "$load_ms" ] ||
  fail "the key came $key_ms ms after the window, the picture takes $load_ms ms: it may have been loaded"
echo "the key came $key_ms ms after the window"
start=$(date +%s%N)
xdotool key a
ended=""
closed=""
for _ in $(seq 1 500); do
  if [ -z "$closed" ] && ! xdotool search --onlyvisible --name "Glimm64 for Windows" >/dev/null 2>&1; then
    closed=$(date +%s%N)
  fi
  if ! is_running "$SCR_PID"; then
    ended=$(date +%s%N)
    break
  fi
  sleep 0.01
done
[ -n "$closed" ] && echo "window gone $(((closed - start) / 1000000)) ms after the key"
[ -n "$ended" ] || fail "the screensaver did not end within 5 s of the key"
ms=$(((ended - start) / 1000000))
echo "ended $ms ms after the key"
[ "$ms" -lt 1000 ] || fail "the screensaver took $ms ms to end after the key"
grep -q '^\[Parm1\]' "$ini" || fail "the settings were not written back before leaving"
echo "ok"
