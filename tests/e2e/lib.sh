# Helpers for the end-to-end tests: a private virtual display, the project's Wine prefix, the
# settings folder inside it, screenshots and pixel checks. Source it; it expects BUILD_DIR and
# SRC_DIR to be set.
set -euo pipefail

WINE_RUN="$SRC_DIR/scripts/wine-run.sh"
export WINEDEBUG=-all
# A prefix of their own: Wine's desktop process stays bound to the display it started on, and
# each test here brings its own virtual display, which it takes down at the end.
export GLIMM_WINEPREFIX=${GLIMM_E2E_WINEPREFIX:-$SRC_DIR/build/wineprefix-e2e}
E2E_PIDS=()
E2E_WORK=""

e2e_cleanup() {
  WINEPREFIX=$GLIMM_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  for pid in "${E2E_PIDS[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  [ -z "$E2E_WORK" ] || rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$SRC_DIR/scripts/xvfb.sh"

# start_xvfb XVFB_ARGS...: a fresh Xvfb with those screens on a free display number (from 40 to 90,
# or from GLIMM_E2E_DISPLAY_FIRST to GLIMM_E2E_DISPLAY_LAST); sets DISPLAY.
start_xvfb() {
  start_virtual_display "${GLIMM_E2E_DISPLAY_FIRST:-40}" "${GLIMM_E2E_DISPLAY_LAST:-90}" "$@" ||
    fail "no virtual display could be started"
  E2E_PIDS+=("$XVFB_PID")
}

# start_display WIDTH HEIGHT: one screen.
start_display() { start_xvfb -screen 0 "${1}x${2}x24"; }

# start_two_screen_display W0 H0 W1 H1: two screens joined by Xinerama, without RANDR, which Wine
# reports as two monitors. Without -noreset such an Xvfb resets when its last client leaves (Wine
# ended between cases) and aborts in the reset when the screens differ in size.
start_two_screen_display() {
  start_xvfb -screen 0 "${1}x${2}x24" -screen 1 "${3}x${4}x24" +xinerama -extension RANDR -noreset
}

# The Windows %APPDATA% of the prefix as a Linux path (the prefix is created on first use).
appdata_dir() {
  local user=${USER:-$(id -un)}
  "$WINE_RUN" cmd /c exit >/dev/null 2>&1 || true
  local prefix=$GLIMM_WINEPREFIX
  echo "$prefix/drive_c/users/$user/AppData/Roaming"
}

settings_dir() { echo "$(appdata_dir)/Zelvan/Glimm${BITS:-64}S"; }

# make_work: the test's own scratch folder, removed at the end (e2e_cleanup); sets work.
make_work() {
  work=$(mktemp -d)
  E2E_WORK=$work
}

# use_side_by_side_monitors: Wine lists a 1280x800 landscape monitor at 0,0 and an 800x1280
# portrait one to its right, through the stand-in Xinerama library built into the work folder (call
# make_work first) and found first through LD_LIBRARY_PATH. It reads its list from
# GLIMM_FAKE_MONITORS_FILE again at every call, so a case can change the monitors while the show
# runs. A prefix of its own, since Wine keeps the monitors it found in the prefix's registry; then
# one Xvfb screen as large as the desktop, with RANDR off.
use_side_by_side_monitors() {
  cc -shared -fPIC -O2 -o "$work/libXinerama.so.1" "$SRC_DIR/tests/e2e/fake_xinerama.c" ||
    fail "cannot build the stand-in Xinerama library"
  export LD_LIBRARY_PATH="$work${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export GLIMM_FAKE_MONITORS="0,0,1280,800;1280,0,800,1280"
  export GLIMM_FAKE_MONITORS_FILE="$work/monitors"
  echo "$GLIMM_FAKE_MONITORS" > "$GLIMM_FAKE_MONITORS_FILE"
  export GLIMM_WINEPREFIX="$SRC_DIR/build/wineprefix-e2e-monitors"
  start_xvfb -screen 0 2080x1280x24 -extension RANDR -noreset
}

# use_settings: the screensaver's settings folder in the prefix and its INI file; sets settings
# and ini. (Call it after choosing the prefix.)
use_settings() {
  settings=$(settings_dir)
  ini="$settings/Glimm${BITS:-64}S.ini"
}

# write_ini KEY=VALUE...: a fresh settings folder whose INI file holds [ImgSaver] with the work
# folder as WorkFolder, then each KEY=VALUE given, one a line.
write_ini() {
  rm -rf "$settings"
  mkdir -p "$settings"
  {
    printf '[ImgSaver]\r\nWorkFolder=%s\r\n' "$(winpath "$work")"
    local line
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } > "$ini"
}

# plain_show [EFFECT]: the INI keys of a plain show, for write_ini: in turn, black start, no
# information line, no music, and no effect (each picture drawn whole on its first tick) or only
# effect number EFFECT.
plain_show() {
  local e
  echo order=0 StartImage=0
  for e in $(seq 1 13); do echo "effect$e=$([ "$e" = "${1:-}" ] && echo 1 || echo 0)"; done
  echo fDispFname=0 fUseBGM=0
}

# write_list PICTURE...: the picture list file (ImgSlst1.lst in the work folder) of those files.
write_list() {
  local picture
  for picture in "$@"; do printf '%s\r\n' "$(winpath "$picture")"; done > "$work/ImgSlst1.lst"
}

# Linux path -> Windows path (Z: drive) for list files and INI values.
winpath() { echo "Z:$(echo "$1" | sed 's#/#\\#g')"; }

# start_scr ARGS...: starts the screensaver in the background; sets SCR_PID.
start_scr() {
  "$WINE_RUN" "$BUILD_DIR/Glimm${BITS:-64}S.scr" "$@" >/dev/null 2>&1 &
  SCR_PID=$!
  E2E_PIDS+=($SCR_PID)
}

# wait_window NAME [SECONDS]: waits for a visible window with that title; prints its id.
wait_window() {
  local name=$1 limit=${2:-30} id
  for _ in $(seq 1 $((limit * 4))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}

# dismiss_window ID [KEY]: presses KEY (Return) in the window and waits until it has gone; a key
# sent while a message box is still being set up can be lost on a loaded machine, so a window
# still there after three seconds gets the key again (three times at most). Never sooner: the key
# would reach the window behind a box that is already closing.
dismiss_window() {
  local id=$1 key=${2:-Return}
  for _ in 1 2 3; do
    xdotool key --window "$id" "$key" 2>/dev/null || true
    for _ in $(seq 1 15); do
      sleep 0.2
      xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$id" || return 0
    done
  done
  return 1
}

# wait_exit PID SECONDS: true when the process ended within the time.
wait_exit() {
  local pid=$1 limit=$2
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

is_running() { kill -0 "$1" 2>/dev/null; }

# stop_wine: ends every program of the prefix (between cases).
stop_wine() {
  WINEPREFIX=$GLIMM_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  # A program started while the old server is still going away can hang on it: wait for its end.
  WINEPREFIX=$GLIMM_WINEPREFIX timeout 20 wineserver -w >/dev/null 2>&1 || true
  sleep 0.5
}

# screenshot FILE: the whole virtual display as PNG.
screenshot() { import -window root "$1"; }

# pixel FILE X Y: prints the colour at (X, Y) as "R,G,B" (0-255).
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# pixels FILE X,Y X,Y ...: the colours at those points, space-separated, read in one pass.
pixels() {
  local file=$1 format="" point x y
  shift
  for point in "$@"; do
    x=${point%,*} y=${point#*,}
    format+="%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)] "
  done
  convert "$file" -format "${format% }" info:
}

# wait_pixel FILE X Y COLOUR [SECONDS]: takes screenshots into FILE until the colour at (X, Y) is
# COLOUR ("R,G,B"); fails after SECONDS (15). A show passes through black and through its effects
# between pictures, so one screenshot at a fixed time can land between two showings.
wait_pixel() {
  local file=$1 x=$2 y=$3 want=$4 limit=${5:-15} end
  end=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$end" ]; do
    screenshot "$file"
    [ "$(pixel "$file" "$x" "$y")" = "$want" ] && return 0
    sleep 0.2
  done
  return 1
}
