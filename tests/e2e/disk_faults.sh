#!/usr/bin/env bash
# The real screensaver under Wine meeting faults on disk when it closes and writes its INI file:
# a read-only INI file, a read-only settings folder, a write that fails half-way on a full file
# system, and a picture list that cannot be read at start. Each time the user sees the error box
# (or the empty-list warning), the program still ends, and the INI file on disk is the old one,
# byte for byte, with no temporary file beside it. Cases that need mounts are skipped, with the
# reason printed, where the machine does not allow them.
BUILD_DIR=$1 SRC_DIR=$2 BITS=$3
source "$SRC_DIR/tests/e2e/lib.sh"
WINE_RUN="$SRC_DIR/scripts/wine-run.sh"
start_display 800 600
use_settings
make_work
mounted=()
cleanup() {
  e2e_cleanup
  stop_wine
  for m in "${mounted[@]:-}"; do [ -n "$m" ] && umount "$m" 2>/dev/null || true; done
  chmod -R u+w "$settings" 2>/dev/null || true
}
trap cleanup EXIT

convert -size 320x240 gradient:navy-white "$work/one.bmp"

# A fresh settings folder with an INI file whose shared parameters are incomplete, so that the
# close really has something to write.
fresh_settings() {
  stop_wine
  for m in "${mounted[@]:-}"; do [ -n "$m" ] && umount "$m" 2>/dev/null || true; done
  mounted=()
  chmod -R u+w "$settings" 2>/dev/null || true
  write_ini jikan=2 speed=50
  write_list "$work/one.bmp"
}

# The program's own error box: a window captioned with the program's title.
wait_error_box() { wait_window "^Glimm${BITS}S\$" "${1:-20}"; }

# Runs the show, ends it with a key, expects the error box, dismisses it, expects the end.
close_with_error_box() {
  local before after box
  before=$(sha1sum < "$ini")
  start_scr /s
  wait_window "Glimm64 for Windows" 30 >/dev/null || fail "no screensaver window"
  sleep 2
  xdotool key a
  box=$(wait_error_box 20) || fail "no error box when the INI file could not be written"
  screenshot "$work/box-$1.png"
  xdotool key --window "$box" Return
  wait_exit "$SCR_PID" 20 || fail "the screensaver did not end after the error box"
  after=$(sha1sum < "$ini")
  [ "$before" = "$after" ] || fail "the INI file changed although the write failed"
  local left
  left=$(find "$settings" -name '*.tmp*' | wc -l)
  [ "$left" = 0 ] || fail "$left temporary file(s) left beside the INI file"
  echo "  error box shown; INI file unchanged ($(wc -c < "$ini") bytes); no temporary file"
}

echo "case: read-only INI file when the screensaver closes"
fresh_settings
chmod a-w "$ini"
close_with_error_box readonly-ini

echo "case: read-only settings folder when the screensaver closes"
fresh_settings
if mount --bind "$settings" "$settings" 2>/dev/null && mount -o remount,ro,bind "$settings" 2>/dev/null; then
  mounted+=("$settings")
  close_with_error_box readonly-folder
else
  umount "$settings" 2>/dev/null || true
  echo "  skipped: this machine does not allow a read-only bind mount"
fi

echo "case: the write fails half-way on a full file system"
fresh_settings
saved=$(cat "$ini")
if mount -t tmpfs -o size=16k tmpfs "$settings" 2>/dev/null; then
  mounted+=("$settings")
  # The INI file takes two of the four pages (a long SaveFolder value); a filler takes one, so
  # the new file's first page can be written and its second cannot.
  long=$(printf 'x%.0s' $(seq 1 5000))
  printf '%s[CapParm]\r\nSaveFolder=%s\r\n' "$saved" "$long" > "$ini" || fail "cannot fill the small file system"
  head -c 4096 /dev/zero > "$settings/filler" 2>/dev/null || true
  free_kb=$(df -k --output=avail "$settings" | tail -1 | tr -d ' ')
  echo "  $(wc -c < "$ini") byte INI file, ${free_kb} KB free"
  close_with_error_box half-written
else
  echo "  skipped: this machine does not allow mounting a small tmpfs"
fi

echo "case: a picture list that cannot be read when the show starts"
fresh_settings
rm -f "$work/ImgSlst1.lst"
mkdir "$work/ImgSlst1.lst"
start_scr /s
warn=$(wait_window "警告" 30) || fail "no empty-list warning for an unreadable list"
dismiss_window "$warn" || fail "the empty-list warning stayed"
wait_window "Glimm64 for Windows" 20 >/dev/null || fail "no screensaver window after the warning"
sleep 1
xdotool key a
wait_exit "$SCR_PID" 20 || fail "the screensaver did not end on a key"
rmdir "$work/ImgSlst1.lst"
grep -q '^\[CapParm\]' "$ini" || fail "the INI file was not written back on close"
echo "  warning shown, the show ran and ended on a key, the INI file written back"
echo "ok"
